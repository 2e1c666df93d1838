/*
 * Keeps the last direction and a running shot count and prints them into two text elements.
 * `ShowDirection` and `CountShot` change the state and then call `Refresh`, which formats both
 * lines one after the other in the same buffer.
 */
#include "controls/JoystickReadout.h"

#include <cstdio>

#include "engine/scene/Reflect.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(JoystickReadout, "")
void JoystickReadout::Reflect(vorn::TypeBuilder<JoystickReadout>& type) {
  type.Field("directionText", &JoystickReadout::directionText)
      .Field("shotText", &JoystickReadout::shotText)
      .Field("lastDirection", &JoystickReadout::lastDirection)
      .Field("shots", &JoystickReadout::shots);
  type.Method("ShowDirection", &JoystickReadout::ShowDirection).Method("CountShot", &JoystickReadout::CountShot);
}

void JoystickReadout::OnFirstTick() { Refresh(); }

void JoystickReadout::ShowDirection(vorn::Vec2 value) {
  // A joystick may raise the same direction frame after frame; only a change is worth formatting
  // again.
  if (value == lastDirection) return;
  lastDirection = value;
  Refresh();
}

void JoystickReadout::CountShot() {
  ++shots;
  Refresh();
}

namespace {
// `snprintf` returns the length the whole text needs, not what fitted: for a capacity of 64, a
// result of 70 becomes 63, as the last byte holds the terminator. An error (negative) becomes 0
// and empties the text.
std::size_t Written(int n, std::size_t capacity) {
  if (n <= 0) return 0;
  return static_cast<std::size_t>(n) < capacity ? static_cast<std::size_t>(n) : capacity - 1;
}
}  // namespace

// Writes into the texts' existing storage: no allocation once they have grown to size.
void JoystickReadout::Refresh() {
  if (directionText) {
    const int n = std::snprintf(buffer_.data(), buffer_.size(), "stick %+.2f %+.2f", lastDirection.x, lastDirection.y);
    directionText->text.assign(buffer_.data(), Written(n, buffer_.size()));
  }
  if (shotText) {
    const int n = std::snprintf(buffer_.data(), buffer_.size(), "shots %d", shots);
    shotText->text.assign(buffer_.data(), Written(n, buffer_.size()));
  }
}

}  // namespace VornRunner

/*
 * Turns the frame's touches into stick and fire signals, going by their order in the touch list
 * and not by finger id. `OnFrame` offers the first touch to `HandleMovement` and the last one to
 * `HandleBlink`; each checks the screen half itself, so a lone finger can be offered to both and
 * at most one reacts. The stick's geometry comes from the static helpers of `Joystick`.
 */
#include "controls/Joystick2.h"

#include "controls/Joystick.h"
#include "controls/TouchFieldTraits.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(Joystick2, "")
void Joystick2::Reflect(vorn::TypeBuilder<Joystick2>& type) {
  type.Field("_fireball", &Joystick2::_fireball)
      .Field("player", &Joystick2::player)
      .Field("JoystickValue", &Joystick2::JoystickValue)
      .Field("Shoot", &Joystick2::Shoot)
      .Field("Blink", &Joystick2::Blink)
      .Field("center", &Joystick2::center)
      .Field("knob", &Joystick2::knob)
      .Field("range", &Joystick2::range)
      .Field("fixedJoystick", &Joystick2::fixedJoystick)
      .Field("startPos", &Joystick2::startPos)
      .Field("skillTransform", &Joystick2::skillTransform)
      .Field("skillDirection", &Joystick2::skillDirection)
      .Field("skillPosition", &Joystick2::skillPosition)
      .Field("direction", &Joystick2::direction)
      .Field("movementTouchIndex", &Joystick2::movementTouchIndex)
      .Field("blinkTouchIndex", &Joystick2::blinkTouchIndex)
      .Field("touches", &Joystick2::touches);
  type.Method("ShowHide", &Joystick2::ShowHide)
      .Method("ResetJoystick", &Joystick2::ResetJoystick)
      .Method("HandleBlink", &Joystick2::HandleBlink);
}

void Joystick2::ShowHide(bool state) {
  if (center) center->object().SetActive(state);
  if (knob) knob->object().SetActive(state);
}

void Joystick2::ResetJoystick() {
  ShowHide(false);
  direction = {0, 0};
}

void Joystick2::OnFirstTick() {
  // The two-touch branch of `OnFrame` depends on the input reporting more than one finger.
  object().world().input().SetMultiTouch(true);
  touches.clear();
  ShowHide(false);
}

void Joystick2::OnFrame() {
  const std::span<const vorn::Touch> now = vorn::Input::Touches();
  // No touch, or three and more, matches neither branch: nothing is raised and the stick stays as
  // it was.
  if (now.size() == 1) {
    HandleMovement(now[0]);
    HandleBlink(0);
  } else if (now.size() == 2) {
    // With two touches the first in the list can only steer and the second can only fire.
    HandleMovement(now[0]);
    HandleBlink(1);
  }
}

void Joystick2::HandleMovement(const vorn::Touch& touch) {
  if (!(touch.position.x < Joystick::HalfWidth())) return;
  switch (touch.phase) {
    // Putting the finger down raises nothing; the first direction goes out with the first `Moved`.
    case vorn::TouchPhase::Began:
      ShowHide(true);
      if (center && knob) {
        knob->object().SetPosition({touch.position.x, touch.position.y, 0});
        center->object().SetPosition({touch.position.x, touch.position.y, 0});
      }
      break;
    case vorn::TouchPhase::Moved:
      ShowHide(true);
      if (center && knob) direction = Joystick::PlaceKnob(*center, *knob, range, touch.position);
      JoystickValue.Raise(direction);
      break;
    case vorn::TouchPhase::Ended:
      // The zero has to be raised here, because `ResetJoystick` clears `direction` without telling
      // the listeners.
      JoystickValue.Raise({0, 0});
      ResetJoystick();
      break;
    // A resting finger raises nothing, so a listener that needs the direction in between has to
    // keep the last one it got.
    case vorn::TouchPhase::Stationary:
    case vorn::TouchPhase::Canceled:
      break;
  }
}

void Joystick2::HandleBlink(int index) {
  const std::span<const vorn::Touch> now = vorn::Input::Touches();
  // The method is also registered in `Reflect`, so a caller other than `OnFrame` may pass an index
  // that has no touch in this frame; that does nothing.
  if (index < 0 || static_cast<std::size_t>(index) >= now.size()) return;
  if (now[static_cast<std::size_t>(index)].position.x > Joystick::HalfWidth()) Shoot.Raise();
}

}  // namespace VornRunner

/*
 * Gathers window events into key states, a cursor and tracked fingers, then writes them to the
 * input model once per frame in Apply. Mouse events are passed to the touch tracker under a
 * reserved pointer id. Key events only update a table of held keys, which the project's bindings
 * translate into axes and buttons when Apply runs.
 */
#include "engine/core/WindowInput.h"

#include <algorithm>

#include "engine/core/Input.h"

namespace vorn {

namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};
// Names are matched exactly, case included, and a key missing from this table cannot be bound by a
// project.
constexpr NamedKey kKeyNames[] = {
    {"Space", Key::Space},
    {"A", Key::A},
    {"B", Key::B},
    {"C", Key::C},
    {"D", Key::D},
    {"E", Key::E},
    {"F", Key::F},
    {"G", Key::G},
    {"J", Key::J},
    {"K", Key::K},
    {"P", Key::P},
    {"Q", Key::Q},
    {"R", Key::R},
    {"S", Key::S},
    {"T", Key::T},
    {"V", Key::V},
    {"W", Key::W},
    {"Escape", Key::Escape},
    {"Enter", Key::Enter},
    {"Tab", Key::Tab},
    {"Right", Key::Right},
    {"Left", Key::Left},
    {"Down", Key::Down},
    {"Up", Key::Up},
    {"LeftShift", Key::LeftShift},
    {"LeftControl", Key::LeftControl},
};

const NamedKey* FindKey(std::string_view name) {
  for (const NamedKey& k : kKeyNames)
    if (k.name == name) return &k;
  return nullptr;
}

}  // namespace

bool WindowInput::SetKeyButtons(std::span<const ProjectSettings::KeyButton> bindings) {
  // Each call replaces the earlier bindings. An unknown name does not stop the loop, so the
  // remaining bindings still take effect.
  keyButtons_.clear();
  bool allKnown = true;
  for (const ProjectSettings::KeyButton& b : bindings) {
    if (const NamedKey* found = FindKey(b.key))
      keyButtons_.push_back({found->key, b.button});
    else
      allKnown = false;
  }
  return allKnown;
}

bool WindowInput::SetKeyAxes(std::span<const ProjectSettings::KeyAxis> bindings) {
  keyAxes_.clear();
  bool allKnown = true;
  for (const ProjectSettings::KeyAxis& a : bindings) {
    if (const NamedKey* found = FindKey(a.key))
      keyAxes_.push_back({found->key, a.axis, a.value});
    else
      allKnown = false;
  }
  return allKnown;
}

void WindowInput::OnCursor(Vec2 pixel) {
  cursor_ = pixel;
  // Both calls are made without checking the button: the tracker ignores the hover while a finger
  // owns the pointer, and ignores the move while the mouse is not down.
  touches_.OnHover(pixel);
  touches_.OnPointer(TouchTracker::Action::Move, kMousePointer, pixel);
}

void WindowInput::OnMouseButton(bool down, Vec2 pixel) {
  cursor_ = pixel;
  touches_.OnHover(pixel);
  touches_.OnPointer(down ? TouchTracker::Action::Down : TouchTracker::Action::Up, kMousePointer, pixel);
}

void WindowInput::OnFocusLost() {
  touches_.CancelAll();
  // Keys are cleared by hand because a release that happens without focus may not arrive here,
  // which would leave the key held.
  for (bool& k : keys_) k = false;
}

void WindowInput::OnKey(int key, bool down) {
  // Codes outside the table are dropped before they are used as an index.
  if (key < 0 || key >= kKeyCount) return;
  // Comparing with the stored state flips the readout once per press, not again on key repeats.
  if (down && !keys_[key] && key == static_cast<int>(Key::F)) fpsShown_ = !fpsShown_;
  keys_[key] = down;
}

void WindowInput::Apply(InputState& input) {
  input.SetScreenSize(screen_);
  touches_.Apply(input);

  // Keyboard. An axis is the strongest held key each way: opposite keys cancel out.
  for (const AxisBinding& a : keyAxes_) {
    // Starting both at 0 makes an axis with no held key write 0. With D and Right both at 1 the
    // result is 1, not 2; adding A at -1 brings it to 0. An axis with several keys is written once
    // per key, each time with the same value.
    float up = 0, down = 0;
    for (const AxisBinding& other : keyAxes_) {
      if (other.axis != a.axis || !Held(other.key)) continue;
      up = std::max(up, other.value);
      down = std::min(down, other.value);
    }
    input.SetAxisRaw(a.axis, up + down);
  }
  // Several keys may feed one button: held when any of them is.
  for (const KeyBinding& b : keyButtons_) {
    bool held = false;
    for (const KeyBinding& other : keyButtons_)
      if (other.button == b.button && Held(other.key)) held = true;
    input.SetButton(b.button, held);
  }
}

}  // namespace vorn

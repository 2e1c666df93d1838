/*
 * Holds one frame of input and answers the game's questions about it. The back end calls
 * BeginFrame, then the setters, then EndInput; game code then reads through the Input functions,
 * which forward to the state given to SetSource. Press and release edges, like pointer movement,
 * come from comparing current values with copies taken in BeginFrame. Axes and buttons are found
 * by name and added when first set.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <cassert>

namespace vorn {

namespace {
// Pointer pixels to "Mouse X"/"Mouse Y" axis units.
constexpr float kMouseAxisScale = 0.1f;
// Units per second: at 60 frames a second a step is 0.05, so going from 0 to 1 takes 20 frames.
constexpr float kAxisSpeed = 3.0f;
}  // namespace

// The mouse axes are added here because EndInput only updates axes already in the list.
InputState::InputState() {
  touches_.reserve(16);
  axes_.reserve(32);
  buttons_.reserve(32);
  axes_.push_back({"Mouse X"});
  axes_.push_back({"Mouse Y"});
}

// Must run before the setters, since it saves the last frame's values as the ones to compare with.
void InputState::BeginFrame(float unscaledDeltaTime) {
  touches_.clear();
  primaryWasHeld_ = primaryHeld_;
  previousPointer_ = pointer_;
  for (ButtonValue& b : buttons_) b.wasHeld = b.held;
  frameTime_ = unscaledDeltaTime;
}

void InputState::AddTouch(const Touch& touch) { touches_.push_back(touch); }

void InputState::SetPointer(Vec2 position, bool primaryHeld) {
  // The first known position is also taken as the previous one, so the pointer does not seem to
  // jump from the origin.
  if (!pointerKnown_) previousPointer_ = position;
  pointerKnown_ = true;
  pointer_ = position;
  primaryHeld_ = primaryHeld;
}

void InputState::SetAxisRaw(std::string_view name, float value) {
  if (AxisValue* axis = FindAxis(name)) {
    axis->raw = value;
    return;
  }
  axes_.push_back({std::string(name), value, 0});
}

// A button first seen as held starts with wasHeld false, so it counts as pressed in that same
// frame.
void InputState::SetButton(std::string_view name, bool held) {
  if (ButtonValue* button = FindButton(name)) {
    button->held = held;
    return;
  }
  buttons_.push_back({std::string(name), held, false});
}

// Needs the final pointer position, so it comes after SetPointer. Values set by hand for the two
// mouse axes are overwritten: a move of 10 pixels gives 1.0, unsmoothed.
void InputState::EndInput() {
  pointerDelta_ = pointer_ - previousPointer_;
  for (AxisValue& axis : axes_) {
    if (axis.name == "Mouse X") {
      axis.raw = axis.smoothed = pointerDelta_.x * kMouseAxisScale;
    } else if (axis.name == "Mouse Y") {
      axis.raw = axis.smoothed = pointerDelta_.y * kMouseAxisScale;
    } else {
      const float step = kAxisSpeed * frameTime_;
      // The min and max stop the value at its target: from 0.98 towards 1 with a step of 0.05 it
      // lands on 1, not 1.03.
      if (axis.smoothed < axis.raw)
        axis.smoothed = std::min(axis.raw, axis.smoothed + step);
      else
        axis.smoothed = std::max(axis.raw, axis.smoothed - step);
    }
  }
}

InputState::AxisValue* InputState::FindAxis(std::string_view name) {
  for (AxisValue& a : axes_)
    if (a.name == name) return &a;
  return nullptr;
}
const InputState::AxisValue* InputState::FindAxis(std::string_view name) const {
  for (const AxisValue& a : axes_)
    if (a.name == name) return &a;
  return nullptr;
}
InputState::ButtonValue* InputState::FindButton(std::string_view name) {
  for (ButtonValue& b : buttons_)
    if (b.name == name) return &b;
  return nullptr;
}
const InputState::ButtonValue* InputState::FindButton(std::string_view name) const {
  for (const ButtonValue& b : buttons_)
    if (b.name == name) return &b;
  return nullptr;
}

float InputState::Axis(std::string_view name) const {
  const AxisValue* a = FindAxis(name);
  return a ? a->smoothed : 0.0f;
}
float InputState::AxisRaw(std::string_view name) const {
  const AxisValue* a = FindAxis(name);
  return a ? a->raw : 0.0f;
}
bool InputState::Button(std::string_view name) const {
  const ButtonValue* b = FindButton(name);
  return b && b->held;
}
// Only the last value set in a frame counts, so a press and release between two BeginFrame calls
// show no edge.
bool InputState::ButtonDown(std::string_view name) const {
  const ButtonValue* b = FindButton(name);
  return b && b->held && !b->wasHeld;
}
bool InputState::ButtonUp(std::string_view name) const {
  const ButtonValue* b = FindButton(name);
  return b && !b->held && b->wasHeld;
}

namespace Input {
namespace {
// Not owned: the state must outlive its use here, or be replaced through SetSource.
const InputState* gSource = nullptr;
const InputState& State() {
  assert(gSource && "no world is current");
  return *gSource;
}
}  // namespace
void SetSource(const InputState* state) { gSource = state; }
std::span<const Touch> Touches() { return State().Touches(); }
int TouchCount() { return static_cast<int>(State().Touches().size()); }
bool MultiTouchEnabled() { return State().MultiTouchEnabled(); }
Vec2 MousePosition() { return State().PointerPosition(); }
// A finger touching down counts as the primary button, as on a phone.
bool GetMouseButtonDown(int button) {
  if (button != 0) return false;
  if (State().PrimaryDown()) return true;
  for (const Touch& t : State().Touches())
    if (t.phase == TouchPhase::Began) return true;
  return false;
}
// Follows the primary pointer alone; the touch list is consulted only for the down edge.
bool GetMouseButton(int button) { return button == 0 && State().PrimaryHeld(); }
bool GetMouseButtonUp(int button) { return button == 0 && State().PrimaryUp(); }
float GetAxis(std::string_view name) { return State().Axis(name); }
float GetAxisRaw(std::string_view name) { return State().AxisRaw(name); }
bool GetButton(std::string_view name) { return State().Button(name); }
bool GetButtonDown(std::string_view name) { return State().ButtonDown(name); }
bool GetButtonUp(std::string_view name) { return State().ButtonUp(name); }
Vec2 ScreenSize() { return State().ScreenSize(); }
}  // namespace Input

}  // namespace vorn

/*
 * Polls the mouse once a frame and turns it into a stick direction or a fire signal, depending on
 * which side of `HalfWidth` the pointer is. `OnFrame` drives the rest: a press brings the stick
 * up, a hold takes the direction from `PlaceKnob`, a release goes through `ResetJoystick`.
 * `direction` keeps its value between frames, so an unchanged one is raised again.
 */
#include "controls/Joystick.h"

#include "engine/core/Input.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(Joystick, "")
void Joystick::Reflect(vorn::TypeBuilder<Joystick>& type) {
  type.Field("JoystickValue", &Joystick::JoystickValue)
      .Field("Shoot", &Joystick::Shoot)
      .Field("Blink", &Joystick::Blink)
      .Field("center", &Joystick::center)
      .Field("knob", &Joystick::knob)
      .Field("range", &Joystick::range)
      .Field("fixedJoystick", &Joystick::fixedJoystick)
      .Field("direction", &Joystick::direction);
  type.Method("ShowHide", &Joystick::ShowHide).Method("ResetJoystick", &Joystick::ResetJoystick);
}

// Fractions are dropped twice, by the cast and by the integer division: a width of 1281 gives 640.
float Joystick::HalfWidth() { return static_cast<float>(static_cast<int>(vorn::Input::ScreenSize().x) / 2); }

// With a base 200 wide and a `range` of 0.5 the limit is 100: a pointer 300 to the right leaves
// the knob 100 to the right and returns (1, 0). A pointer 10 to the right returns (1, 0) as well,
// since only the heading is reported.
vorn::Vec2 Joystick::PlaceKnob(vorn::UIRect& center, vorn::UIRect& knob, float range, vorn::Vec2 p) {
  vorn::SceneObject& knobObject = knob.object();
  knobObject.SetPosition({p.x, p.y, 0});
  const vorn::Vec3 base = center.object().position();
  const float limit = center.size.x * range;
  const vorn::Vec3 offset = vorn::ClampMagnitude(knobObject.position() - base, limit);
  knobObject.SetPosition(base + offset);
  const vorn::Vec3 unit = (knobObject.position() - base).Normalized();
  return {unit.x, unit.y};
}

void Joystick::ShowHide(bool state) {
  if (center) center->object().SetActive(state);
  if (knob) knob->object().SetActive(state);
}

void Joystick::ResetJoystick() {
  ShowHide(false);
  direction = {0, 0};
}

void Joystick::OnFirstTick() { ShowHide(false); }

void Joystick::OnFrame() {
  const vorn::Vec2 p = vorn::Input::MousePosition();
  // The border itself belongs to the fire side: at a width of 1280, x = 640 raises `Shoot`.
  if (!(p.x < HalfWidth())) {
    Shoot.Raise();
    return;
  }
  if (vorn::Input::GetMouseButtonDown(0)) {
    ShowHide(true);
    if (center && knob) {
      knob->object().SetPosition({p.x, p.y, 0});
      center->object().SetPosition({p.x, p.y, 0});
    }
  } else if (vorn::Input::GetMouseButton(0)) {
    ShowHide(true);
    if (center && knob) direction = PlaceKnob(*center, *knob, range, p);
  } else if (vorn::Input::GetMouseButtonUp(0)) {
    ResetJoystick();
  }
  JoystickValue.Raise(direction);
}

}  // namespace VornRunner

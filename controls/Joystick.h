#pragma once
#include "controls/JoystickEvent.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/UIElements.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/Signal.h"

namespace VornRunner {

/// The mouse variant of the on-screen joystick: pressing the primary button on the left half of
/// the screen places the base and knob there, dragging moves the knob within the base's reach,
/// and the knob's unit direction is published every frame the pointer is on the left half. The
/// pointer on the right half raises `Shoot` instead.
class Joystick : public vorn::SceneComponent {
  VORN_COMPONENT(Joystick);

 public:
  JoystickEvent JoystickValue;
  vorn::Signal<> Shoot;
  /// Never raised; scene data may bind it.
  vorn::Signal<> Blink;
  /// The base; its width sets the knob's travel.
  vorn::Ref<vorn::UIRect> center;
  vorn::Ref<vorn::UIRect> knob;
  /// Knob travel as a fraction of the base's width.
  float range = 0;
  bool fixedJoystick = false;
  /// The last published direction.
  vorn::Vec2 direction;

  void OnFirstTick() override;
  void OnFrame() override;

  /// Shows or hides the base and the knob (in this order).
  void ShowHide(bool state);
  void ResetJoystick();

  /// Half the screen width in whole pixels, the border between the stick and the fire area.
  static float HalfWidth();
  /// Puts the knob at screen point `p`, held within `range` × the base's width of the base, and
  /// returns the unit direction from the base to the knob (zero when they coincide).
  static vorn::Vec2 PlaceKnob(vorn::UIRect& center, vorn::UIRect& knob, float range, vorn::Vec2 p);
};

}  // namespace VornRunner

#pragma once
#include <vector>

#include "controls/JoystickEvent.h"
#include "engine/core/Input.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/UIElements.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Signal.h"

namespace VornRunner {

/// The touch variant of the on-screen joystick: a finger put down on the left half of the screen
/// places the base and knob, dragging moves the knob within the base's reach and publishes its
/// unit direction, lifting publishes zero and hides the stick. A finger on the right half (the
/// only finger, or the second of two) raises `Shoot` in every frame it is there.
class Joystick2 : public vorn::SceneComponent {
  VORN_COMPONENT(Joystick2);

 public:
  bool _fireball = false;
  vorn::Ref<vorn::SceneObject> player;
  JoystickEvent JoystickValue;
  vorn::Signal<> Shoot;
  /// Never raised; scene data may bind it.
  vorn::Signal<> Blink;
  /// The base; its width sets the knob's travel.
  vorn::Ref<vorn::UIRect> center;
  vorn::Ref<vorn::UIRect> knob;
  /// Knob travel as a fraction of the base's width.
  float range = 0.7f;
  bool fixedJoystick = false;
  vorn::Vec3 startPos;
  vorn::Ref<vorn::SceneObject> skillTransform;
  vorn::Vec2 skillDirection;
  vorn::Vec3 skillPosition;
  /// The last published direction.
  vorn::Vec2 direction;
  int movementTouchIndex = 0;
  int blinkTouchIndex = 0;
  std::vector<vorn::Touch> touches;

  void OnFirstTick() override;
  void OnFrame() override;

  /// Shows or hides the base and the knob (in this order).
  void ShowHide(bool state);
  void ResetJoystick();
  /// The stick's reaction to a finger on the left half.
  void HandleMovement(const vorn::Touch& touch);
  /// Raises `Shoot` when touch `index` of this frame is on the right half.
  void HandleBlink(int index);
};

}  // namespace VornRunner

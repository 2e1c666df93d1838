#pragma once
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Ref.h"
#include "player/PlayerAbility.h"

namespace VornRunner {

class MobileControls;
class PlayerLevelBounds;

/// Walks the character freely over the ground: each finger drag turns it smoothly toward the
/// drag's direction on the ground (screen right is +x, screen up is +z) and moves it that way
/// at `speed` through the character mover. It listens to the touch source's drags and to the
/// wall sensing on its own object, and takes no part in the controller's ability loop.
class PlayerMovement : public PlayerAbility {
  VORN_COMPONENT(PlayerMovement);

 public:
  /// The wall sensing on the same object; found at creation.
  vorn::Ref<PlayerLevelBounds> playerlevelBounds;
  vorn::Ref<vorn::CharacterController> controller;
  vorn::Ref<MobileControls> mobileControls;
  /// Smoothing time of the turn, seconds.
  float turnSmoothtime = 0.1f;
  /// Smallest drag component, in pixels, that counts as a movement.
  float minMovement = 0.1f;
  /// Running state of the turn smoothing, degrees per second.
  float turnSmoothVelocity = 0;
  /// Walking speed, units per second.
  float speed = 5;
  /// The latest forward-wall report: while true the character turns but does not walk.
  bool canMove = true;

  void OnCreate() override;

  /// The drag handler: one turn step and, with the way reported clear, one step of walking.
  void ThirdPersonMovement(vorn::Vec2 movement);
  /// Takes the wall sensing's forward report.
  void DisableMovement(bool colliding);

 private:
  /// The last walking direction (unit length, on the ground).
  vorn::Vec3 _moveDir;
};

}  // namespace VornRunner

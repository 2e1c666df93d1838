#pragma once
#include "player/PlayerAbility.h"

namespace VornRunner {

/// Steers the running character from the finger's per-frame movement: it slides along its own
/// x axis (`rotate` false) or turns toward the drag direction (`rotate` true), until the finger
/// rests or lifts. A wall flag refuses steering toward its side.
class PlayerHorizontalMovement : public PlayerAbility {
  VORN_COMPONENT(PlayerHorizontalMovement);

 public:
  /// Turn toward the drag instead of sliding.
  bool rotate = false;
  /// Degrees per second; 800 for a single frame on a strong drag.
  float rotationSpeed = 100;
  /// Limit of the raw sideways drag, pixels per frame, before scaling.
  float maxHorizontalSpeed = 4;
  /// A wall on the left: negative steering is refused.
  bool isCollidingLeft = false;
  /// A wall on the right: positive steering is refused.
  bool isCollidingRight = false;
  /// Pixels per frame to steering values.
  float positionChangeModifier = 0.1f;

  /// The finger's sideways movement this frame, pixels, positive to the right; starts steering.
  void ChangePositionX(float x);
  /// The finger's vertical movement this frame, pixels, positive upward (turn mode).
  void ChangePositionY(float y);
  void StopHorizontalMovement();

  void OnFirstTick() override;
  void ProcessAbility() override;
  /// The slide step (or the turn step in turn mode).
  void HorizontalMove();
  /// The turn step.
  void RotationalMove();

  float ChangeDirX() const { return changeDirX; }
  float ChangeDirY() const { return changeDirY; }
  bool IsHorizontalMoving() const { return isHorizontalMoving; }

 private:
  /// Whether a stop condition holds for the current steering value.
  bool Refused() const;

  float _rotationSpeed = 0;
  float changeDirX = 0;
  float changeDirY = 0;
  bool isHorizontalMoving = false;
};

}  // namespace VornRunner

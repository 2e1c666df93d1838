#pragma once
#include "player/PlayerAbility.h"

namespace VornRunner {

/// Runs the character forward along its own z axis at `autoMoveSpeed` (capped at
/// `maxAutoMoveSpeed`) and, while `decreaseSpeed` is set, takes `decreaseFactor` off the speed
/// every frame until it is practically zero. The swipe control sets the speed from the drags.
class PlayerAutoMovement : public PlayerAbility {
  VORN_COMPONENT(PlayerAutoMovement);

 public:
  /// Taken off the speed each frame of a run-down (per frame, not per second).
  float decreaseFactor = 0.1f;
  /// Carried for scene data; nothing reads it.
  float increaseFactor = 0.1f;
  /// World units per second.
  float maxAutoMoveSpeed = 10;
  /// World units per second of scaled time.
  float autoMoveSpeed = 5;
  /// While set, the forward step does nothing.
  bool isCollidingForward = false;
  /// Distance moved in the last forward step.
  float movement = 0;
  /// While set, the speed runs down; cleared by itself at speed 0.
  bool decreaseSpeed = false;

  void ProcessAbility() override;
  /// One forward step.
  void AutoMove();
  /// One run-down step.
  void DecreaseSpeed();
};

}  // namespace VornRunner

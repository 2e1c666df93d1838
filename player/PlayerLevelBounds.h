#pragma once
#include <cstdint>

#include "engine/math/Vec3.h"
#include "engine/scene/SceneComponent.h"
#include "player/BoundEvent.h"

namespace VornRunner {

/// Feels for the level's walls (colliders on the layer "LevelManager") with short rays from the
/// character's pivot. In every physics step with `checkForward` set it raises
/// `forwardBoundColliding` with whether a wall lies within 0.8 units ahead. The side rays of
/// `checkLeft` and `checkRight` are cast the same way; their results are not reported.
class PlayerLevelBounds : public vorn::SceneComponent {
  VORN_COMPONENT(PlayerLevelBounds);

 public:
  bool checkForward = false;
  bool checkLeft = false;
  bool checkRight = false;
  /// Deactivate the own object after each forward check.
  bool killOnTopBounds = false;
  /// The bit of the layer named "LevelManager"; set at the first tick.
  int32_t levelManagerLayerMask = 0;
  BoundEvent forwardBoundColliding;

  /// How far the rays reach from the pivot, units.
  static constexpr float kReach = 0.8f;

  void OnFirstTick() override;
  void OnPhysicsStep() override;

 private:
  bool CastFrom(vorn::Vec3 direction) const;
};

}  // namespace VornRunner

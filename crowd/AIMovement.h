#pragma once
#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"

namespace VornRunner {

/// Steers a runner straight to the spot of the latest pick-up: it turns toward the spot in the
/// horizontal plane and runs forward until it is within 0.1 m of it.
class AIMovement : public vorn::SceneComponent {
  VORN_COMPONENT(AIMovement);

 public:
  /// While set, the runner heads for `enablerLocation`.
  bool movingToEnabler = false;
  /// The spot to reach; set by the spawner.
  vorn::Ref<vorn::SceneObject> enablerLocation;
  /// Forward speed, metres a second.
  float autoMoveSpeed = 0;
  /// Carried for scene data.
  float aiSpeed = 6;
  /// Largest turn a second, radians.
  float aiRotationSpeed = 360;

  void OnFrame() override;

  void GotoEnabler();
  void RotateAI();
  void MoveAI();

  /// `from` turned toward `to` by at most `maxRadians` along the great circle between them,
  /// keeping the length of `from`; exactly along `to` when the angle is within the limit.
  static vorn::Vec3 TurnTowards(vorn::Vec3 from, vorn::Vec3 to, float maxRadians);

 private:
  float movement = 0;
};

}  // namespace VornRunner

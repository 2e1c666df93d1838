#pragma once
#include <vector>

#include "crowd/FollowTarget.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"

namespace VornRunner {

/// Every `spawnCoolDown` seconds releases a group of enemy clones from the enemy pool at a
/// random spawn point, arranged in a randomly drawn formation shape.
class EnemySpawner : public vorn::SceneComponent {
  VORN_COMPONENT(EnemySpawner);

 public:
  /// The formation generator on the object tagged "FollowTarget", found at the first tick.
  vorn::Ref<FollowTarget> followTarget;
  /// Seconds between groups.
  float spawnCoolDown = 5;
  /// Lower bound (included) of a group's size.
  int minEnemySpawn = 1;
  /// Upper bound (excluded).
  int maxEnemySpawn = 5;
  std::vector<vorn::Ref<vorn::SceneObject>> spawnLocations;

  void OnFirstTick() override;
  void OnFrame() override;

  /// The timed release of a group.
  void SpawnEnemy();

 private:
  float currentTime = 0;
};

}  // namespace VornRunner

/*
 * Releases enemies in timed groups, combining a pool that supplies the clones with a FollowTarget
 * that supplies their slots. OnFirstTick finds the formation and starts the clock; SpawnEnemy, run
 * each frame, does nothing until the cool-down has passed. One spot and one shape are drawn per
 * group, and the formation is reset afterwards.
 */
#include "crowd/EnemySpawner.h"

#include <string_view>

#include "crowd/EnemyPool.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(EnemySpawner, "")
void EnemySpawner::Reflect(vorn::TypeBuilder<EnemySpawner>& type) {
  type.Field("followTarget", &EnemySpawner::followTarget)
      .Field("spawnCoolDown", &EnemySpawner::spawnCoolDown)
      .Field("minEnemySpawn", &EnemySpawner::minEnemySpawn)
      .Field("maxEnemySpawn", &EnemySpawner::maxEnemySpawn)
      .Field("spawnLocations", &EnemySpawner::spawnLocations)
      .Field("currentTime", &EnemySpawner::currentTime);
  type.Method("SpawnEnemy", &EnemySpawner::SpawnEnemy);
}

void EnemySpawner::OnFirstTick() {
  if (vorn::SceneObject* anchor = object().world().FindWithTag("FollowTarget"))
    followTarget = anchor->GetComponent<FollowTarget>();
  currentTime = vorn::Time::TimeSinceStart();
}

void EnemySpawner::OnFrame() { SpawnEnemy(); }

void EnemySpawner::SpawnEnemy() {
  const float now = vorn::Time::TimeSinceStart();
  if (now < currentTime + spawnCoolDown) return;
  const int a = vorn::Random::Range(0, static_cast<int>(spawnLocations.size()));
  // One draw for the whole group: 0 is the circle, 1 the line and 2 the arrow. The upper bound is
  // excluded, so the name lookup below stays within its three entries.
  const int shape = vorn::Random::Range(0, 3);
  static constexpr std::string_view kShapeNames[] = {"0", "1", "2"};
  vorn::Log::Info(kShapeNames[shape]);
  // The index is checked against the size again, so an empty list gives a null spot.
  const vorn::SceneObject* spot =
      a < static_cast<int>(spawnLocations.size()) ? spawnLocations[static_cast<std::size_t>(a)].Get() : nullptr;
  const int n = vorn::Random::Range(minEnemySpawn, maxEnemySpawn);
  FollowTarget* formation = followTarget.Get();
  EnemyPool* pool = EnemyPool::EnemyInstance;
  for (int i = 0; i < n; ++i) {
    // A missing spot, pool or free enemy skips this enemy; the group's slots still advance.
    vorn::SceneObject* enemy = spot && pool ? pool->GetPooledObject() : nullptr;
    // The current slot is used before the formation advances, so the first enemy stands at the
    // spot plus the starting offset. Without a formation the whole group is placed on the spot
    // itself.
    if (enemy) enemy->SetPosition(spot->position() + (formation ? formation->followOffset : vorn::Vec3{}));
    if (formation) {
      if (shape == 2)
        formation->AddNewFollowerArrowShape();
      else if (shape == 1)
        formation->AddNewFollower();
      else
        formation->AddNewFollowerCircular();
    }
    // Activation comes last, so the clone enters play already in position.
    if (enemy) enemy->SetActive(true);
  }
  currentTime = now;
  // The shapes share their state, so it is reset before the next group, which may draw another
  // shape.
  if (formation) formation->Reset();
}

}  // namespace VornRunner

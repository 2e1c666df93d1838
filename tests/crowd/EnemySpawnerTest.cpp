/*
 * Checks when a spawner releases enemy groups, how many enemies a group holds and where they
 * stand. The tests call SpawnEnemy directly or let frames run it, then read the outcome from the
 * pool's active objects, from the log line that names the shape, and from the anchor's
 * followOffset. Start has to come before world time is moved by hand, because its tick starts the
 * cool-down timer.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "crowd/EnemyPool.h"
#include "crowd/EnemySpawner.h"
#include "crowd/FollowTarget.h"
#include "tests/crowd/BattleScene.h"

namespace {

using vorn::Vec3;
using VornRunner::EnemySpawner;

class EnemySpawnerTest : public battle_test::BattleScene {
 protected:
  EnemySpawner& Spawner() { return Get<EnemySpawner>("enemySpawner"); }
  void Start() {
    Spawner().SetEnabled(true);
    Frames(1);  // first tick: the timer starts, the anchor is found
  }
  std::vector<vorn::SceneObject*> Enemies() {
    std::vector<vorn::SceneObject*> out;
    for (const auto& r : VornRunner::EnemyPool::EnemyInstance->pooledObjects) out.push_back(r.Get());
    return out;
  }
  // Runs SpawnEnemy once the timer allows and returns the enemies it put in play, in
  // hand-out order (lowest pool index first), with the shape it logged.
  struct Group {
    std::string shape;
    std::vector<Vec3> positions;
  };
  Group Release() {
    // With everything switched off first, the objects active after the call are exactly this
    // group, and the whole pool is free for it.
    for (vorn::SceneObject* e : Enemies()) e->SetActive(false);
    const std::size_t logs = world.events().OfKind("log").size();
    Spawner().SpawnEnemy();
    Group g;
    const auto lines = world.events().OfKind("log");
    EXPECT_EQ(lines.size(), logs + 1);
    g.shape = lines.back()["message"].get<std::string>();
    EXPECT_EQ(lines.back()["level"], "info");
    for (vorn::SceneObject* e : Enemies())
      if (e->activeSelf()) g.positions.push_back(e->position());
    return g;
  }
};

// One second is 50 frames and the timer starts in Start's tick, so 160 frames hold groups at 50,
// 100 and 150 and no fourth.
TEST_F(EnemySpawnerTest, GroupsComeEveryCoolDownAfterTheFirstTick) {
  Spawner().spawnCoolDown = 1;
  Start();
  std::vector<int> groupFrames;
  for (int frame = 1; frame <= 160; ++frame) {
    const std::size_t before = world.events().OfKind("log").size();
    Frames(1);
    if (world.events().OfKind("log").size() > before) groupFrames.push_back(frame);
    // Freeing the enemies every frame keeps the pool from running short during the run.
    for (vorn::SceneObject* e : Enemies()) e->SetActive(false);
  }
  EXPECT_EQ(groupFrames, (std::vector<int>{50, 100, 150})) << "one group a second, the first a second in";
}

TEST_F(EnemySpawnerTest, EachShapeStartsAtMinusOneMinusOneAndFollowsItsSlots) {
  Spawner().minEnemySpawn = 3;
  Spawner().maxEnemySpawn = 4;
  Spawner().spawnLocations.resize(1);  // spot A only, at (0, 0, 40)
  Start();
  // Keys are the logged shape messages. Each slot is spot A plus an offset: (0, 0, 40) + (-1, 0,
  // -1) = (-1, 0, 39), and the circle's second slot has z 40 - 0.866 = 39.134.
  const std::map<std::string, std::vector<Vec3>> slots = {
      {"0", {{-1, 0, 39}, {0.5f, 0, 39.134f}, {-0.5f, 0, 39.134f}}},  // circle
      {"1", {{-1, 0, 39}, {-0.9f, 0, 39}, {-0.8f, 0, 39}}},           // line
      {"2", {{-1, 0, 39}, {1, 0, 39}, {0, 0, 39}}},                   // arrow
  };
  std::set<std::string> seen;
  // The shape varies by chance, so groups are released until all three have been seen, with 40
  // tries as the limit.
  for (int group = 0; group < 40 && seen.size() < 3; ++group) {
    world.time().time += 5.5;  // the cool-down has passed
    const Group g = Release();
    // A minimum of 3 with a maximum of 4 gives exactly 3, as the upper bound is exclusive.
    ASSERT_EQ(g.positions.size(), 3u);
    const auto& want = slots.at(g.shape);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(g.positions[i].x, want[i].x, 1e-3) << "shape " << g.shape << " enemy " << i;
      EXPECT_NEAR(g.positions[i].z, want[i].z, 1e-3) << "shape " << g.shape << " enemy " << i;
    }
    seen.insert(g.shape);
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(EnemySpawnerTest, GroupSizesAndSpotsStayInTheirRanges) {
  Start();
  std::set<std::size_t> sizes;
  std::set<float> xs;
  for (int group = 0; group < 200; ++group) {
    world.time().time += 5.5;
    const Group g = Release();
    sizes.insert(g.positions.size());
    ASSERT_FALSE(g.positions.empty());
    // The first enemy stands at its spot's x minus 1, so -1 and 5 stand for spots at x 0 and 6.
    xs.insert(g.positions[0].x);
  }
  EXPECT_EQ(sizes, (std::set<std::size_t>{1, 2, 3, 4})) << "1 to 4 with the defaults";
  EXPECT_EQ(xs, (std::set<float>{-1, 5})) << "both spots are drawn";
}

TEST_F(EnemySpawnerTest, AShortPoolPlacesWhatItHasAndStillResetsTheFormation) {
  Spawner().minEnemySpawn = 3;
  Spawner().maxEnemySpawn = 4;
  Start();
  std::vector<vorn::SceneObject*> enemies = Enemies();
  for (std::size_t i = 1; i < enemies.size(); ++i) enemies[i]->SetActive(true);  // only #0 free
  world.time().time += 5.5;
  Spawner().SpawnEnemy();
  EXPECT_TRUE(enemies[0]->activeSelf());
  // Three enemies were wanted and one was free; the offset must return to its start even so, or
  // the next group would begin in the middle of a formation.
  EXPECT_EQ(Get<VornRunner::FollowTarget>("anchor").followOffset, (Vec3{-1, 0, -1}));
  for (vorn::SceneObject* e : enemies) e->SetActive(true);  // none free
  world.time().time += 5.5;
  Spawner().SpawnEnemy();
  EXPECT_EQ(Get<VornRunner::FollowTarget>("anchor").followOffset, (Vec3{-1, 0, -1}));
  // no pool at all
  Obj("enemyPool").SetActive(false);
  world.Destroy(Obj("enemyPool"));
  Frames(1);
  world.time().time += 5.5;
  Spawner().SpawnEnemy();
  EXPECT_EQ(Get<VornRunner::FollowTarget>("anchor").followOffset, (Vec3{-1, 0, -1}));
}

}  // namespace

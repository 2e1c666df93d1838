#pragma once
// The crowd battle fixture (tests/data/crowd/battle.json) in a world with the game's own
// project settings, so the layers and their collision matrix are the real ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crowd/BurstParticlePool.h"
#include "crowd/EnemyPool.h"
#include "crowd/ObjectPool.h"
#include "engine/physics/Collider.h"
#include "engine/render/BurstEmitter.h"
#include "engine/scene/World.h"

namespace battle_test {

inline vorn::ProjectSettings GameProject() {
  auto project = vorn::ProjectSettings::Load(VORN_CONTENT_DIR "/project.json");
  EXPECT_TRUE(project) << project.error;
  return project ? *project : vorn::ProjectSettings{};
}

/// One frame is one 0.02 s physics step.
inline constexpr float kDt = 0.02f;
/// The burst colours of the fixture's lost allies and enemies.
inline constexpr vorn::Rgba kAllyBurst{0.4f, 0.7f, 1, 1};
inline constexpr vorn::Rgba kEnemyBurst{1, 0.4f, 0.4f, 1};

class BattleScene : public ::testing::Test {
 protected:
  void SetUp() override {
    auto r = world.LoadSceneFile(VORN_TEST_DATA_DIR "/crowd/battle.json");
    ASSERT_TRUE(r.ok()) << r.error;
    world.Step(kDt);  // the pools build
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kDt);
  }
  vorn::SceneObject& Obj(const std::string& id) {
    vorn::SceneObject* o = world.FindByFileId(id);
    EXPECT_NE(o, nullptr) << id;
    return *o;
  }
  template <class T>
  T& Get(const std::string& id) {
    T* c = Obj(id).GetComponent<T>();
    EXPECT_NE(c, nullptr) << id;
    return *c;
  }
  vorn::Collider& ColliderOf(vorn::SceneObject& o) { return *o.GetComponent<vorn::Collider>(); }
  /// Hands out a pooled object at `at`, as a spawner does.
  vorn::SceneObject& Draw(VornRunner::ObjectPool& pool, vorn::Vec3 at) {
    vorn::SceneObject* o = pool.GetPooledObject();
    EXPECT_NE(o, nullptr);
    o->SetPosition(at);
    o->SetActive(true);
    return *o;
  }
  vorn::SceneObject& Ally(vorn::Vec3 at) { return Draw(*VornRunner::ObjectPool::SharedInstance, at); }
  vorn::SceneObject& Enemy(vorn::Vec3 at) { return Draw(*VornRunner::EnemyPool::EnemyInstance, at); }
  /// Bursts of the burst pool `poolId` holding a place now (shown less than a second ago).
  int BurstsInPlay(const std::string& poolId) { return Get<VornRunner::BurstParticlePool>(poolId).burstsInPlay(); }
  /// Where the live burst particles of `color` set out from (world): one place when they all
  /// came from one burst. Fails the test when there are none.
  vorn::Vec3 BurstOrigin(vorn::Rgba color) {
    for (const vorn::BurstEmitter::Particle& p : vorn::BurstEmitter::Of(world).particles())
      if (p.color == color) return p.position - p.velocity * p.age;
    ADD_FAILURE() << "no burst of that colour";
    return {};
  }
  /// Active copies of a template (pooled objects in use).
  int InPlay(const std::string& templateId) {
    int n = 0;
    for (vorn::SceneObject* o : world.Objects())
      if (o->fileId().rfind(templateId + "#", 0) == 0 && o->activeInHierarchy()) ++n;
    return n;
  }
  /// Lengths of the vibration pulses requested so far, in order.
  std::vector<int64_t> Vibrations() {
    std::vector<int64_t> out;
    for (const auto& r : world.events().OfKind("android"))
      if (r.value("method", "") == "vibrate" && r["args"].size() == 1 && r["args"][0].contains("long"))
        out.push_back(r["args"][0]["long"].get<int64_t>());
    return out;
  }

  vorn::World world{GameProject()};
};

}  // namespace battle_test

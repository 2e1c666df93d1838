// A burst pool shows its bursts in the shared emitter exactly as a pool of burst copies did: the
// same bursts are shown and refused (a place is held until the template's DestroyOnStart would
// have switched the copy off), and the render model holds the same particles every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "crowd/EnemyParticlePool.h"
#include "crowd/ObjectPool.h"
#include "engine/render/BurstEmitter.h"
#include "engine/render/ParticleSpread.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"
#include "tests/support/Steps.h"

namespace {

using VornRunner::EnemyParticlePool;
using VornRunner::ObjectPool;

constexpr int kBurstPlaces = 6;

// A burst template as the levels have it, and a pool of the given class over it.
std::string BurstPoolScene(const char* poolType) {
  return std::string(R"({"objects": [
    {"id": "burst", "name": "Burst Effect", "active": false, "position": [0, 0, -300], "components": [
      {"type": "ParticleSystem", "startSize": 0.4, "startColor": [1, 0.4, 0.4, 1], "startLifetime": 0.6,
       "startSpeed": 3, "burstCount": 8, "duration": 0.2, "playOnAwake": true},
      {"type": "DestroyOnStart", "waitBeforeDestroy": 1}]},
    {"id": "pool", "components": [{"type": ")") +
         poolType + R"(", "objectToPool": {"ref": "burst"}, "amountToPool": )" + std::to_string(kBurstPlaces) + "}]}]}";
}

using BurstQuad = std::tuple<float, float, float, float, float, float, float, float, float>;

template <class Particles>
void CollectQuads(const Particles& particles, std::vector<BurstQuad>& out) {
  for (const auto& p : particles)
    out.emplace_back(p.position.x, p.position.y, p.position.z, p.age, p.lifetime, p.size, p.color.r, p.color.g,
                     p.color.a);
}

// Asks for bursts at frames' ends for three seconds, more often than the places free up, and
// records which were shown and every frame's particles (as a set: the order they are drawn in
// is not the look).
struct BurstAsks {
  std::vector<bool> shown;
  std::vector<std::vector<BurstQuad>> frames;
};

template <class Ask, class Read>
BurstAsks AskForBursts(vorn::World& world, const Ask& ask, const Read& read) {
  BurstAsks run;
  vorn::ParticleSpread::Seed(2024);
  for (int frame = 0; frame < 150; ++frame) {
    const int asks = frame % 7 == 0 ? 3 : frame % 3 == 0 ? 1 : 0;
    for (int i = 0; i < asks; ++i)
      run.shown.push_back(ask(vorn::Vec3{static_cast<float>(frame % 11), 0, static_cast<float>(i)}));
    world.Step(kPhysicsStep);
    std::vector<BurstQuad> quads;
    read(quads);
    std::sort(quads.begin(), quads.end());
    run.frames.push_back(std::move(quads));
  }
  return run;
}

TEST(BurstParticlePoolTest, ShowsTheBurstsAndParticlesAPoolOfCopiesShowed) {
  vorn::World copies;
  ASSERT_TRUE(copies.LoadSceneJson(BurstPoolScene("ObjectPool")).ok());
  copies.Step(kPhysicsStep);
  ObjectPool* pool = ObjectPool::SharedInstance;
  ASSERT_EQ(pool->pooledObjects.size(), static_cast<std::size_t>(kBurstPlaces));
  const BurstAsks before = AskForBursts(
      copies,
      [&](vorn::Vec3 at) {
        vorn::SceneObject* burst = pool->GetPooledObject();
        if (!burst) return false;
        burst->SetPosition(at);
        burst->SetActive(true);
        return true;
      },
      [&](std::vector<BurstQuad>& out) {
        for (const auto& copy : pool->pooledObjects)
          if (copy->activeInHierarchy()) CollectQuads(copy->GetComponent<vorn::ParticleSystem>()->particles(), out);
      });

  vorn::World shared;
  ASSERT_TRUE(shared.LoadSceneJson(BurstPoolScene("EnemyParticlePool")).ok());
  shared.Step(kPhysicsStep);
  EnemyParticlePool* bursts = EnemyParticlePool::EnemyParticleInstance;
  ASSERT_NE(bursts, nullptr);
  const vorn::BurstEmitter& emitter = vorn::BurstEmitter::Of(shared);
  EXPECT_EQ(emitter.capacity, kBurstPlaces * 8) << "room for every place's burst";
  const std::size_t objects = shared.Objects().size();
  const BurstAsks after = AskForBursts(
      shared, [&](vorn::Vec3 at) { return bursts->Burst(at); },
      [&](std::vector<BurstQuad>& out) { CollectQuads(emitter.particles(), out); });

  EXPECT_EQ(shared.Objects().size(), objects) << "a burst is no object";
  EXPECT_EQ(after.shown, before.shown);
  const auto refused = std::count(before.shown.begin(), before.shown.end(), false);
  EXPECT_GT(refused, 0) << "the asks outrun the places";
  EXPECT_EQ(bursts->burstsShown(), static_cast<int64_t>(before.shown.size()) - refused);
  ASSERT_EQ(after.frames.size(), before.frames.size());
  for (std::size_t f = 0; f < before.frames.size(); ++f) ASSERT_EQ(after.frames[f], before.frames[f]) << "frame " << f;
}

}  // namespace

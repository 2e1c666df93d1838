/*
 * Follows one projectile from flight to removal. It moves along its own forward axis in scaled
 * time until its trigger meets a collider on its obstacle layer; then it passes on its damage,
 * hides, stops and plays the impact, and two real seconds later it is gone. A probe component on
 * the target records the damage, and the switched-off collider tells the tests that the hit has
 * happened. Freezing time therefore has to wait until after the hit, or the shot would never
 * arrive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/Projectile.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "rules/DamageInterface.h"
#include "tests/support/Steps.h"

namespace {

// Something that takes damage and remembers each amount.
class DamageProbe : public vorn::SceneComponent, public VornRunner::DamageInterface {
  VORN_COMPONENT(DamageProbe);

 public:
  // Keeps every amount instead of subtracting it from some health, so a test sees both the size
  // and the number of hits.
  void ReceiveDamage(float damage) override { received.push_back(damage); }
  void ProcessDamage() override {}
  std::vector<float> received;
};
VORN_REGISTER_COMPONENT(DamageProbe, "")
void DamageProbe::Reflect(vorn::TypeBuilder<DamageProbe>&) {}

// A projectile 2 units short of a target box on `targetLayer`; it hits layer 12.
std::string TargetScene(int targetLayer, const std::string& targetComponents) {
  // The target's near face is at z = 2.5 and the shot, with radius 0.1, covers 0.2 per step, so
  // they touch after about a dozen steps, well within RunToHit's 60.
  return R"({"objects": [
    {"id": "target", "name": "Target", "layer": )" +
         std::to_string(targetLayer) + R"(, "position": [0, 0, 3],
     "components": [{"type": "BoxCollider", "size": [2, 2, 1]})" +
         targetComponents + R"(]},
    {"id": "shot", "name": "Shot", "position": [0, 0, 0], "components": [
      {"type": "Projectile", "damage": 7, "obstacleLayer": 12, "autoMoveSpeed": 10},
      {"type": "MeshRenderer", "shape": "sphere"}, {"type": "SphereCollider", "radius": 0.1, "isTrigger": true}],
     "children": [{"id": "impact", "name": "Impact", "components": [
       {"type": "VornFeedback", "particleSystems": [{"ref": "impact", "component": "ParticleSystem"}]},
       {"type": "ParticleSystem"}]}]}
  ]})";
}

class ProjectileTest : public ::testing::Test {
 protected:
  // The default puts a DamageProbe on the target; an empty string leaves it with its collider
  // alone.
  void Load(int targetLayer, const std::string& targetComponents = R"(, {"type": "DamageProbe"})") {
    auto r = world.LoadSceneJson(TargetScene(targetLayer, targetComponents));
    ASSERT_TRUE(r.ok()) << r.error;
    shot = world.FindByFileId("shot");
    // Kept because the shot pointer must not be followed once the object is removed, whereas the
    // id can still be asked about.
    shotId = shot->id();
  }
  bool ShotAlive() const { return world.IsAlive(shotId); }
  // Steps until the projectile has hit (its collider switched off), at most `frames` frames.
  bool RunToHit(int frames = 60) {
    for (int i = 0; i < frames; ++i) {
      world.Step(kPhysicsStep);
      // Reads through the shot pointer, so it may only be used while the shot exists; the two
      // seconds between hit and removal leave room for that.
      if (!shot->GetComponent<vorn::Collider>()->enabled()) return true;
    }
    return false;
  }

  vorn::World world;
  vorn::SceneObject* shot = nullptr;
  vorn::ObjectId shotId;
};

TEST_F(ProjectileTest, FliesAlongItsOwnForwardAxisByScaledFrameTime) {
  Load(0);
  shot->SetRotation(vorn::Quat::Euler(0, 90, 0));
  world.Step(kPhysicsStep);
  world.Step(kPhysicsStep);
  // The quarter turn points forward along +x, and two steps of 10 * 0.02 add up to 0.4.
  EXPECT_LT(vorn::Distance(shot->position(), {0.4f, 0, 0}), 1e-4f);
  world.SetTimeScale(0);
  for (int i = 0; i < 10; ++i) world.Step(kPhysicsStep);
  EXPECT_LT(vorn::Distance(shot->position(), {0.4f, 0, 0}), 1e-4f);
}

TEST_F(ProjectileTest, AHitPassesTheDamageAsAFloatHidesStopsAndPlaysTheImpact) {
  Load(12);
  ASSERT_TRUE(RunToHit());
  auto* probe = world.FindByFileId("target")->GetComponent<DamageProbe>();
  // Comparing the whole list proves one single hit of 7, not merely that some damage arrived.
  EXPECT_EQ(probe->received, std::vector<float>{7.0f});
  EXPECT_FALSE(shot->GetComponent<vorn::MeshRenderer>()->enabled());
  EXPECT_TRUE(world.FindByFileId("impact")->GetComponent<vorn::ParticleSystem>()->isPlaying());
  const vorn::Vec3 where = shot->position();
  // The spent shot stays by the target for ten more steps, in which it must neither move on nor
  // deal damage again.
  for (int i = 0; i < 10; ++i) world.Step(kPhysicsStep);
  EXPECT_EQ(shot->position(), where);
  EXPECT_EQ(probe->received.size(), 1u);
}

TEST_F(ProjectileTest, RemovedTwoRealSecondsAfterTheHitEvenWhileTimeStandsStill) {
  Load(12);
  ASSERT_TRUE(RunToHit());
  world.SetTimeScale(0);
  for (int i = 0; i < 95; ++i) world.Step(kPhysicsStep);  // 1.9 s
  EXPECT_TRUE(ShotAlive());
  for (int i = 0; i < 10; ++i) world.Step(kPhysicsStep);  // 2.1 s
  EXPECT_FALSE(ShotAlive());
}

TEST_F(ProjectileTest, AnObstacleWithoutDamageStillStopsAndRemovesIt) {
  // With nothing to receive damage, the layer alone must decide that the shot stops.
  Load(12, "");
  ASSERT_TRUE(RunToHit());
  for (int i = 0; i < 105; ++i) world.Step(kPhysicsStep);
  EXPECT_FALSE(ShotAlive());
}

TEST_F(ProjectileTest, ATargetOnAnotherLayerIsFlownThrough) {
  // Layer 11 against the shot's obstacle layer 12: the boxes overlap, but the hit must not count.
  Load(11);
  EXPECT_FALSE(RunToHit(100));  // 20 units of flight, well past the box
  EXPECT_GT(shot->position().z, 10.0f);
  EXPECT_TRUE(world.FindByFileId("target")->GetComponent<DamageProbe>()->received.empty());
  EXPECT_TRUE(shot->GetComponent<vorn::MeshRenderer>()->enabled());
}

}  // namespace

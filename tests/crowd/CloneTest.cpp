#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "combat/DestructableBox.h"
#include "crowd/Clone.h"
#include "crowd/EnemyParticlePool.h"
#include "crowd/ParticlePool.h"
#include "engine/render/MeshRenderer.h"
#include "tests/crowd/BattleScene.h"

namespace {

using vorn::Vec3;
using VornRunner::Clone;

class CloneTest : public battle_test::BattleScene {
 protected:
  // Puts `b` against `a` and lets the next physics step find the contact.
  void Touch(vorn::SceneObject& a, vorn::SceneObject& b) {
    b.SetPosition(a.position() + Vec3{0.3f, 0, 0});
    Frames(1);
  }
  static void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
  }
  bool Running(vorn::SceneObject& clone) {
    return clone.GetComponent<VornRunner::PlayerController>()->enabled() &&
           clone.GetComponentInChildren<vorn::SkinnedMeshRenderer>()->enabled();
  }
};

TEST_F(CloneTest, StartsRunningAThirdOfASecondAfterEachHandOut) {
  vorn::SceneObject& a = Ally({0, 0, 0});
  auto* start = a.GetComponentInChildren<VornRunner::VornFeedback>();
  Frames(1);  // first tick
  EXPECT_FALSE(Running(a));
  EXPECT_EQ(start->particleSystems[0]->playCount(), 2) << "activation and first tick both play it";
  Frames(13);  // 0.28 s
  EXPECT_FALSE(Running(a));
  Frames(2);  // 0.32 s
  EXPECT_TRUE(Running(a));
  EXPECT_GT(a.position().z, 0) << "its own controller runs it";

  a.GetComponent<Clone>()->DisableClone();
  EXPECT_FALSE(Running(a)) << "a lost clone stops and hides";
  a.SetActive(true);  // the next hand-out
  EXPECT_EQ(start->particleSystems[0]->playCount(), 3);
  Frames(10);
  EXPECT_FALSE(Running(a));
  Frames(6);
  EXPECT_TRUE(Running(a));
}

TEST_F(CloneTest, AllyAndEnemyTradeOneForOneWithTheirBursts) {
  vorn::SceneObject& a = Ally({0, 0, 0});
  vorn::SceneObject& e = Enemy({5, 0, 0});
  Frames(30);  // past the ally's vibration cool-down
  Touch(a, e);
  EXPECT_FALSE(a.activeSelf());
  EXPECT_FALSE(e.activeSelf());
  EXPECT_EQ(BurstsInPlay("allyBursts"), 1);
  EXPECT_EQ(BurstsInPlay("enemyBursts"), 1);
  ExpectNear(BurstOrigin(battle_test::kAllyBurst), a.position());
  ExpectNear(BurstOrigin(battle_test::kEnemyBurst), e.position());
  EXPECT_EQ(Vibrations(), std::vector<int64_t>{2}) << "only the ally's loss vibrates";
  Frames(51);
  EXPECT_EQ(BurstsInPlay("allyBursts") + BurstsInPlay("enemyBursts"), 0) << "bursts free their places after a second";
}

TEST_F(CloneTest, ContactsThatChangeNothing) {
  struct Case {
    const char* other;  // another clone drawn from a pool, or a scene object
    bool allySide;
  } cases[] = {{"ally", true}, {"enemy", false}, {"runner", true}, {"runner", false}, {"clonePickup", true}};
  for (const Case& c : cases) {
    vorn::SceneObject& self = c.allySide ? Ally({0, 0, 0}) : Enemy({0, 0, 0});
    vorn::SceneObject& other = std::string(c.other) == "ally"    ? Ally({3, 0, 0})
                               : std::string(c.other) == "enemy" ? Enemy({3, 0, 0})
                                                                 : Obj(c.other);
    self.GetComponent<Clone>()->OnTriggerEntry(ColliderOf(other));
    EXPECT_TRUE(self.activeSelf()) << c.other;
    self.SetActive(false);
    if (&other != &Obj("runner") && &other != &Obj("clonePickup")) other.SetActive(false);
  }
  EXPECT_EQ(BurstsInPlay("allyBursts") + BurstsInPlay("enemyBursts"), 0);
}

TEST_F(CloneTest, ReachingTheFortressLayerDamagesOnceAndIsLost) {
  // The fortress and the plain wall are 1 m deep boxes at z = 30, near faces at z = 29.5.
  auto& fortress = Get<VornRunner::DestructableBox>("fortress");
  vorn::SceneObject& a = Ally({0, 0, 29.3f});
  vorn::SceneObject& e = Enemy({1, 0, 30.7f});
  e.GetComponent<Clone>()->damage = 25;
  vorn::SceneObject& b = Ally({20, 0, 29.3f});
  Frames(1);
  EXPECT_EQ(fortress.remainingHealth(), 65);
  EXPECT_FALSE(a.activeSelf());
  EXPECT_FALSE(e.activeSelf());
  EXPECT_FALSE(b.activeSelf()) << "the layer alone removes the clone";
  Frames(5);
  EXPECT_EQ(fortress.remainingHealth(), 65) << "once";
}

TEST_F(CloneTest, LossVibratesOncePerCoolDownAcrossPoolRoundTrips) {
  vorn::SceneObject& a = Ally({0, 0, 0});
  auto* clone = a.GetComponent<Clone>();
  Frames(1);  // first tick at t = 0.04
  struct Step {
    int frames;  // before this loss, counted from the last hand-out
    bool vibrates;
  } steps[] = {
      {10, false},  // 0.2 s after the first tick
      {25, true},   // 0.7 s after the first tick
      {10, false},  // a new life: 0.2 s after the last vibration
      {20, true},
  };
  std::size_t expected = 0;
  for (const Step& s : steps) {
    Frames(s.frames);
    clone->DisableClone();
    if (s.vibrates) ++expected;
    EXPECT_EQ(Vibrations().size(), expected) << "after " << s.frames << " frames";
    a.SetActive(true);  // handed out again: no new first tick, the cool-down carries over
  }
}

TEST_F(CloneTest, RemovalHappensWithoutAFreeBurst) {
  // every burst in use
  VornRunner::ParticlePool& bursts = *VornRunner::ParticlePool::ParticleInstance;
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(bursts.Burst({0, 0, -50}));
  vorn::SceneObject& a = Ally({0, 0, 0});
  a.GetComponent<Clone>()->DisableClone();
  EXPECT_FALSE(a.activeSelf());
  EXPECT_EQ(bursts.burstsShown(), 4) << "no fifth burst";
  // and without any pool of the kind
  Obj("enemyBursts").SetActive(false);
  world.Destroy(Obj("enemyBursts"));
  Frames(1);
  ASSERT_EQ(VornRunner::EnemyParticlePool::EnemyParticleInstance, nullptr);
  vorn::SceneObject& e = Enemy({0, 0, 0});
  e.GetComponent<Clone>()->DisableEnemy();
  EXPECT_FALSE(e.activeSelf());
}

TEST_F(CloneTest, PhysicsTradesOneAllyForOneOfTwoEnemiesItTouchesAtOnce) {
  vorn::SceneObject& a = Ally({0, 0, 0});
  vorn::SceneObject& e1 = Enemy({0.2f, 0, 0.3f});
  vorn::SceneObject& e2 = Enemy({-0.2f, 0, 0.3f});
  Frames(1);
  EXPECT_FALSE(a.activeSelf());
  EXPECT_EQ(e1.activeSelf() + e2.activeSelf(), 1) << "one for one";
  EXPECT_EQ(BurstsInPlay("allyBursts"), 1);
  EXPECT_EQ(BurstsInPlay("enemyBursts"), 1);
}

TEST_F(CloneTest, RunningClonesMeetAndTrade) {
  vorn::SceneObject& a = Ally({0, 0, -5});
  vorn::SceneObject& e = Enemy({0, 0, 5});  // faces −z
  Frames(80);                               // 5 m/s each, start after 0.3 s: they meet in about 1.3 s
  EXPECT_FALSE(a.activeSelf());
  EXPECT_FALSE(e.activeSelf());
  EXPECT_NEAR(BurstOrigin(battle_test::kAllyBurst).z, 0, 0.5);
}

}  // namespace

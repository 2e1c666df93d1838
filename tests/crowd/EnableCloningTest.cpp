/*
 * Follows a clone pick-up from contact to grant. The contact raises the event, vibrates and
 * removes the shield partner at once, while the clone count, the burst and the pick-up's own
 * removal wait a tenth of a second. Most tests call the contact handler directly and then count
 * 0.02 s frames, so the delay can be checked from both sides; the last one lets physics find the
 * contact.
 */
#include <gtest/gtest.h>

#include <vector>

#include "crowd/EnableCloning.h"
#include "crowd/EnableShield.h"
#include "crowd/LineController.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "tests/crowd/BattleScene.h"

namespace {

using VornRunner::EnableCloning;
using VornRunner::LineController;

class EnableCloningTest : public battle_test::BattleScene {
 protected:
  EnableCloning& Pickup() { return Get<EnableCloning>("clonePickup"); }
  LineController& Trail() { return Get<LineController>("trail"); }
  // Calls the handler without a physics step, so frame counts start exactly at the contact.
  void Take() { Pickup().OnTriggerEntry(ColliderOf(Obj("runner"))); }
};

TEST_F(EnableCloningTest, GrantsTheTrailATenthOfASecondAfterContact) {
  int raised = 0;
  Pickup().enablerPicked.AddListener([&] { ++raised; });
  Take();
  EXPECT_EQ(raised, 1) << "raised at once";
  EXPECT_FALSE(Obj("shieldPickup").activeSelf()) << "the shield partner goes in the same call";
  EXPECT_EQ(Vibrations(), std::vector<int64_t>{5});
  Frames(4);  // 0.08 s
  EXPECT_TRUE(Obj("clonePickup").activeSelf());
  EXPECT_EQ(Trail().numberOfClones, 6);
  Frames(2);  // 0.12 s
  EXPECT_FALSE(Obj("clonePickup").activeSelf());
  EXPECT_EQ(Trail().numberOfClones, 9);
  EXPECT_FLOAT_EQ(Trail().boardStartSize, 0.9f);
  EXPECT_TRUE(Get<vorn::ParticleSystem>("board").isPlaying()) << "the board starts";
  ASSERT_EQ(BurstsInPlay("enablerBursts"), 1);
  // in the pick-up's own colour, where it stood
  const vorn::Vec3 from = BurstOrigin({0.2f, 0.8f, 0.3f, 1});
  EXPECT_NEAR((from - Obj("clonePickup").position()).Length(), 0, 1e-4f);
  auto& renderer = Get<vorn::TrailRenderer>("trail");
  EXPECT_FALSE(renderer.enabled());
  Frames(7);  // 0.28 s after the contact
  EXPECT_FALSE(renderer.enabled());
  Frames(2);
  EXPECT_TRUE(renderer.enabled()) << "the trail records again 0.2 s after the grant";
}

// Ten frames are 0.2 s, twice the wait, so a grant that was merely delayed would still be caught.
TEST_F(EnableCloningTest, OnlyRunnersTakeIt) {
  struct Case {
    const char* id;
  } cases[] = {{"fortress"}, {"shieldPickup"}};
  for (const Case& c : cases) Pickup().OnTriggerEntry(ColliderOf(Obj(c.id)));
  vorn::SceneObject& clone = Ally({-40, 0, 0});
  Pickup().OnTriggerEntry(ColliderOf(clone));
  Frames(10);
  EXPECT_TRUE(Obj("clonePickup").activeSelf());
  EXPECT_TRUE(Obj("shieldPickup").activeSelf());
  EXPECT_EQ(Trail().numberOfClones, 6);
  EXPECT_TRUE(Vibrations().empty());
}

// The pick-up goes 0.04 s into its wait, and the pending grant has to end with it.
TEST_F(EnableCloningTest, DeactivatedDuringItsWaitGrantsNothing) {
  Take();
  Frames(2);
  Pickup().DisableCloning();
  Frames(10);
  EXPECT_EQ(Trail().numberOfClones, 6);
  EXPECT_EQ(BurstsInPlay("enablerBursts"), 0);
}

TEST_F(EnableCloningTest, EnemyPickupDoesNotVibrateAndAMissingBurstStillGrants) {
  Pickup().enemy = true;
  Obj("enablerBursts").SetActive(false);
  world.Destroy(Obj("enablerBursts"));
  // The step lets the destroyed pool leave the world before the contact asks for a burst.
  Frames(1);
  Take();
  Frames(6);
  EXPECT_TRUE(Vibrations().empty());
  EXPECT_EQ(Trail().numberOfClones, 9);
  EXPECT_FALSE(Obj("clonePickup").activeSelf());
}

// The second contact falls 0.04 s into the first one's wait. The first grant also switches the
// pick-up off, yet the second runner must still be served.
TEST_F(EnableCloningTest, TwoRunnersInTheSameTenthBothGetTheGrant) {
  vorn::SceneObject& other = world.Spawn(Obj("runner"), {-40, 0, 2}, vorn::Quat::Identity());
  int raised = 0;
  Pickup().enablerPicked.AddListener([&] { ++raised; });
  Take();
  Frames(2);
  Pickup().OnTriggerEntry(ColliderOf(other));
  EXPECT_EQ(raised, 2);
  Frames(6);
  EXPECT_EQ(Trail().numberOfClones, 9);
  // The spawned copy has a trail of its own among its children, so the two counts are separate.
  EXPECT_EQ(other.GetComponentInChildren<LineController>()->numberOfClones, 9);
}

TEST_F(EnableCloningTest, RunningIntoItThroughPhysics) {
  Obj("runner").SetPosition({-40, 0, -0.5f});
  // 0.14 s covers finding the contact and the wait that follows it.
  Frames(7);
  EXPECT_FALSE(Obj("clonePickup").activeSelf());
  EXPECT_EQ(Trail().numberOfClones, 9);
}

}  // namespace

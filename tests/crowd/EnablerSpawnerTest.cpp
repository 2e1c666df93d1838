/*
 * Checks the spawner that puts the clone pick-up back on the track at a fixed interval, with a new
 * spot, clone count and identifier. The spawner listens to both pick-ups and notes a contact in
 * its picked flag, which the next placement clears. With the seeker switched on, it sends the
 * seeker to the chosen spot instead and leaves the pick-up events alone. The fixture tests enable
 * the spawner themselves; the last test builds a small scene of its own.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "crowd/AIMovement.h"
#include "crowd/EnableCloning.h"
#include "crowd/EnableShield.h"
#include "crowd/EnablerSpawner.h"
#include "engine/render/UIElements.h"
#include "tests/crowd/BattleScene.h"

namespace {

using vorn::Vec3;
using VornRunner::EnablerSpawner;

class EnablerSpawnerTest : public battle_test::BattleScene {
 protected:
  EnablerSpawner& Spawner() { return Get<EnablerSpawner>("enablerSpawner"); }
  VornRunner::EnableCloning& Pickup() { return Get<VornRunner::EnableCloning>("clonePickup"); }
  void Start() {
    Spawner().SetEnabled(true);
    // This step is the spawner's first tick, and the cool-down counts from it.
    Frames(1);
  }
};

TEST_F(EnablerSpawnerTest, MovesThePickupEveryCoolDownWhetherTakenOrNot) {
  Spawner().spawnCoolDown = 1;
  Start();
  Pickup().DisableCloning();  // gone
  // 49 frames are 0.98 s, one frame short of the cool-down.
  Frames(49);
  EXPECT_FALSE(Obj("clonePickup").activeSelf());
  EXPECT_TRUE(Spawner().picked);
  Frames(1);  // a second after the first tick
  EXPECT_TRUE(Obj("clonePickup").activeSelf());
  EXPECT_FALSE(Spawner().picked);
  const std::string text = Get<vorn::UIText>("clonePickupText").text;
  EXPECT_EQ(text, "+" + std::to_string(Pickup().numberOfClones));
  const Vec3 p = Obj("clonePickup").position();
  EXPECT_TRUE(p == (Vec3{0, 0, 40}) || p == (Vec3{6, 0, 44}));
  EXPECT_EQ(Obj("shieldPickup").position(), (Vec3{-40, 0, 5})) << "the shield pick-up is not moved";
  const vorn::Guid first = Pickup().enablerId;
  EXPECT_NE(first, vorn::Guid{});
  Frames(50);  // still waiting on the track: moved again
  // With two spots the same one may come up twice, so the identifier, not the position, shows that
  // a second placement happened.
  EXPECT_NE(Pickup().enablerId, first);
}

TEST_F(EnablerSpawnerTest, CloneCountsRunFromMinToJustBelowMax) {
  // No cool-down means a placement every frame, giving 400 draws.
  Spawner().spawnCoolDown = 0;
  Spawner().spawnLocations.resize(1);
  Start();
  std::set<int> counts;
  for (int i = 0; i < 400; ++i) {
    Frames(1);
    counts.insert(Pickup().numberOfClones);
    EXPECT_EQ(Obj("clonePickup").position(), (Vec3{0, 0, 40})) << "one spot: always there";
  }
  EXPECT_EQ(*counts.begin(), 3);
  EXPECT_EQ(*counts.rbegin(), 14);
  // 3 to 14 inclusive is twelve values. If they are equally likely, the chance of one missing from
  // 400 draws is far below one in a billion.
  EXPECT_EQ(counts.size(), 12u);
}

TEST_F(EnablerSpawnerTest, TakingEitherPickupMarksItPicked) {
  Start();
  // Cleared by hand before each contact, so a true value can only come from that contact.
  Spawner().picked = false;
  Get<VornRunner::EnableShield>("shieldPickup").OnTriggerEntry(ColliderOf(Obj("runner")));
  EXPECT_TRUE(Spawner().picked);
  Spawner().picked = false;
  Pickup().OnTriggerEntry(ColliderOf(Obj("runner")));
  EXPECT_TRUE(Spawner().picked);
}

TEST_F(EnablerSpawnerTest, CreateShieldPlacesTheShieldPickup) {
  Start();
  // Taken out of play first, so the check below proves that CreateShield switches it back on.
  Get<VornRunner::EnableShield>("shieldPickup").DisableShield();
  vorn::Guid id;
  id.bytes[0] = 7;
  Spawner().CreateShield(&Obj("spotB"), id);
  EXPECT_TRUE(Obj("shieldPickup").activeSelf());
  EXPECT_EQ(Obj("shieldPickup").position(), (Vec3{6, 0, 44}));
  EXPECT_EQ(Get<VornRunner::EnableShield>("shieldPickup").shiledId, id);
}

TEST(EnablerSpawnerAiTest, SendsTheSeekerAndStopsListeningToThePickups) {
  vorn::World world{battle_test::GameProject()};
  auto r = world.LoadSceneJson(R"({"objects": [
    {"id": "pickup", "name": "Pick-up", "components": [{"type": "EnableCloning"}]},
    {"id": "shield", "name": "Shield", "components": [{"type": "EnableShield", "enableCloning": {"ref": "pickup"}}]},
    {"id": "spot", "name": "Spot", "position": [3, 0, 9]},
    {"id": "ai", "name": "Seeker", "components": [{"type": "AIMovement", "autoMoveSpeed": 4}]},
    {"id": "spawner", "name": "Spawner", "components": [{"type": "EnablerSpawner", "activateAI": true, "spawnCoolDown": 1,
      "Ai": {"ref": "ai"}, "enabler": {"ref": "pickup"}, "shield": {"ref": "shield"}, "spawnLocations": [{"ref": "spot"}]}]}
  ]})");
  ASSERT_TRUE(r.ok()) << r.error;
  auto* spawner = world.FindByFileId("spawner")->GetComponent<EnablerSpawner>();
  auto* ai = world.FindByFileId("ai")->GetComponent<VornRunner::AIMovement>();
  // One frame for the first tick and 50 of 0.02 s for the one-second cool-down, so the placement
  // has just happened and has cleared the flag.
  for (int i = 0; i < 51; ++i) world.Step(0.02f);
  EXPECT_TRUE(ai->movingToEnabler);
  EXPECT_EQ(ai->enablerLocation.Get(), world.FindByFileId("spot"));
  // Raised directly, without a contact: a spawner still listening would set its flag here.
  world.FindByFileId("pickup")->GetComponent<VornRunner::EnableCloning>()->enablerPicked.Raise();
  EXPECT_FALSE(spawner->picked) << "with the seeker on, nobody listens to the pick-ups";
}

}  // namespace

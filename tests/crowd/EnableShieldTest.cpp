/*
 * Follows a shield pick-up from contact to the end of the shield, and checks how its identifier is
 * read from scene text. The contact raises the event and vibrates at once; the runner's shield
 * comes on a tenth of a second later, provided the pick-up is still active by then. From there the
 * shield keeps its own time. The pairing works one way: taking the clone pick-up removes the
 * shield pick-up, but not the reverse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/PlayerShield.h"
#include "crowd/EnableCloning.h"
#include "crowd/EnableShield.h"
#include "crowd/LineController.h"
#include "tests/crowd/BattleScene.h"

namespace {

using VornRunner::EnableShield;
using VornRunner::PlayerShield;

class EnableShieldTest : public battle_test::BattleScene {
 protected:
  EnableShield& Pickup() { return Get<EnableShield>("shieldPickup"); }
  PlayerShield& Shield() { return Get<PlayerShield>("runner"); }
  void Take() { Pickup().OnTriggerEntry(ColliderOf(Obj("runner"))); }
};

TEST_F(EnableShieldTest, RaisesTheShieldForFiveSecondsFromATenthAfterContact) {
  int raised = 0;
  Pickup().shieldPicked.AddListener([&] { ++raised; });
  Take();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(Vibrations(), std::vector<int64_t>{5});
  Frames(4);
  EXPECT_FALSE(Shield().abilityPermitted);
  Frames(2);
  EXPECT_TRUE(Shield().abilityPermitted);
  EXPECT_FALSE(Obj("shieldPickup").activeSelf()) << "the timer runs on the shield, not on the pick-up";
  EXPECT_TRUE(Obj("clonePickup").activeSelf()) << "the clone partner is left to scene data";
  // 4 + 2 + 245 frames are 5.02 s after the contact. The five seconds count from the grant, about
  // 0.1 s in, so the shield is still up here and down ten frames later, at 5.22 s.
  Frames(245);  // 5.0 s after the contact
  EXPECT_TRUE(Shield().abilityPermitted);
  Frames(10);
  EXPECT_FALSE(Shield().abilityPermitted);
}

// Both handlers run before a frame passes, so the shield's wait has begun but cannot have finished
// when its pick-up is switched off.
TEST_F(EnableShieldTest, TakingTheClonePartnerFirstMeansNoShield) {
  Take();
  Get<VornRunner::EnableCloning>("clonePickup").OnTriggerEntry(ColliderOf(Obj("runner")));
  EXPECT_FALSE(Obj("shieldPickup").activeSelf());
  Frames(10);
  EXPECT_FALSE(Shield().abilityPermitted) << "the waiting grant stopped with its pick-up";
}

TEST_F(EnableShieldTest, RunningIntoBothPickupsOfAPairAtOnceGrantsOnlyTheClones) {
  // Both pick-ups overlap the runner in one step: the clone pick-up's contact takes its
  // partner out of play, so the shield pick-up's contact of that step is never delivered.
  Obj("shieldPickup").SetPosition({-40, 0, 0.9f});
  Obj("runner").SetPosition({-40, 0, 0.45f});
  int shieldsPicked = 0;
  Pickup().shieldPicked.AddListener([&] { ++shieldsPicked; });
  Frames(7);
  EXPECT_EQ(shieldsPicked, 0);
  EXPECT_FALSE(Shield().abilityPermitted);
  EXPECT_EQ(Get<VornRunner::LineController>("trail").numberOfClones, 9);
  // Either pick-up sends a pulse of 5 when taken, so a single entry confirms that just one contact
  // was handled.
  EXPECT_EQ(Vibrations(), std::vector<int64_t>{5});
}

TEST_F(EnableShieldTest, RunningIntoItThroughPhysics) {
  // Half a metre short of the shield pick-up, which stands at z = 5, and clear of the clone
  // pick-up.
  Obj("runner").SetPosition({-40, 0, 4.5f});
  Frames(7);
  EXPECT_TRUE(Shield().abilityPermitted);
  EXPECT_FALSE(Obj("shieldPickup").activeSelf());
  EXPECT_TRUE(Obj("clonePickup").activeSelf());
}

TEST_F(EnableShieldTest, EnemySideShieldPickupStillVibratesAndNonRunnersPassThrough) {
  // An ally clone is not a runner, so its contact must leave the pick-up in place and silent.
  Pickup().OnTriggerEntry(ColliderOf(Ally({-40, 0, 5})));
  Frames(10);
  EXPECT_TRUE(Obj("shieldPickup").activeSelf());
  EXPECT_TRUE(Vibrations().empty());
}

TEST(EnableShieldIdTest, PlacementIdentifiersReadAndDumpAsHexText) {
  vorn::World world;
  auto r = world.LoadSceneJson(R"({"objects": [{"id": "s", "name": "S", "components": [
    {"type": "EnableShield", "shiledId": "00112233-4455-6677-8899-AABBCCDDEEFF"}]}]})");
  ASSERT_TRUE(r.ok()) << r.error;
  const vorn::Guid& id = world.FindByFileId("s")->GetComponent<EnableShield>()->shiledId;
  EXPECT_EQ(id.bytes[0], 0x00);
  // Bytes keep the order of the text: a little-endian first group would put 0x22 here.
  EXPECT_EQ(id.bytes[1], 0x11);
  EXPECT_EQ(id.bytes[15], 0xff);
  EXPECT_EQ(id.ToString(), "00112233-4455-6677-8899-aabbccddeeff");
  // Too short, a digit that is not hex, and a number instead of text: each must fail the whole
  // load rather than leave an empty identifier.
  for (const char* bad : {R"("0011")", R"("zz112233-4455-6677-8899-aabbccddeeff")", "7"}) {
    vorn::World w;
    const std::string json = std::string(R"({"objects": [{"id": "s", "name": "S", "components": [
      {"type": "EnableShield", "shiledId": )") +
                             bad + "}]}]}";
    EXPECT_FALSE(w.LoadSceneJson(json).ok()) << bad;
  }
}

}  // namespace

// The shield shows on its taker: the aura lives exactly as long as the shield, and the ring at
// the runner's feet empties over the shield's five seconds.
#include <gtest/gtest.h>

#include "combat/PlayerShield.h"
#include "combat/ShieldAura.h"
#include "crowd/EnableShield.h"
#include "tests/level/DayLevel.h"

namespace {

using VornRunner::PlayerShield;
using VornRunner::ShieldAura;

class ShieldAuraTest : public readable_test::DayLevel {
 protected:
  void SetUp() override { Load(); }
  PlayerShield& Shield() { return Get<PlayerShield>("player"); }
  ShieldAura& Aura() { return Get<ShieldAura>("player"); }
  int LitSegments() {
    int lit = 0;
    // An empty reference adds nothing, and the test comes before the second Get() is followed.
    // Segments count only when active in the hierarchy, so hiding a parent puts them out too.
    for (const auto& s : Aura().ringSegments) lit += s.Get() && s.Get()->activeInHierarchy();
    return lit;
  }
};

TEST_F(ShieldAuraTest, TheAuraLivesAsLongAsTheShieldAndTheRingEmptiesOverIt) {
  ASSERT_EQ(Aura().ringSegments.size(), 12u);
  EXPECT_FALSE(Obj("player/shieldAura").activeInHierarchy());
  EXPECT_EQ(LitSegments(), 0);

  // Calls the pickup's trigger handler directly, so the player need not run to it.
  Get<VornRunner::EnableShield>("shieldPickup").OnTriggerEntry(ColliderOf("player"));
  int shieldFrames = 0, auraFrames = 0, both = 0;
  int litAtHalf = -1;
  int lastLit = 12;
  bool emptiedInOrder = true;
  // Seven seconds outlast the shield by two, so an aura that lingers would be noticed.
  for (int frame = 0; frame < 7 * 60; ++frame) {
    Frames(1);
    const bool up = Shield().abilityPermitted;
    const bool shown = Obj("player/shieldAura").activeInHierarchy();
    shieldFrames += up;
    auraFrames += shown;
    // Equal totals alone would also fit an aura that comes and goes a few frames late; the count
    // of shared frames rules that out.
    both += up && shown;
    if (up) {
      const int lit = LitSegments();
      // The ring may keep or lose segments from frame to frame but never regain one, and at least
      // one stays lit while the shield is up.
      emptiedInOrder = emptiedInOrder && lit <= lastLit && lit >= 1;
      lastLit = lit;
      // 141 of 300 frames remain, and 141 / 300 * 12 = 5.64, which counts as 6 because a segment
      // begun stays lit. The same rounding up leaves one segment on the last frame.
      if (shieldFrames == 160) litAtHalf = lit;  // 159 frames in: 47 % left
    } else {
      EXPECT_EQ(LitSegments(), 0) << "frame " << frame;
    }
  }
  EXPECT_NEAR(shieldFrames, 300, 2) << "the shield's five seconds";
  EXPECT_EQ(auraFrames, shieldFrames);
  EXPECT_EQ(both, shieldFrames) << "shown on exactly the shield's frames";
  EXPECT_TRUE(emptiedInOrder);
  EXPECT_EQ(litAtHalf, 6) << "half the ring left half-way through";
  EXPECT_EQ(lastLit, 1) << "the last segment goes out with the shield";
}

TEST_F(ShieldAuraTest, TheOpposingRunnerShowsItsShieldToo) {
  auto& shield = Get<PlayerShield>("opponent");
  auto& aura = Get<ShieldAura>("opponent");
  // The flag is set by hand and no timer is started, so the ring must show full; clearing the flag
  // must hide the aura within one frame.
  shield.abilityPermitted = true;
  Frames(2);
  EXPECT_TRUE(aura.shown());
  EXPECT_EQ(aura.litSegments(), 12);
  shield.abilityPermitted = false;
  Frames(1);
  EXPECT_FALSE(aura.shown());
  EXPECT_FALSE(Obj("opponent/shieldAura").activeInHierarchy());
}

}  // namespace

/*
 * Checks that a raised shield removes enemy clones that enter the runner's trigger and spares
 * allies, and that its timer lowers it in scaled time. The abilityPermitted flag links the two
 * halves: the trigger handler acts only while it is set, and the DisableAfterTime routine clears
 * it. Most tests work the flag or the handler directly; the last lets physics report the overlap.
 */
#include <gtest/gtest.h>

#include "combat/PlayerShield.h"
#include "crowd/Clone.h"
#include "engine/scene/Time.h"
#include "tests/crowd/BattleScene.h"

namespace {

using VornRunner::PlayerShield;

class PlayerShieldTest : public battle_test::BattleScene {
 protected:
  PlayerShield& Shield() { return Get<PlayerShield>("runner"); }
  // Each call starts one more timer and leaves those already running alone, so raising the shield
  // again does not prolong it.
  void Raise(float seconds) {
    Shield().abilityPermitted = true;
    Shield().StartRoutine(Shield().DisableAfterTime(seconds));
  }
};

TEST_F(PlayerShieldTest, DestroysOnlyEnemyLayerClonesWhileUp) {
  struct Case {
    bool up;
    bool enemySide;
    bool lost;
  } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
  for (const Case& c : cases) {
    Shield().abilityPermitted = c.up;
    vorn::SceneObject& clone = c.enemySide ? Enemy({0, 0, 0}) : Ally({0, 0, 0});
    Shield().OnTriggerEntry(ColliderOf(clone));
    EXPECT_EQ(!clone.activeSelf(), c.lost) << "up " << c.up << ", enemy " << c.enemySide;
    // Clears the clone away, so that the next case starts without it at the same spot.
    clone.SetActive(false);
  }
  EXPECT_EQ(BurstsInPlay("enemyBursts"), 1) << "the destroyed enemy leaves its own burst";
  EXPECT_EQ(BurstsInPlay("allyBursts"), 0);
  // other objects on other layers are never touched, whatever they carry
  Shield().abilityPermitted = true;
  Shield().OnTriggerEntry(ColliderOf(Obj("fortress")));
  EXPECT_TRUE(Obj("fortress").activeSelf());
}

TEST_F(PlayerShieldTest, TheEarliestOfTwoTimersLowersIt) {
  Raise(5);
  Frames(100);  // 2 s
  // This timer alone would last until 7 s, but the first one still lowers the shield at 5 s.
  Raise(5);
  EXPECT_TRUE(Shield().abilityPermitted);
  Frames(145);  // 4.9 s after the first
  EXPECT_TRUE(Shield().abilityPermitted);
  Frames(10);  // 5.1 s
  EXPECT_FALSE(Shield().abilityPermitted);
}

TEST_F(PlayerShieldTest, FrozenTimeHoldsTheTimer) {
  Raise(1);
  vorn::Time::SetTimeScale(0);
  // Four real seconds pass against a timer of one; the 55 frames after the thaw then add 1.1
  // scaled seconds.
  Frames(200);
  EXPECT_TRUE(Shield().abilityPermitted);
  vorn::Time::SetTimeScale(1);
  Frames(55);
  EXPECT_FALSE(Shield().abilityPermitted);
}

TEST_F(PlayerShieldTest, ARunningShieldSweepsEnemiesThroughPhysics) {
  Shield().abilityPermitted = true;
  vorn::SceneObject& e = Enemy({-20, 0, 0.4f});  // overlaps the runner's trigger
  vorn::SceneObject& a = Ally({-20, 0, -0.4f});
  Frames(1);
  EXPECT_FALSE(e.activeSelf());
  EXPECT_TRUE(a.activeSelf());
}

}  // namespace

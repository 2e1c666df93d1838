/*
 * Steps a scene with a pickable gem through game time and checks when the gem hides, plays its
 * effect and leaves the scene. Calls to onPick are made between frames, and RunTo then advances
 * the world to the moment to be checked. Two timers are covered: five seconds from the first pick,
 * and twelve seconds from the first tick when destroyAfterStart is set; the earlier one removes
 * the item.
 */
#include "player/Pickable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"

namespace VornRunner {
namespace {

// A collectible with a mesh of its own, a mesh child, an inactive mesh child
// and its pick effect as a child.
constexpr const char* kPickableScene = R"({"objects": [
    {"id": "item", "name": "Gem", "position": [0, 1, 10],
     "components": [{"type": "MeshRenderer", "shape": "sphere"},
                    {"type": "Pickable", "pickFeedback": {"ref": "burst", "component": "ParticleSystem"}}],
     "children": [
        {"id": "shine", "name": "Shine", "components": [{"type": "MeshRenderer", "shape": "box"}]},
        {"id": "spare", "name": "Spare", "active": false, "components": [{"type": "MeshRenderer", "shape": "box"}]},
        {"id": "burst", "name": "Burst", "components": [{"type": "ParticleSystem", "burstCount": 4}]}
     ]}
]})";

class PickableTest : public ::testing::Test {
 protected:
  // The frame length is also the precision of the time checks. RunTo's slack of 1e-6 keeps the
  // rounding of many summed 0.1 s steps from adding a frame.
  static constexpr float kDt = 0.1f;
  void SetUp() override {
    ASSERT_TRUE(world.LoadSceneJson(kPickableScene).ok());
    item = world.FindByFileId("item");
    pickable = item->GetComponent<Pickable>();
    burst = world.FindByFileId("burst")->GetComponent<vorn::ParticleSystem>();
  }
  // Runs frames up to `seconds` of game time.
  void RunTo(double seconds) {
    while (world.time().time + 1e-6 < seconds) world.Step(kDt);
  }
  // Looks the item up by id again because the raw item pointer does not become null when the
  // object is removed.
  bool Present() { return world.FindByFileId("item") != nullptr; }
  // Reads the renderer's own flag, not whether its object is active, so the inactive spare counts
  // as shown. The object must still exist, as the lookups are not checked.
  bool Shown(const char* id) { return world.FindByFileId(id)->GetComponent<vorn::MeshRenderer>()->enabled(); }

  vorn::World world;
  vorn::SceneObject* item = nullptr;
  Pickable* pickable = nullptr;
  vorn::ParticleSystem* burst = nullptr;
};

TEST_F(PickableTest, AnItemThatIsNeverPickedStays) {
  RunTo(60);
  EXPECT_TRUE(Present());
  EXPECT_TRUE(Shown("item"));
  EXPECT_EQ(burst->playCount(), 0);
}

TEST_F(PickableTest, PickingHidesTheActiveMeshesPlaysTheEffectAndRemovesItFiveSecondsLater) {
  RunTo(1);
  pickable->onPick();

  EXPECT_FALSE(Shown("item"));
  EXPECT_FALSE(Shown("shine"));
  EXPECT_TRUE(Shown("spare"));  // inactive descendants are left alone
  EXPECT_EQ(burst->playCount(), 1);
  EXPECT_TRUE(burst->isPlaying());

  // Picked at 1 s, the item is due to go at 6.0, so one frame earlier, at 5.9, it must still be
  // there.
  RunTo(5.9);
  EXPECT_TRUE(Present());
  RunTo(6.0);
  EXPECT_FALSE(Present());
  EXPECT_EQ(world.FindByFileId("burst"), nullptr);  // the effect goes with it
}

// A timer restarted by the second pick at 3 s would end at 8 s. Removal at 6.0 shows that the
// first pick's timer stands, although the effect does play again.
TEST_F(PickableTest, PickingTwicePlaysTwiceAndTheFirstPickSetsTheEnd) {
  RunTo(1);
  pickable->onPick();
  RunTo(3);
  pickable->onPick();
  EXPECT_EQ(burst->playCount(), 2);
  RunTo(5.9);
  EXPECT_TRUE(Present());
  RunTo(6.0);
  EXPECT_FALSE(Present());
}

struct PickTimerCase {
  const char* name;
  bool destroyAfterStart;
  double pickAt;  // < 0: never picked
  double goneAt;  // < 0: never gone (checked up to 40 s)
};

class PickableTimerTest : public PickableTest, public ::testing::WithParamInterface<PickTimerCase> {};

TEST_P(PickableTimerTest, TheEarlierOfTheTwoTimersEndsIt) {
  const PickTimerCase& c = GetParam();
  // Set before the first frame, because the start timer begins with the first tick.
  world.FindByFileId("item")->GetComponent<Pickable>()->destroyAfterStart = c.destroyAfterStart;
  // The first tick comes with the first frame, at 0.1 s of game time.
  if (c.pickAt >= 0) {
    RunTo(c.pickAt);
    pickable->onPick();
  }
  if (c.goneAt < 0) {
    RunTo(40);
    EXPECT_TRUE(Present());
    return;
  }
  // Two checks one frame apart pin the removal to a single frame: for goneAt 7, present at 6.9 and
  // gone at 7.0.
  RunTo(c.goneAt - kDt);
  EXPECT_TRUE(Present());
  RunTo(c.goneAt);
  EXPECT_FALSE(Present());
}

INSTANTIATE_TEST_SUITE_P(Timers, PickableTimerTest,
                         ::testing::Values(PickTimerCase{"NoTimerNoPick", false, -1, -1},
                                           PickTimerCase{"TwelveSecondsAfterTheFirstTick", true, -1, 12.1},
                                           PickTimerCase{"PickedEarlyEndsAtFiveAfterThePick", true, 2, 7},
                                           PickTimerCase{"PickedLateIsCutShortByTheStartTimer", true, 10.1, 12.1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickableTest, StoppedTimeHoldsBothTimers) {
  pickable->destroyAfterStart = true;
  RunTo(1);
  pickable->onPick();
  world.SetTimeScale(0);
  // Counts frames instead of calling RunTo, whose loop would not end while game time stands still.
  // The 200 frames would be 20 s at normal scale, longer than either timer.
  for (int i = 0; i < 200; ++i) world.Step(kDt);
  EXPECT_TRUE(Present());
  world.SetTimeScale(1);
  RunTo(5.9);
  EXPECT_TRUE(Present());
  RunTo(6.0);
  EXPECT_FALSE(Present());
}

}  // namespace
}  // namespace VornRunner

/*
 * Feeds touches to a SwipeControl on a single runner object and checks its effect on the run, the
 * steering and the trail. Load builds the scene and Frame steps it once per list of touches; drag
 * deltas become a speed and steering values, and a lift slows the run and may release the trail.
 * The first test keeps PlayerController enabled to see the freeze end and the runner move. The
 * others load it disabled, so the speed written by the swipe control can be read back unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/SwipeControl.h"
#include "crowd/LineController.h"
#include "engine/scene/World.h"
#include "player/PlayerAutoMovement.h"
#include "player/PlayerController.h"
#include "player/PlayerHorizontalMovement.h"
#include "tests/support/Steps.h"

namespace {

using Phase = vorn::TouchPhase;

// The position stays fixed even for drags, so only the phase and the delta tell the control what
// happened.
vorn::Touch T(Phase phase, vorn::Vec2 delta = {}, int finger = 0) {
  vorn::Touch t;
  t.fingerId = finger;
  t.phase = phase;
  t.position = {270, 300};
  t.deltaPosition = delta;
  return t;
}

// The player's runner; the controller can be left disabled so that only the swipe control
// writes the run speed, whatever the order of the frame steps.
std::string RunnerScene(bool controllerEnabled) {
  return std::string(R"({"objects": [{"id": "p", "layer": 8, "components": [
      {"type": "PlayerController", "enabled": )") +
         (controllerEnabled ? "true" : "false") + R"(},
      {"type": "PlayerAutoMovement"},
      {"type": "PlayerHorizontalMovement"},
      {"type": "SwipeControl", "lineController": {"ref": "p", "component": "LineController"}},
      {"type": "LineController", "enabled": false}]}]})";
}

class SwipeControlTest : public ::testing::Test {
 protected:
  void Load(bool controllerEnabled) {
    auto r = world.LoadSceneJson(RunnerScene(controllerEnabled));
    ASSERT_TRUE(r.ok()) << r.error;
    runner = world.FindByFileId("p");
    controller = runner->GetComponent<VornRunner::PlayerController>();
    run = runner->GetComponent<VornRunner::PlayerAutoMovement>();
    steer = runner->GetComponent<VornRunner::PlayerHorizontalMovement>();
    swipe = runner->GetComponent<VornRunner::SwipeControl>();
    line = runner->GetComponent<VornRunner::LineController>();
  }
  // Touches are added in list order, which decides the result when two fingers drag in one frame.
  void Frame(const std::vector<vorn::Touch>& touches) {
    world.input().BeginFrame(kPhysicsStep);
    for (const vorn::Touch& t : touches) world.input().AddTouch(t);
    world.input().EndInput();
    world.Step(kPhysicsStep);
  }
  vorn::World world;
  vorn::SceneObject* runner = nullptr;
  VornRunner::PlayerController* controller = nullptr;
  VornRunner::PlayerAutoMovement* run = nullptr;
  VornRunner::PlayerHorizontalMovement* steer = nullptr;
  VornRunner::SwipeControl* swipe = nullptr;
  VornRunner::LineController* line = nullptr;
};

TEST_F(SwipeControlTest, TheRunnerStandsStillUntilTheFirstDragBeyondTheDeadZone) {
  Load(true);
  Frame({T(Phase::Began)});
  // Ten small drags add up to 5 on each axis but still do not start the run: each delta is judged
  // alone.
  for (int i = 0; i < 10; ++i) Frame({T(Phase::Moved, {0.5f, 0.5f})});
  Frame({T(Phase::Moved, {0.75f, -0.75f})});  // the dead zone itself does not count
  EXPECT_TRUE(controller->frozen());
  EXPECT_FALSE(swipe->GameStarted());
  EXPECT_EQ(runner->position(), vorn::Vec3{});

  Frame({T(Phase::Moved, {3, 0})});
  EXPECT_TRUE(swipe->GameStarted());
  EXPECT_FALSE(controller->frozen());
  // The speed is ten times the sideways delta, 3 × 10 = 30, and is not capped at 10 here.
  EXPECT_EQ(swipe->Speed(), 30);
  EXPECT_FLOAT_EQ(steer->ChangeDirX(), 0.3f);  // ChangePositionX(3)
  Frame({T(Phase::Moved, {3, 0})});
  EXPECT_EQ(run->autoMoveSpeed, 10);  // capped by the run itself
  EXPECT_GT(runner->position().z, 0);
  EXPECT_GT(runner->position().x, 0);
}

// Each inner list of `frames` holds the touches of one frame. The two speeds can differ after a
// lift, which zeroes the control's own speed but leaves the run's value standing.
struct SpeedCase {
  const char* name;
  std::vector<std::vector<vorn::Touch>> frames;
  float speed;          // the swipe control's speed afterwards
  float autoMoveSpeed;  // the run's speed afterwards
  bool decreaseSpeed;
  bool steering;  // the steering ability is still steering
  // A tenth of the last drag's delta, so 0.8 gives 0.08; a sideways delta of 0.2 is too small to
  // steer and leaves 0.
  float changeDirX, changeDirY;
};

class SwipeControlSpeedTest : public SwipeControlTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SwipeControlSpeedTest, DragsSetTheRunSpeedFromBelowAndLiftsAndRestsHoldOrDropIt) {
  const SpeedCase& c = GetParam();
  // With the controller disabled, autoMoveSpeed is neither capped nor lowered after a lift, so a
  // delta of 3 can leave 30 and a run-down shows only as the decreaseSpeed flag.
  Load(false);
  for (const auto& frame : c.frames) Frame(frame);
  EXPECT_FLOAT_EQ(swipe->Speed(), c.speed);
  EXPECT_FLOAT_EQ(run->autoMoveSpeed, c.autoMoveSpeed);
  EXPECT_EQ(run->decreaseSpeed, c.decreaseSpeed);
  EXPECT_EQ(steer->IsHorizontalMoving(), c.steering);
  EXPECT_FLOAT_EQ(steer->ChangeDirX(), c.changeDirX);
  EXPECT_FLOAT_EQ(steer->ChangeDirY(), c.changeDirY);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, SwipeControlSpeedTest,
    ::testing::Values(
        SpeedCase{"VerticalDragTakesTheSidewaysSpeed", {{T(Phase::Moved, {0.2f, 5})}}, 2, 2, false, false, 0, 0.5f},
        SpeedCase{"FasterDragsBelowTheCapRaiseTheSpeed",
                  {{T(Phase::Moved, {0.8f, 0})}, {T(Phase::Moved, {0.9f, 0})}},
                  9,
                  9,
                  false,
                  true,
                  0.09f,
                  0},
        SpeedCase{"ADragThatReachesTheCapHoldsIt",
                  {{T(Phase::Moved, {1, 0})}, {T(Phase::Moved, {2, 0})}},
                  10,
                  10,
                  false,
                  true,
                  0.2f,
                  0},
        SpeedCase{"ASlowerDragAfterTheCapChangesNothing",
                  {{T(Phase::Moved, {1.2f, 0})}, {T(Phase::Moved, {0.9f, 0})}},
                  12,
                  12,
                  false,
                  true,
                  0.09f,
                  0},
        SpeedCase{"ASlowerDragBelowTheCapLowersTheSpeed",
                  {{T(Phase::Moved, {0.9f, 0})}, {T(Phase::Moved, {0.8f, 0})}},
                  8,
                  8,
                  false,
                  true,
                  0.08f,
                  0},
        SpeedCase{"ALiftRunsDownAndStopsSteering",
                  {{T(Phase::Moved, {3, 0})}, {T(Phase::Ended)}},
                  0,
                  30,
                  true,
                  false,
                  0.3f,
                  0},
        SpeedCase{"ADragAndLiftInOneFrameIsBoth", {{T(Phase::Ended, {2, 0})}}, 0, 20, true, false, 0.2f, 0},
        SpeedCase{"ACancelledTouchOnlyDrags", {{T(Phase::Canceled, {2, 0})}}, 20, 20, false, true, 0.2f, 0},
        SpeedCase{"ARestHoldsTheLastDragSpeedAgainstARunDown",
                  {{T(Phase::Moved, {3, 0})},
                   {T(Phase::Ended)},
                   {T(Phase::Began, {}, 1)},
                   {T(Phase::Moved, {0.8f, 0}, 1)},
                   {T(Phase::Stationary, {}, 1)}},
                  8,
                  8,
                  true,
                  false,
                  0.08f,
                  0},
        SpeedCase{
            "ARestWithoutADragAfterALiftStopsTheRun",
            {{T(Phase::Moved, {3, 0})}, {T(Phase::Ended)}, {T(Phase::Began, {}, 1)}, {T(Phase::Stationary, {}, 1)}},
            0,
            0,
            true,
            false,
            0.3f,
            0},
        SpeedCase{"TwoFingersInListOrderTheLaterWins",
                  {{T(Phase::Moved, {0.9f, 0}, 0), T(Phase::Moved, {-0.8f, 3}, 1)}},
                  8,
                  8,
                  false,
                  true,
                  -0.08f,
                  0.3f}),
    [](const ::testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

struct LiftCase {
  float lineLength;
  bool releases;
};

class SwipeControlLiftTest : public SwipeControlTest, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(SwipeControlLiftTest, ALiftReleasesTheTrailOnlyWhenLongerThanOneMetre) {
  Load(false);
  Frame({T(Phase::Moved, {2, 0})});
  line->lineLength = GetParam().lineLength;  // the trail's measurement is switched off here
  Frame({T(Phase::Ended)});
  // Exactly 1 is not enough: the trail is kept with its length, while 1.01 releases it and resets
  // the length to 0.
  EXPECT_EQ(line->spent(), GetParam().releases);
  EXPECT_EQ(line->lineLength, GetParam().releases ? 0 : GetParam().lineLength);
  EXPECT_TRUE(run->decreaseSpeed);
  EXPECT_FALSE(steer->IsHorizontalMoving());
}

INSTANTIATE_TEST_SUITE_P(Lengths, SwipeControlLiftTest,
                         ::testing::Values(LiftCase{0, false}, LiftCase{1, false}, LiftCase{1.01f, true},
                                           LiftCase{6, true}));

// The trail is optional: a null lineController skips the release but not the slowing or the reset
// of the speed.
TEST_F(SwipeControlTest, WithoutALineControllerALiftStillSlowsTheRun) {
  Load(false);
  swipe->lineController = nullptr;
  Frame({T(Phase::Moved, {2, 0})});
  Frame({T(Phase::Ended)});
  EXPECT_TRUE(run->decreaseSpeed);
  EXPECT_EQ(swipe->Speed(), 0);
}

}  // namespace

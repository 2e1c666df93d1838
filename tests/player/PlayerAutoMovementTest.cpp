/*
 * Checks the forward run of a character frame by frame. The tests build a one-object scene in
 * which PlayerAutoMovement sits beside a PlayerController, set its fields through the scene text,
 * step the world and read back speed, movement and position. They cover the cap at speed 10, the
 * run-down that takes 0.1 off the speed per frame, and the blocked, not permitted and frozen
 * states, which differ in how much of that work they stop.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/World.h"
#include "player/PlayerAutoMovement.h"
#include "player/PlayerController.h"
#include "tests/support/Steps.h"

namespace {

class PlayerAutoMovementTest : public ::testing::Test {
 protected:
  // runFields is pasted right after the type value, so it must be empty or begin with a comma.
  void Load(const std::string& runFields, const std::string& rotation = "[0, 0, 0]") {
    const std::string scene = R"({"objects": [{"id": "p", "rotation": )" + rotation +
                              R"(, "components": [{"type": "PlayerController"}, {"type": "PlayerAutoMovement")" +
                              runFields + "}]}]}";
    auto r = world.LoadSceneJson(scene);
    ASSERT_TRUE(r.ok()) << r.error;
    runner = world.FindByFileId("p");
    run = runner->GetComponent<VornRunner::PlayerAutoMovement>();
  }
  vorn::World world;
  vorn::SceneObject* runner = nullptr;
  VornRunner::PlayerAutoMovement* run = nullptr;
};

TEST_F(PlayerAutoMovementTest, RunsAlongItsOwnForwardAxisAtTheCappedSpeed) {
  Load(R"(, "autoMoveSpeed": 30)", "[0, 90, 0]");
  world.Step(kPhysicsStep);
  EXPECT_FLOAT_EQ(run->autoMoveSpeed, 10);  // the stored speed is capped, not only the step
  // movement is the distance covered in one frame, speed times frame length, and it already uses
  // the capped speed.
  EXPECT_FLOAT_EQ(run->movement, 10 * kPhysicsStep);
  world.Step(kPhysicsStep);
  EXPECT_FLOAT_EQ(run->autoMoveSpeed, 10);
  // turned 90 degrees to the right, its forward is world +x
  EXPECT_NEAR(runner->position().x, 2 * 10 * kPhysicsStep, 1e-5);
  EXPECT_NEAR(runner->position().z, 0, 1e-5);
}

struct RunDown {
  float start;
  int frames;  // frames until the speed is 0 and the run-down has ended
};

class PlayerAutoMovementRunDownTest : public PlayerAutoMovementTest, public ::testing::WithParamInterface<RunDown> {};

TEST_P(PlayerAutoMovementRunDownTest, CountsFramesNotSeconds) {
  const RunDown c = GetParam();
  Load(R"(, "decreaseSpeed": true, "autoMoveSpeed": )" + std::to_string(c.start));
  // With frames at 1 this loop is skipped, and the single step below must already end the
  // run-down.
  for (int frame = 1; frame < c.frames; ++frame) {
    world.Step(frame % 2 ? kPhysicsStep : 3 * kPhysicsStep);  // the frame length does not matter
    ASSERT_TRUE(run->decreaseSpeed) << "frame " << frame;
    ASSERT_GT(run->autoMoveSpeed, 0) << "frame " << frame;
  }
  world.Step(kPhysicsStep);
  EXPECT_EQ(run->autoMoveSpeed, 0);
  EXPECT_FALSE(run->decreaseSpeed);
  // One more frame shows that the speed stays at 0 instead of going negative, and that movement
  // follows it to 0.
  world.Step(kPhysicsStep);
  EXPECT_EQ(run->autoMoveSpeed, 0);
  EXPECT_EQ(run->movement, 0);
}

// 0.2 goes to 0.1 and then to 0, while 0.15 would leave 0.05, and a rest below 0.1 is cut to 0 at
// once. From 10, exact tenths would take 100 frames; rounding in repeated float subtraction leaves
// slightly less than 0.1 after 99, so changing the arithmetic can shift this count.
INSTANTIATE_TEST_SUITE_P(Speeds, PlayerAutoMovementRunDownTest,
                         ::testing::Values(RunDown{0.2f, 2}, RunDown{0.15f, 1}, RunDown{0.05f, 1}, RunDown{5, 50},
                                           RunDown{10, 99}));

TEST_F(PlayerAutoMovementTest, RunDownFromPointTwoHoldsPointOneForAFrame) {
  Load(R"(, "decreaseSpeed": true, "autoMoveSpeed": 0.2)");
  world.Step(kPhysicsStep);
  // Compared exactly, so the expected value is computed in float as well.
  EXPECT_EQ(run->autoMoveSpeed, 0.2f - 0.1f);
  EXPECT_TRUE(run->decreaseSpeed);
}

TEST_F(PlayerAutoMovementTest, ABlockedWayStopsTheRunButNotTheRunDown) {
  // movement starts at 0.25 so that an untouched value can be told from 0 and from a freshly
  // computed distance.
  Load(R"(, "isCollidingForward": true, "decreaseSpeed": true, "autoMoveSpeed": 5, "movement": 0.25)");
  for (int i = 0; i < 10; ++i) world.Step(kPhysicsStep);
  EXPECT_EQ(runner->position(), vorn::Vec3{});
  EXPECT_FLOAT_EQ(run->movement, 0.25f);  // keeps its last value
  // Ten frames at 0.1 take the speed from 5 to 4; the tolerance covers float rounding.
  EXPECT_NEAR(run->autoMoveSpeed, 4, 1e-5);
}

TEST_F(PlayerAutoMovementTest, NotPermittedNeitherRunsNorRunsDown) {
  Load(R"(, "abilityPermitted": false, "decreaseSpeed": true, "autoMoveSpeed": 30)");
  for (int i = 0; i < 5; ++i) world.Step(kPhysicsStep);
  EXPECT_EQ(runner->position(), vorn::Vec3{});
  // Still 30, so the cap to 10 is skipped too, not just the movement.
  EXPECT_EQ(run->autoMoveSpeed, 30);
  EXPECT_TRUE(run->decreaseSpeed);
}

TEST_F(PlayerAutoMovementTest, AFrozenControllerPausesTheRunDownWhereItIs) {
  Load(R"(, "decreaseSpeed": true, "autoMoveSpeed": 5)");
  // One free frame first, so that the freeze catches a run-down already under way and a runner
  // that has moved.
  world.Step(kPhysicsStep);
  const float speed = run->autoMoveSpeed;
  const vorn::Vec3 at = runner->position();
  runner->GetComponent<VornRunner::PlayerController>()->FreezeController();
  for (int i = 0; i < 5; ++i) world.Step(kPhysicsStep);
  EXPECT_EQ(run->autoMoveSpeed, speed);
  EXPECT_EQ(runner->position(), at);
}

}  // namespace

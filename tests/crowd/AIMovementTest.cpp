/*
 * Checks how a runner turns and moves towards a spot while its seek flag is set. The fixture
 * builds two bare objects and a seeker, and the tests then set speeds and the flag by hand and
 * advance the world in fixed steps. The seeker clears the flag itself on arrival, so the tests
 * read it as the sign that the seek has ended.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "crowd/AIMovement.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "tests/support/Steps.h"

namespace {

using vorn::Vec3;
using VornRunner::AIMovement;

class AIMovementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    spot = &world.CreateObject("Spot");
    runner = &world.CreateObject("Runner");
    ai = runner->AddComponent<AIMovement>();
    ai->enablerLocation = spot;
    world.Step(kPhysicsStep);
  }
  vorn::World world;
  vorn::SceneObject* spot = nullptr;
  vorn::SceneObject* runner = nullptr;
  AIMovement* ai = nullptr;
};

TEST_F(AIMovementTest, TurnsAtMostItsRateAFrame) {
  struct Case {
    Vec3 spot;
    float radiansPerSecond;
    float expectedTurn;  // radians after one frame
  } cases[] = {
      {{10, 0, 0}, 1, 0.02f},              // a right angle at 1 rad/s: 0.02 rad
      {{0, 0, -10}, 5, 0.1f},              // straight behind
      {{1, 0, 10}, 360, std::atan(0.1f)},  // within the limit: exactly toward the spot
      {{1, 7, 10}, 360, std::atan(0.1f)},  // height does not count for the heading
  };
  for (const Case& c : cases) {
    runner->SetPosition({0, 0, 0});
    runner->SetRotation(vorn::Quat::Identity());
    spot->SetPosition(c.spot);
    ai->aiRotationSpeed = c.radiansPerSecond;
    // Zero speed keeps the runner at the origin, so the expected angles stay exact.
    ai->autoMoveSpeed = 0;
    ai->movingToEnabler = true;
    world.Step(kPhysicsStep);
    const Vec3 f = runner->forward();
    // Identity faces +z, so f.z is the cosine of the turn. Rounding can push it just past 1, where
    // acos would return NaN, hence the clamp.
    EXPECT_NEAR(std::acos(vorn::Clamp(f.z, -1, 1)), c.expectedTurn, 1e-4) << c.spot.x << "," << c.spot.z;
    EXPECT_NEAR(f.y, 0, 1e-5);
    EXPECT_NEAR(runner->up().y, 1, 1e-4) << "stays upright";
  }
}

TEST_F(AIMovementTest, RunsToTheSpotAndStopsSeekingWithinATenthOfAMetre) {
  spot->SetPosition({0, 0, 3});
  ai->autoMoveSpeed = 2;  // 0.04 m a frame
  ai->movingToEnabler = true;
  int frames = 0;
  // 3 m at 0.04 m a frame takes about 73 frames; the cap ends the loop if the flag never clears.
  while (ai->movingToEnabler && frames < 200) {
    world.Step(kPhysicsStep);
    ++frames;
  }
  EXPECT_FALSE(ai->movingToEnabler);
  EXPECT_LT(Vec3::Distance(runner->position(), spot->position()), 0.1f);
  // The frame before was still at least 0.1 m away and one step covers 0.04 m, which leaves at
  // least 0.06 m.
  EXPECT_GE(Vec3::Distance(runner->position(), spot->position()), 0.06f) << "stops on the first frame inside";
  const Vec3 stopped = runner->position();
  world.Step(kPhysicsStep);
  EXPECT_EQ(runner->position(), stopped) << "idle: no more movement";
}

// The height gap alone keeps the distance at 1 m or more, so the tenth of a metre is out of reach.
TEST_F(AIMovementTest, ASpotAtAnotherHeightIsNeverReached) {
  spot->SetPosition({0, 1, 3});
  ai->autoMoveSpeed = 2;
  ai->movingToEnabler = true;
  for (int i = 0; i < 500; ++i) world.Step(kPhysicsStep);
  EXPECT_TRUE(ai->movingToEnabler);
  EXPECT_LT(Vec3::Distance(runner->position(), {0, 0, 3}), 0.5f) << "it circles around under the spot";
}

TEST_F(AIMovementTest, IdleWithoutASeekAndFrozenWithoutTime) {
  spot->SetPosition({0, 0, 3});
  ai->autoMoveSpeed = 2;
  world.Step(kPhysicsStep);
  EXPECT_EQ(runner->position(), (Vec3{0, 0, 0}));
  ai->movingToEnabler = true;
  vorn::Time::SetTimeScale(0);
  world.Step(kPhysicsStep);
  EXPECT_EQ(runner->position(), (Vec3{0, 0, 0}));
}

}  // namespace

/*
 * Checks how a follower closes in on its place, the anchor's position plus its own offset, under a
 * smoothing time that wears down to zero. SetUp runs the first tick, which draws a random
 * smoothing time; the tests then replace it through SetDampTime, so that order matters. While the
 * time is above zero the follower trails, and at zero it lands on its place within one step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "crowd/Follower.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "tests/support/Steps.h"

namespace {

using vorn::Vec3;
using VornRunner::Follower;

class FollowerTest : public ::testing::Test {
 protected:
  // The place is (0, 0, 10) + (1, 0, -2) = (1, 0, 8), so the follower starts about 8.2 away from
  // it.
  void SetUp() override {
    auto r = world.LoadSceneJson(R"({"objects": [
      {"id": "anchor", "name": "Anchor", "position": [0, 0, 10], "components": [{"type": "FollowTarget"}]},
      {"id": "f", "name": "Follower", "position": [3, 0, 0], "components": [
        {"type": "Follower", "offset": [1, 0, -2], "following": true, "target": {"ref": "anchor"}}]}
    ]})");
    ASSERT_TRUE(r.ok()) << r.error;
    anchor = world.FindByFileId("anchor");
    follower = world.FindByFileId("f")->GetComponent<Follower>();
    world.Step(kPhysicsStep);  // first tick draws the smoothing time; this frame already follows
  }
  Vec3 Place() const { return anchor->position() + follower->offset; }
  // The smallest smoothing time (0.0001 s) leaves about 3e-5 of the distance after one 0.02 s step.
  void ExpectOnPlace(const char* what) const {
    // The longest distance closed under this check is about 34, from (20, 0, -20) to (1, 0, 8);
    // 3e-5 of that is about 0.001, inside the bound.
    EXPECT_LT(Vec3::Distance(follower->object().position(), Place()), 2e-3f) << what;
  }
  vorn::World world;
  vorn::SceneObject* anchor = nullptr;
  Follower* follower = nullptr;
};

TEST(FollowerStartTest, SmoothingTimeStartsBetweenZeroAndHalfASecond) {
  vorn::World w;
  for (int i = 0; i < 50; ++i) w.CreateObject("F").AddComponent<Follower>();
  w.Step(kPhysicsStep);
  // The starting values lie outside the expected range on the far sides, so the first follower
  // replaces both.
  float lo = 1, hi = 0;
  for (Follower* f : w.FindObjectsOfType<Follower>()) {
    lo = std::min(lo, f->currentDampTime());
    hi = std::max(hi, f->currentDampTime());
  }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 0.5f);
  EXPECT_LT(lo, hi) << "drawn per follower";
}

// The time falls by 0.01 a step: 28 steps bring 0.3 to 0.02 and the 29th sets it to 0. Rounding
// can shift that by one step, hence the tolerance on the count.
TEST_F(FollowerTest, SmoothingTimeShrinksEachFollowingFrame) {
  follower->SetDampTime(0.3f);
  std::vector<float> seen;
  for (int i = 0; i < 30 && follower->currentDampTime() > 0; ++i) {
    world.Step(kPhysicsStep);
    seen.push_back(follower->currentDampTime());
  }
  EXPECT_NEAR(seen[0], 0.29f, 1e-5);
  EXPECT_NEAR(seen[1], 0.28f, 1e-5);
  EXPECT_EQ(seen.back(), 0.0f);
  // it drops to 0 in the frame where it is at most 0.02 before the step
  EXPECT_GT(seen[seen.size() - 2], 0.0f);
  EXPECT_LE(seen[seen.size() - 2], 0.02f + 1e-5f);
  EXPECT_NEAR(static_cast<float>(seen.size()), 29, 1);
}

TEST_F(FollowerTest, TrailingFollowerClosesUpThenLocksOnItsPlace) {
  follower->SetDampTime(0.3f);
  world.Step(kPhysicsStep);
  const Vec3 p = follower->object().position();
  EXPECT_NE(p, Place()) << "trailing";
  EXPECT_LT(Vec3::Distance(p, Place()), Vec3::Distance({3, 0, 0}, Place()));
  // Forty steps outlast the 29 or so that use up the smoothing time, which leaves enough locked
  // frames for the exact comparison.
  for (int i = 0; i < 40; ++i) world.Step(kPhysicsStep);
  EXPECT_EQ(follower->currentDampTime(), 0.0f);
  EXPECT_EQ(follower->object().position(), Place());
  anchor->SetPosition({-5, 0, 40});  // a jump, as at a checkpoint restart
  world.Step(kPhysicsStep);
  ExpectOnPlace("a locked follower lands in the same frame");
}

TEST_F(FollowerTest, ZeroSmoothingTimeLandsOnThePlaceInOneFrame) {
  follower->SetDampTime(0);
  follower->object().SetPosition({20, 0, -20});
  world.Step(kPhysicsStep);
  ExpectOnPlace("zero smoothing time");
}

TEST_F(FollowerTest, NothingMovesWithoutTimeOrWhileNotFollowing) {
  follower->SetDampTime(0.3f);
  world.Step(kPhysicsStep);
  const Vec3 p = follower->object().position();
  const Vec3 v = follower->currentVelocity();
  vorn::Time::SetTimeScale(0);
  world.Step(kPhysicsStep);
  EXPECT_EQ(follower->object().position(), p);
  EXPECT_EQ(follower->currentVelocity(), v);
  // The scale is set through a static call, not on this world, so it is put back before other
  // tests run; the next part also needs time to pass, so that only the flag can hold the follower
  // still.
  vorn::Time::SetTimeScale(1);

  follower->following = false;
  const float damp = follower->currentDampTime();
  for (int i = 0; i < 5; ++i) world.Step(kPhysicsStep);
  EXPECT_EQ(follower->object().position(), p);
  EXPECT_EQ(follower->currentDampTime(), damp);
}

}  // namespace

// The lane planner on its own: a track described by numbers, no world behind it.
#include "autoplay/LanePlanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vorn {
namespace {

struct Case {
  const char* name;
  float x;  // the runner's lateral position, at z = 0, running at 10 m/s with 4 m/s sideways
  std::vector<TrackArea> obstacles;
  std::vector<Vec3> clonePickups, shieldPickups, enemies;
  float wantLo, wantHi;  // the lane chosen lies in [wantLo, wantHi]
  bool blockedSoon;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class LanePlannerTest : public ::testing::TestWithParam<Case> {};

TEST_P(LanePlannerTest, ChoosesTheLane) {
  const Case& c = GetParam();
  LaneQuery q;
  q.x = c.x;
  q.z = 0;
  q.forwardSpeed = 10;
  q.sideSpeed = 4;
  q.obstacles = c.obstacles;
  q.clonePickups = c.clonePickups;
  q.shieldPickups = c.shieldPickups;
  q.enemyClones = c.enemies;
  const LanePlan plan = PlanLane(q);
  EXPECT_GE(plan.lane, c.wantLo);
  EXPECT_LE(plan.lane, c.wantHi);
  EXPECT_EQ(plan.blockedSoon, c.blockedSoon);
  const LanePlan again = PlanLane(q);
  EXPECT_EQ(again.lane, plan.lane) << "the same track gives the same plan";
}

// A box across the middle of the track, 0.6 s of running ahead: too near to wait.
const TrackArea kMiddleBlock{-1.5f, 1.5f, 6, 7};
// The same 1.5 s ahead: the runner keeps its lane a while and turns away later.
const TrackArea kLaterBlock{-1.5f, 1.5f, 15, 16};

INSTANTIATE_TEST_SUITE_P(
    Tracks, LanePlannerTest,
    ::testing::Values(
        Case{"an empty track: a little right of the middle", 0.5f, {}, {}, {}, {}, 0.25f, 0.5f, false},
        Case{"a clone pick-up in reach", 0, {}, {{2, 0, 20}}, {}, {}, 1.75f, 2.25f, false},
        Case{"a pick-up too far to the side to reach in time", 0, {}, {{3.7f, 0, 1}}, {}, {}, 0.25f, 0.5f, false},
        Case{"a pick-up behind", 0, {}, {{2, 0, -3}}, {}, {}, 0.25f, 0.5f, false},
        Case{"a nearer shield counts as farther than a clone pick-up",
             0,
             {},
             {{-2, 0, 20}},
             {{2, 0, 10}},
             {},
             -2.25f,
             -1.75f,
             false},
        Case{"enemy clones ahead draw the runner to their side",
             0,
             {},
             {},
             {},
             {{-2, 0, 20}, {-2.4f, 0, 30}},
             -2,
             -1.5f,
             false},
        Case{"enemy clones right beside the runner do not", 0.5f, {}, {}, {}, {{-2, 0, 2}}, 0.25f, 0.5f, false},
        Case{"an obstacle just ahead is passed on the home side", 0, {kMiddleBlock}, {}, {}, {}, 1.5f, 4, false},
        Case{"an obstacle farther ahead leaves the lane for now", 0.5f, {kLaterBlock}, {}, {}, {}, 0.25f, 0.5f, false},
        Case{"an obstacle just ahead is passed on the side of the pick-up",
             0,
             {kMiddleBlock},
             {{-3, 0, 25}},
             {},
             {},
             -4,
             -1.5f,
             false},
        Case{"an obstacle across the whole track ahead", 0, {{-5, 5, 8, 9}}, {}, {}, {}, -4, 4, true},
        Case{"an obstacle across the whole track far ahead", 0, {{-5, 5, 60, 61}}, {}, {}, {}, 0.25f, 0.5f, false}));

}  // namespace
}  // namespace vorn

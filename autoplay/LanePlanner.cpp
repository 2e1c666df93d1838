#include "autoplay/LanePlanner.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vorn {

namespace {

// How far ahead (seconds of running) the planner looks for obstacles, and its planning step.
constexpr float kHorizon = 2.2f;
constexpr float kPlanStep = 0.1f;
// Without a pick-up to pass, the first leg of a plan lasts this long.
constexpr float kFirstLeg = 0.5f;
// Lanes tried for the way on after the first leg.
constexpr float kEscapeStep = 0.5f;
// A knock-down this close (seconds) counts as blocked soon.
constexpr float kReleaseWarning = 1.0f;
// Lateral positions considered, across a track about 9 m wide.
constexpr float kLaneMin = -3.75f;
constexpr float kLaneMax = 3.75f;
constexpr float kLaneStep = 0.25f;
// The runner's half width and half depth with a safety margin, metres.
constexpr float kClearX = 0.6f;
constexpr float kClearZ = 0.5f;
// An obstacle wider than this spans the track: no steering passes it.
constexpr float kSpanningWidth = 8.5f;
// Where to run when no pick-up is in reach: a little right of the middle, because the second
// row of a release stands up to a metre left of the trail.
constexpr float kHomeLane = 0.4f;
// Enemy clones this far ahead of the runner draw it to their side of the track, and no farther
// to the side than this.
constexpr float kDefendFrom = 5.0f;
constexpr float kDefendTo = 80.0f;
constexpr float kDefendWidth = 2.5f;
// Pick-ups farther ahead than this are not chased yet.
constexpr float kPickupLookAhead = 70.0f;
// A shield pick-up counts as this many metres farther away than a clone pick-up.
constexpr float kShieldPenalty = 15.0f;
// Obstacles within the horizon the planner weighs at most.
constexpr int kMaxAreas = 48;

// Where to pass: a lateral position and the seconds until it is reached (-1: no pick-up, just
// a lane to keep).
struct Goal {
  float x;
  float seconds;
};

// In front of the enemy clones that come down the track, so that the next release meets them.
float HomeLane(const LaneQuery& q) {
  float sum = 0;
  int n = 0;
  for (const Vec3& p : q.enemyClones) {
    if (p.z < q.z + kDefendFrom || p.z > q.z + kDefendTo) continue;
    sum += p.x;
    ++n;
  }
  return n > 0 ? std::clamp(sum / static_cast<float>(n) + kHomeLane, -kDefendWidth, kDefendWidth) : kHomeLane;
}

Goal ChooseGoal(const LaneQuery& q) {
  Goal goal{HomeLane(q), -1};
  float bestDistance = 1e9f;
  auto consider = [&](const Vec3& p, float penalty) {
    const float dz = p.z - q.z;
    if (dz < 0.5f || dz > kPickupLookAhead) return;
    // Only what the runner can still reach sideways before it gets there.
    const float reach = q.sideSpeed * (dz / q.forwardSpeed) * 0.85f + 0.7f;
    if (std::fabs(p.x - q.x) > reach) return;
    if (dz + penalty < bestDistance) {
      bestDistance = dz + penalty;
      goal = {p.x, dz / q.forwardSpeed};
    }
  };
  for (const Vec3& p : q.clonePickups) consider(p, 0);
  for (const Vec3& p : q.shieldPickups) consider(p, kShieldPenalty);
  return goal;
}

// The obstacles within the horizon that steering can pass; `spanningSoon` when one that spans
// the track is about to be met.
int CollectAreas(const LaneQuery& q, std::array<TrackArea, kMaxAreas>& areas, bool& spanningSoon) {
  int count = 0;
  const float reachZ = q.z + q.forwardSpeed * kHorizon + kClearZ;
  spanningSoon = false;
  for (const TrackArea& a : q.obstacles) {
    if (a.hiZ < q.z - kClearZ || a.loZ > reachZ) continue;
    if (a.hiX - a.loX >= kSpanningWidth) {
      if (a.loZ - q.z < q.forwardSpeed * kReleaseWarning + 1.0f) spanningSoon = true;
      continue;
    }
    if (count < kMaxAreas) areas[count++] = a;
  }
  return count;
}

// Runs the steering toward `lane` from time `from` to `to`; returns the time of the first
// knock-down, or -1. `x` ends where the runner would be.
float FirstHit(std::span<const TrackArea> areas, float& x, const LaneQuery& q, float lane, float from, float to) {
  for (float t = from + kPlanStep; t <= to + 1e-4f; t += kPlanStep) {
    x += std::clamp((lane - x) * kLaneSteerGain, -q.sideSpeed, q.sideSpeed) * kPlanStep;
    const float zs = q.z + q.forwardSpeed * t;
    for (const TrackArea& a : areas)
      if (zs + kClearZ > a.loZ && zs - kClearZ < a.hiZ && x + kClearX > a.loX && x - kClearX < a.hiX) return t;
  }
  return -1;
}

}  // namespace

LanePlan PlanLane(const LaneQuery& q) {
  const Goal goal = ChooseGoal(q);
  std::array<TrackArea, kMaxAreas> buffer;
  bool spanningSoon = false;
  const std::span<const TrackArea> areas(buffer.data(),
                                         static_cast<std::size_t>(CollectAreas(q, buffer, spanningSoon)));
  // A plan is a lane to hold until the goal is passed (or a short while without one), then any
  // lane to get clear of what follows. Its cost: a knock-down (the sooner the worse), then how
  // far from the goal it passes.
  const float first = goal.seconds > 0 ? std::clamp(goal.seconds, kPlanStep, kHorizon) : kFirstLeg;
  float bestLane = q.x;
  float bestCost = 1e30f;
  float bestHit = -1;
  for (float lane = kLaneMin; lane <= kLaneMax + 1e-3f; lane += kLaneStep) {
    float xs = q.x;
    float hit = FirstHit(areas, xs, q, lane, 0, first);
    const float passed = xs;
    if (hit < 0) {
      // The best way on from there.
      float latest = 0;
      bool clear = false;
      for (float escape = kLaneMin; escape <= kLaneMax + 1e-3f && !clear; escape += kEscapeStep) {
        float xe = passed;
        const float h = FirstHit(areas, xe, q, escape, first, kHorizon);
        clear = h < 0;
        latest = std::max(latest, h);
      }
      hit = clear ? -1 : latest;
    }
    float cost = goal.seconds > 0 ? std::fabs(passed - goal.x) * 3.0f : std::fabs(lane - goal.x);
    cost += std::fabs(lane - q.x) * 0.2f;
    if (hit >= 0) cost += 1000.0f + (kHorizon - hit) * 500.0f;
    if (cost < bestCost) {
      bestCost = cost;
      bestLane = lane;
      bestHit = hit;
    }
  }
  return {bestLane, spanningSoon || (bestHit >= 0 && bestHit < kReleaseWarning)};
}

}  // namespace vorn

#pragma once
#include <span>

#include "engine/math/Vec3.h"

namespace vorn {

/// An obstacle's box in the ground plane: x and z from lo to hi, metres (world space).
struct TrackArea {
  float loX, hiX, loZ, hiZ;
};

/// What the lane planner knows of the track ahead: where the runner is and how fast it goes,
/// the obstacles, the pick-ups it may take and the enemy clones coming down the track. Every
/// position is in world space (metres), z the running direction.
struct LaneQuery {
  float x = 0;
  float z = 0;
  /// Metres a second forward, and the fastest sideways speed the steering reaches.
  float forwardSpeed = 1;
  float sideSpeed = 1;
  /// Every obstacle that can knock the runner down, in any order.
  std::span<const TrackArea> obstacles;
  /// The clone and shield pick-ups still on the track.
  std::span<const Vec3> clonePickups;
  std::span<const Vec3> shieldPickups;
  /// The enemy clones in play.
  std::span<const Vec3> enemyClones;
};

/// Lateral gain of the steering the planner assumes, and that the bot's finger applies:
/// metres a second per metre off the chosen lane.
inline constexpr float kLaneSteerGain = 4.0f;

/// Where the runner should head.
struct LanePlan {
  /// The lateral position (x, metres) to steer to now.
  float lane = 0;
  /// A knock-down is near whatever the runner does (an obstacle spanning the track, or the best
  /// lane still hits one within a second): time to release the trail's clones.
  bool blockedSoon = false;
};

/// Chooses the lane: toward the nearest pick-up the runner can still reach sideways (shields
/// count as farther), else in front of the enemy clones to come, while keeping clear of the
/// obstacles over the next seconds of running. A pure function: the same query gives the same
/// plan, with no world behind it.
LanePlan PlanLane(const LaneQuery& query);

}  // namespace vorn

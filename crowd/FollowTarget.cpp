/*
 * Generates formation slots as a small state machine: followOffset holds the slot to use, and an
 * add operation replaces it with the following one. The three shapes share followOffset and parts
 * of the row, ring and counter state, so a group should keep to one shape and call Reset before
 * the next.
 */
#include "crowd/FollowTarget.h"

#include <cmath>

#include "engine/scene/Reflect.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(FollowTarget, "")
void FollowTarget::Reflect(vorn::TypeBuilder<FollowTarget>& type) {
  type.Field("startX", &FollowTarget::startX)
      .Field("startZ", &FollowTarget::startZ)
      .Field("increase", &FollowTarget::increase)
      .Field("addLeft", &FollowTarget::addLeft)
      .Field("symetric", &FollowTarget::symetric)
      .Field("releft", &FollowTarget::releft)
      .Field("followOffset", &FollowTarget::followOffset)
      .Field("counter", &FollowTarget::counter)
      .Field("followersOnSingleLine", &FollowTarget::followersOnSingleLine)
      .Field("angle", &FollowTarget::angle)
      .Field("radius", &FollowTarget::radius)
      .Field("followersOnSingleCircle", &FollowTarget::followersOnSingleCircle)
      .Field("startingRadius", &FollowTarget::startingRadius);
  type.Method("AddNewFollowerArrowShape", &FollowTarget::AddNewFollowerArrowShape)
      .Method("AddNewFollower", &FollowTarget::AddNewFollower)
      .Method("AddNewFollowerCircular", &FollowTarget::AddNewFollowerCircular)
      .Method("Reset", &FollowTarget::Reset);
}

void FollowTarget::OnFirstTick() {
  followOffset = {startX, 0, startZ};
  followersOnSingleLine = 1 - 2 * startX;
  // Recorded before any ring grows, because Reset restores radius from it and each new ring widens
  // by half of it.
  startingRadius = radius;
  // Six slots per unit of radius: radius 1 gives 6 slots and a first angle of -60 degrees.
  followersOnSingleCircle = std::fabs(6 * radius);
  angle = -360 / followersOnSingleCircle;
}

void FollowTarget::AddNewFollowerArrowShape() {
  // Each row goes left, right, centre. From the reset state with increase 0.1, the slots are (-1,
  // 0, -1), (1, 0, -1), (0, 0, -1), then (-1.1, 0, -1.1); the centre step prepares the next row.
  if (releft) {
    followOffset = {startX, 0, startZ};
    releft = false;
    addLeft = true;
  } else if (addLeft) {
    followOffset = {-startX, 0, startZ};
    addLeft = false;
  } else {
    followOffset = {0, 0, startZ};
    releft = true;
    const float a = std::fabs(startX) + increase;
    startX = -a;
    startZ = -(increase + std::fabs(startZ));
    followersOnSingleLine = 2 * a + 1;
  }
}

void FollowTarget::AddNewFollower() {
  if (counter < followersOnSingleLine) {
    followOffset = {followOffset.x + increase, 0, startZ};
    counter += 1;
  } else {
    // The first row starts with counter at 1, its first slot already counted; later rows start at
    // 0, so their limit is one lower. With increase 1, x runs -1, 0, 1 and then -2 to 2.
    const float a = std::fabs(startX) + increase;
    startZ = -(increase + std::fabs(startZ));
    followersOnSingleLine = 2 * a;
    startX = -a;
    followOffset = {-a, 0, startZ};
    counter = 0;
  }
}

void FollowTarget::AddNewFollowerCircular() {
  if (counter < followersOnSingleCircle) {
    const float theta = angle * 0.017453292f;
    followOffset = {std::cos(theta) * radius, 0, std::sin(theta) * radius};
    counter += 1;
    angle -= 360 / followersOnSingleCircle;
  } else {
    // From a starting radius of 1, the next ring has radius 1.5, a limit of 9 and steps of 40
    // degrees.
    radius += 0.5f * startingRadius;
    followOffset = {radius, 0, 0};
    counter = 0;
    followersOnSingleCircle = 6 * radius;
    angle = -360 / followersOnSingleCircle;
  }
}

void FollowTarget::Reset() {
  // Rows return to these fixed values, not to a startX or startZ set in the scene; increase is
  // left as it is.
  startX = -1;
  startZ = -1;
  addLeft = true;
  symetric = false;
  releft = false;
  counter = 1;
  followOffset = {-1, 0, -1};
  followersOnSingleLine = 1 - 2 * startX;
  radius = startingRadius;
  followersOnSingleCircle = std::fabs(6 * radius);
  angle = -360 / followersOnSingleCircle;
}

}  // namespace VornRunner

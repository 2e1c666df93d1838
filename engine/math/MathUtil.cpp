/*
 * Eases scalars, vectors and angles toward a target with a damped spring. Each step derives shared
 * coefficients once, advances the axes with them, then lands on the target and zeroes the velocity
 * if it went past. The caller's velocity is the only state carried between calls.
 */
#include "engine/math/MathUtil.h"

#include <algorithm>

namespace vorn {

namespace {

// One axis of the damped spring. Writes the unclamped result; the caller decides on overshoot.
struct DampStep {
  float omega;
  float k;
};

DampStep MakeDampStep(float smoothTime, float deltaTime) {
  // The floor keeps omega finite when smoothTime is zero or negative.
  const float t = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / t;
  const float x = omega * deltaTime;
  // Approximates exp(-x): x = 1 gives 1 / 2.715, about 0.368.
  const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  return {omega, k};
}

float DampAxis(const DampStep& st, float current, float target, float& velocity, float deltaTime) {
  const float d = current - target;
  // Uses the incoming velocity, so it must run before the next line overwrites it.
  const float s = (velocity + st.omega * d) * deltaTime;
  velocity = (velocity - st.omega * s) * st.k;
  return target + (d + s) * st.k;
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  const DampStep st = MakeDampStep(smoothTime, deltaTime);
  float r = DampAxis(st, current, target, velocity, deltaTime);
  if ((target - current > 0.0f) == (r > target)) {
    r = target;
    velocity = 0.0f;
  }
  return r;
}

Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime) {
  const DampStep st = MakeDampStep(smoothTime, deltaTime);
  Vec2 r{DampAxis(st, current.x, target.x, velocity.x, deltaTime),
         DampAxis(st, current.y, target.y, velocity.y, deltaTime)};
  // Positive only when r lies beyond the target along the approach direction; sideways drift alone
  // doesn't trigger the snap.
  if (Dot(target - current, r - target) > 0.0f) {
    r = target;
    velocity = Vec2::Zero();
  }
  return r;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime) {
  const DampStep st = MakeDampStep(smoothTime, deltaTime);
  Vec3 r{DampAxis(st, current.x, target.x, velocity.x, deltaTime),
         DampAxis(st, current.y, target.y, velocity.y, deltaTime),
         DampAxis(st, current.z, target.z, velocity.z, deltaTime)};
  if (Dot(target - current, r - target) > 0.0f) {
    r = target;
    velocity = Vec3::Zero();
  }
  return r;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // The result isn't wrapped: 350 toward 10 heads for 370.
  return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, deltaTime);
}

}  // namespace vorn

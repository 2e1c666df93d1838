#pragma once

#include <cmath>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace vorn {

inline constexpr float kPi = 3.14159265358979323846f;
/// Multiply degrees by this to get radians.
inline constexpr float kDeg2Rad = kPi / 180.0f;
/// Multiply radians by this to get degrees.
inline constexpr float kRad2Deg = 180.0f / kPi;

constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

/// a + (b - a) * t with t clamped to 0..1.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
/// a + (b - a) * t, t not clamped.
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Where v lies between a (0) and b (1), clamped to 0..1; 0 when a == b.
constexpr float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }

/// Wraps a into 0..length (length > 0); works for negative a, e.g. Repeat(-1, 3) == 2.
inline float Repeat(float a, float length) { return Clamp(a - std::floor(a / length) * length, 0.0f, length); }
/// Bounces a back and forth between 0 and length: 0 -> length -> 0 over every 2*length.
inline float PingPong(float a, float length) { return length - std::fabs(Repeat(a, length * 2.0f) - length); }
/// Shortest signed turn in degrees (-180..180] taking angle current to angle target.
inline float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

/// Steps current toward target by at most maxDelta; never overshoots.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

/// +1 for v >= 0, -1 otherwise.
constexpr float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

/// True when a and b differ by no more than a millionth of the larger magnitude (with a floor of
/// 1e-6 so values near zero compare sensibly).
inline bool Approximately(float a, float b) {
  const float scale = std::fmax(std::fabs(a), std::fabs(b));
  return std::fabs(b - a) <= std::fmax(1e-6f * scale, 1e-6f);
}

/// Critically damped spring toward target. velocity (units/s) is carried between calls;
/// smoothTime (s) is roughly the time to reach the target; deltaTime in s. Never overshoots:
/// once the step would pass the target it lands on it and velocity becomes 0.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
/// Per-component SmoothDamp; overshoot is judged along the direction to the target.
Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime);
/// Per-component SmoothDamp; overshoot is judged along the direction to the target.
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime);
/// SmoothDamp for angles in degrees: takes the short way round (target is treated as
/// current + DeltaAngle(current, target)). velocity is in degrees/s.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace vorn

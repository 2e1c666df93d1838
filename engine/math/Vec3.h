#pragma once

#include <algorithm>
#include <cassert>
#include <cmath>

namespace vorn {

/// 3D vector of floats. World space is left-handed: x right, y up, z forward; units are metres
/// unless a function says otherwise.
struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  /// +y.
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  /// -y.
  static constexpr Vec3 Down() { return {0, -1, 0}; }
  /// +x.
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  /// -x.
  static constexpr Vec3 Left() { return {-1, 0, 0}; }
  /// +z, the direction the runners head in.
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  /// -z.
  static constexpr Vec3 Back() { return {0, 0, -1}; }

  /// Component by index: 0 = x, 1 = y, 2 = z.
  constexpr float operator[](int i) const {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
  }
  /// Component by index: 0 = x, 1 = y, 2 = z.
  constexpr float& operator[](int i) {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
  }

  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr Vec3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }

  /// Squared length; cheaper than Length() for comparisons.
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  float Length() const { return std::sqrt(SqrLength()); }
  /// Unit vector in the same direction; zero when the length is <= 0.00001.
  Vec3 Normalized() const {
    const float len = Length();
    if (len <= 0.00001f) return Zero();
    return {x / len, y / len, z / len};
  }

  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  /// Usual cross product; in this left-handed world Cross(Right, Up) == Forward.
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  /// Component-wise product.
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vec3 Min(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
  static constexpr Vec3 Max(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
  static float Length(Vec3 v) { return v.Length(); }
  static float Distance(Vec3 a, Vec3 b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}.Length(); }
  /// Linear blend from a (t=0) to b (t=1) without clamping t.
  static constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  /// Linear blend with t clamped to 0..1.
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }
  /// v unchanged if |v| <= maxLength, else v scaled to length maxLength (maxLength >= 0).
  static Vec3 ClampMagnitude(Vec3 v, float maxLength) {
    const float sqr = v.SqrLength();
    if (sqr <= maxLength * maxLength) return v;
    const float s = maxLength / std::sqrt(sqr);
    return {v.x * s, v.y * s, v.z * s};
  }
  /// Steps from current toward target by at most maxDelta (same units as the points); never
  /// overshoots.
  static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    const Vec3 d{target.x - current.x, target.y - current.y, target.z - current.z};
    const float sqr = d.SqrLength();
    if (sqr == 0.0f || (maxDelta >= 0.0f && sqr <= maxDelta * maxDelta)) return target;
    const float s = maxDelta / std::sqrt(sqr);
    return {current.x + d.x * s, current.y + d.y * s, current.z + d.z * s};
  }
  /// Projection of v onto the line along onNormal (need not be unit); zero if onNormal is ~zero.
  static constexpr Vec3 Project(Vec3 v, Vec3 onNormal) {
    const float sqr = Dot(onNormal, onNormal);
    if (sqr < 1e-15f) return Zero();
    const float s = Dot(v, onNormal) / sqr;
    return {onNormal.x * s, onNormal.y * s, onNormal.z * s};
  }
  /// Unsigned angle between the directions in degrees (0..180); 0 if either is zero.
  static float Angle(Vec3 a, Vec3 b) {
    const float c = Cross(a, b).Length();
    const float d = Dot(a, b);
    return std::atan2(c, d) * 57.29577951308232f;
  }
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator-(Vec3 v) { return {-v.x, -v.y, -v.z}; }
constexpr Vec3 operator+(Vec3 v) { return v; }
constexpr Vec3 operator*(Vec3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vec3 operator*(float s, Vec3 v) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vec3 operator/(Vec3 v, float s) { return {v.x / s, v.y / s, v.z / s}; }
/// Exact component-wise equality (use a tolerance when comparing computed values).
constexpr bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
constexpr bool operator!=(Vec3 a, Vec3 b) { return !(a == b); }

// Free-function forms of the static helpers, so both Vec3::Dot(a, b) and Dot(a, b) work.
constexpr float Dot(Vec3 a, Vec3 b) { return Vec3::Dot(a, b); }
constexpr Vec3 Cross(Vec3 a, Vec3 b) { return Vec3::Cross(a, b); }
constexpr Vec3 Scale(Vec3 a, Vec3 b) { return Vec3::Scale(a, b); }
constexpr Vec3 Min(Vec3 a, Vec3 b) { return Vec3::Min(a, b); }
constexpr Vec3 Max(Vec3 a, Vec3 b) { return Vec3::Max(a, b); }
inline float Length(Vec3 v) { return v.Length(); }
constexpr float SqrLength(Vec3 v) { return v.SqrLength(); }
inline Vec3 Normalized(Vec3 v) { return v.Normalized(); }
inline float Distance(Vec3 a, Vec3 b) { return Vec3::Distance(a, b); }
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return Vec3::Lerp(a, b, t); }
constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return Vec3::LerpUnclamped(a, b, t); }
inline Vec3 ClampMagnitude(Vec3 v, float maxLength) { return Vec3::ClampMagnitude(v, maxLength); }
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  return Vec3::MoveTowards(current, target, maxDelta);
}
constexpr Vec3 Project(Vec3 v, Vec3 onNormal) { return Vec3::Project(v, onNormal); }
inline float Angle(Vec3 a, Vec3 b) { return Vec3::Angle(a, b); }

}  // namespace vorn

#pragma once

#include <algorithm>
#include <cmath>

namespace vorn {

/// 2D vector of floats. Used for screen/UI positions (pixels) and ground-plane offsets (metres).
struct Vec2 {
  float x = 0;
  float y = 0;

  static constexpr Vec2 Zero() { return {0, 0}; }
  static constexpr Vec2 One() { return {1, 1}; }
  /// (0, 1).
  static constexpr Vec2 Up() { return {0, 1}; }
  /// (1, 0).
  static constexpr Vec2 Right() { return {1, 0}; }

  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr Vec2& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }

  /// Squared length; cheaper than Length() for comparisons.
  constexpr float SqrLength() const { return x * x + y * y; }
  float Length() const { return std::sqrt(SqrLength()); }
  /// Unit vector in the same direction; zero when the length is <= 0.00001.
  Vec2 Normalized() const {
    const float len = Length();
    if (len <= 0.00001f) return Zero();
    return {x / len, y / len};
  }

  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Length(Vec2 v) { return v.Length(); }
  static float Distance(Vec2 a, Vec2 b) { return Vec2{a.x - b.x, a.y - b.y}.Length(); }
  /// Linear blend from a (t=0) to b (t=1) without clamping t.
  static constexpr Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  /// Linear blend with t clamped to 0..1.
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }
  /// v unchanged if |v| <= maxLength, else v scaled to length maxLength (maxLength >= 0).
  static Vec2 ClampMagnitude(Vec2 v, float maxLength) {
    const float sqr = v.SqrLength();
    if (sqr <= maxLength * maxLength) return v;
    const float s = maxLength / std::sqrt(sqr);
    return {v.x * s, v.y * s};
  }
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator-(Vec2 v) { return {-v.x, -v.y}; }
constexpr Vec2 operator+(Vec2 v) { return v; }
constexpr Vec2 operator*(Vec2 v, float s) { return {v.x * s, v.y * s}; }
constexpr Vec2 operator*(float s, Vec2 v) { return {v.x * s, v.y * s}; }
constexpr Vec2 operator/(Vec2 v, float s) { return {v.x / s, v.y / s}; }
/// Exact component-wise equality (use a tolerance when comparing computed values).
constexpr bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator!=(Vec2 a, Vec2 b) { return !(a == b); }

// Free-function forms of the static helpers, so both Vec2::Dot(a, b) and Dot(a, b) work.
constexpr float Dot(Vec2 a, Vec2 b) { return Vec2::Dot(a, b); }
inline float Length(Vec2 v) { return v.Length(); }
constexpr float SqrLength(Vec2 v) { return v.SqrLength(); }
inline Vec2 Normalized(Vec2 v) { return v.Normalized(); }
inline float Distance(Vec2 a, Vec2 b) { return Vec2::Distance(a, b); }
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return Vec2::Lerp(a, b, t); }
constexpr Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) { return Vec2::LerpUnclamped(a, b, t); }
inline Vec2 ClampMagnitude(Vec2 v, float maxLength) { return Vec2::ClampMagnitude(v, maxLength); }

}  // namespace vorn

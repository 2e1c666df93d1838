#pragma once

#include "engine/math/Vec3.h"

namespace vorn {

/// Rotation as a unit quaternion (x, y, z vector part, w scalar part).
///
/// Conventions used throughout the engine:
///  - The world is left-handed with x right, y up, z forward.
///  - A positive angle about an axis turns clockwise as seen from the axis' positive end:
///    +90 about Up turns Forward into Right, +90 about Right turns Up into Forward,
///    +90 about Forward turns Right into Up.
///  - `q * v` rotates the vector v; `a * b` is the rotation "b first, then a".
///  - Euler angles are in DEGREES and are applied z first, then x, then y:
///        Euler(x, y, z) == AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward)
///    so y is yaw (heading), x is pitch (positive looks down), z is roll.
struct Quat {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 1;

  static constexpr Quat Identity() { return {0, 0, 0, 1}; }

  /// Rotation from Euler angles in degrees (z, then x, then y).
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  /// Rotation from Euler angles in degrees (z, then x, then y).
  static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  /// Rotation of `degrees` about `axis` (normalised here; a zero axis gives Identity).
  static Quat AngleAxis(float degrees, Vec3 axis);
  /// Rotation whose +z points along forward and whose +y is as close to up as possible.
  /// A zero forward gives Identity; if forward is parallel to up (or up is zero) the result is
  /// the shortest turn taking +z onto forward.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
  /// Shortest-arc rotation taking direction `from` onto direction `to`.
  static Quat FromToRotation(Vec3 from, Vec3 to);
  /// Turns from toward to along the shortest arc by at most maxDegrees (clamped to >= 0);
  /// returns exactly `to` once it is within reach.
  static Quat RotateTowards(Quat from, Quat to, float maxDegrees);
  /// Angle in degrees (0..180) between two rotations; q and -q count as the same rotation.
  static float Angle(Quat a, Quat b);
  /// Spherical interpolation along the shortest arc, t clamped to 0..1.
  static Quat Slerp(Quat a, Quat b, float t);
  /// Spherical interpolation along the shortest arc, t not clamped.
  static Quat SlerpUnclamped(Quat a, Quat b, float t);
  static constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

  /// Inverse rotation (conjugate divided by squared norm).
  Quat Inverse() const;
  /// Unit-length copy; Identity if the quaternion is ~zero.
  Quat Normalized() const;
  /// Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles()) is this
  /// rotation. At gimbal lock (x = ±90) the roll is folded into yaw and z is reported as 0.
  Vec3 EulerAngles() const;
  /// Angle in degrees (0..180) and unit axis of this rotation; axis is Right for Identity.
  void ToAngleAxis(float& degrees, Vec3& axis) const;
};

/// Hamilton product: (a * b) * v == a * (b * v).
constexpr Quat operator*(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

/// Rotates v by the (unit) rotation q.
constexpr Vec3 operator*(Quat q, Vec3 v) {
  const Vec3 u{q.x, q.y, q.z};
  const Vec3 t = 2.0f * Vec3::Cross(u, v);
  return v + q.w * t + Vec3::Cross(u, t);
}

/// Exact component-wise equality (q and -q compare unequal; use Quat::Angle for "same rotation").
constexpr bool operator==(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
constexpr bool operator!=(Quat a, Quat b) { return !(a == b); }

constexpr float Dot(Quat a, Quat b) { return Quat::Dot(a, b); }
inline float Angle(Quat a, Quat b) { return Quat::Angle(a, b); }

}  // namespace vorn

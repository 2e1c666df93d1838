#include "engine/math/Quat.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace vorn {

namespace {

// Snaps a wrapped angle to [0, 360): float rounding can turn -1e-7 into exactly 360.
float WrapDegrees(float deg) {
  float r = Repeat(deg, 360.0f);
  if (r >= 360.0f) r = 0.0f;
  return r;
}

// Rotation matrix columns (right, up, forward) to quaternion.
Quat FromBasis(Vec3 r, Vec3 u, Vec3 f) {
  const float m00 = r.x, m10 = r.y, m20 = r.z;
  const float m01 = u.x, m11 = u.y, m21 = u.z;
  const float m02 = f.x, m12 = f.y, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

}  // namespace

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  const float hx = xDeg * kDeg2Rad * 0.5f;
  const float hy = yDeg * kDeg2Rad * 0.5f;
  const float hz = zDeg * kDeg2Rad * 0.5f;
  const Quat qx{std::sin(hx), 0, 0, std::cos(hx)};
  const Quat qy{0, std::sin(hy), 0, std::cos(hy)};
  const Quat qz{0, 0, std::sin(hz), std::cos(hz)};
  return qy * qx * qz;
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  const Vec3 n = axis.Normalized();
  if (n == Vec3::Zero()) return Identity();
  const float h = degrees * kDeg2Rad * 0.5f;
  const float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  const Vec3 a = from.Normalized();
  const Vec3 b = to.Normalized();
  if (a == Vec3::Zero() || b == Vec3::Zero()) return Identity();
  const float d = Vec3::Dot(a, b);
  if (d < -0.999999f) {
    // Opposite directions: half turn about any axis perpendicular to a.
    Vec3 axis = Vec3::Cross(Vec3::Up(), a);
    if (axis.SqrLength() < 1e-6f) axis = Vec3::Cross(Vec3::Right(), a);
    return AngleAxis(180.0f, axis);
  }
  const Vec3 c = Vec3::Cross(a, b);
  return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = forward.Normalized();
  if (f == Vec3::Zero()) return Identity();
  const Vec3 r = Vec3::Cross(up, f).Normalized();
  if (r == Vec3::Zero()) return FromToRotation(Vec3::Forward(), f);
  const Vec3 u = Vec3::Cross(f, r);
  return FromBasis(r, u, f);
}

float Quat::Angle(Quat a, Quat b) {
  const Quat r = a.Normalized().Inverse() * b.Normalized();
  const float v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  return 2.0f * std::atan2(v, std::fabs(r.w)) * kRad2Deg;
}

Quat Quat::SlerpUnclamped(Quat a, Quat b, float t) {
  float d = Dot(a, b);
  if (d < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  float wa;
  float wb;
  if (d > 0.9995f) {
    // Nearly the same rotation: a normalised linear blend is accurate and avoids 0/0.
    wa = 1.0f - t;
    wb = t;
  } else {
    const float theta = std::acos(std::min(d, 1.0f));
    const float s = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return Quat{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w}.Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle <= maxDegrees) return to;
  if (maxDegrees <= 0.0f) return from;
  return SlerpUnclamped(from, to, maxDegrees / angle);
}

Quat Quat::Inverse() const {
  const float n = Dot(*this, *this);
  if (n <= 0.0f) return Identity();
  if (n == 1.0f) return {-x, -y, -z, w};  // what the divisions by one give, without them
  return {-x / n, -y / n, -z / n, w / n};
}

Quat Quat::Normalized() const {
  const float n = std::sqrt(Dot(*this, *this));
  if (n < 1e-6f) return Identity();
  return {x / n, y / n, z / n, w / n};
}

Vec3 Quat::EulerAngles() const {
  // Work in double: the angle extraction is sensitive near gimbal lock.
  const Quat q = Normalized();
  const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
  // Rotation matrix R = Ry * Rx * Rz; only the needed entries.
  const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  const double m02 = 2.0 * (qx * qz + qw * qy);
  const double m10 = 2.0 * (qx * qy + qw * qz);
  const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  const double m12 = 2.0 * (qy * qz - qw * qx);
  const double m20 = 2.0 * (qx * qz - qw * qy);
  const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
  // m12 = -sin(x); (m10, m11) = cos(x) * (sin z, cos z); (m02, m22) = cos(x) * (sin y, cos y).
  const double cosX = std::sqrt(m10 * m10 + m11 * m11);
  double ex;
  double ey;
  double ez;
  if (cosX < 5e-4) {
    // Gimbal lock (pitch within ~0.03 deg of +-90): yaw and roll turn about the same axis,
    // so report all of it as yaw. The threshold balances the error of this fold against the
    // float noise that dominates atan2 on tiny (m10, m11) / (m02, m22) pairs.
    ex = m12 < 0.0 ? 90.0 : -90.0;
    ez = 0.0;
    ey = std::atan2(-m20, m00) * (180.0 / 3.14159265358979323846);
  } else {
    constexpr double k = 180.0 / 3.14159265358979323846;
    ex = std::atan2(-m12, cosX) * k;
    ey = std::atan2(m02, m22) * k;
    ez = std::atan2(m10, m11) * k;
  }
  return {WrapDegrees(static_cast<float>(ex)), WrapDegrees(static_cast<float>(ey)),
          WrapDegrees(static_cast<float>(ez))};
}

void Quat::ToAngleAxis(float& degrees, Vec3& axis) const {
  Quat q = Normalized();
  if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
  const Vec3 v{q.x, q.y, q.z};
  const float len = v.Length();
  degrees = 2.0f * std::atan2(len, q.w) * kRad2Deg;
  axis = len > 1e-7f ? v / len : Vec3::Right();
}

}  // namespace vorn

#pragma once
#include <cmath>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace vorn {

/// A 4x4 float matrix in column-major order (m[column * 4 + row]), as GL reads it.
/// Points are columns: a matrix times a point gives the transformed point.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 Identity() { return {}; }

  float& at(int row, int column) { return m[column * 4 + row]; }
  float at(int row, int column) const { return m[column * 4 + row]; }

  /// Translation, then rotation, then scale applied to a point: T * R * S.
  static Mat4 TRS(Vec3 t, Quat q, Vec3 s) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Mat4 r;
    r.m[0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[1] = (2 * (xy + wz)) * s.x;
    r.m[2] = (2 * (xz - wy)) * s.x;
    r.m[3] = 0;
    r.m[4] = (2 * (xy - wz)) * s.y;
    r.m[5] = (1 - 2 * (xx + zz)) * s.y;
    r.m[6] = (2 * (yz + wx)) * s.y;
    r.m[7] = 0;
    r.m[8] = (2 * (xz + wy)) * s.z;
    r.m[9] = (2 * (yz - wx)) * s.z;
    r.m[10] = (1 - 2 * (xx + yy)) * s.z;
    r.m[11] = 0;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    r.m[15] = 1;
    return r;
  }

  /// World to camera space for a camera at `eye` turned by `q` (camera looks along its +z).
  static Mat4 View(Vec3 eye, Quat q) {
    const Vec3 r = q * Vec3::Right(), u = q * Vec3::Up(), f = q * Vec3::Forward();
    Mat4 v;
    v.at(0, 0) = r.x, v.at(0, 1) = r.y, v.at(0, 2) = r.z, v.at(0, 3) = -Vec3::Dot(r, eye);
    v.at(1, 0) = u.x, v.at(1, 1) = u.y, v.at(1, 2) = u.z, v.at(1, 3) = -Vec3::Dot(u, eye);
    v.at(2, 0) = f.x, v.at(2, 1) = f.y, v.at(2, 2) = f.z, v.at(2, 3) = -Vec3::Dot(f, eye);
    return v;
  }

  /// Perspective projection for a camera looking along +z, to GL clip space (depth -1..1).
  static Mat4 Perspective(float fovYDegrees, float aspect, float nearClip, float farClip) {
    const float f = 1.0f / std::tan(fovYDegrees * 3.14159265f / 360.0f);
    Mat4 p;
    p.m[0] = f / aspect;
    p.m[5] = f;
    p.m[10] = (farClip + nearClip) / (farClip - nearClip);
    p.m[11] = 1;
    p.m[14] = -2 * farClip * nearClip / (farClip - nearClip);
    p.m[15] = 0;
    return p;
  }

  /// Pixels (x right, y up, origin bottom left) to clip space.
  static Mat4 Ortho(float width, float height) {
    Mat4 o;
    o.m[0] = 2 / width;
    o.m[5] = 2 / height;
    o.m[10] = -1;
    o.m[12] = -1;
    o.m[13] = -1;
    return o;
  }

  friend Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[c * 4 + k];
        r.m[c * 4 + row] = s;
      }
    return r;
  }

  /// The product of two affine matrices (bottom rows 0, 0, 0, 1): cheaper than operator*.
  static Mat4 MulAffine(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
      const float b0 = b.m[c * 4], b1 = b.m[c * 4 + 1], b2 = b.m[c * 4 + 2];
      const float w = c == 3 ? 1.0f : 0.0f;
      for (int row = 0; row < 3; ++row)
        r.m[c * 4 + row] = a.m[row] * b0 + a.m[4 + row] * b1 + a.m[8 + row] * b2 + a.m[12 + row] * w;
      r.m[c * 4 + 3] = w;
    }
    return r;
  }

  Vec3 TransformPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  /// Clip-space x, y, z and w of a point.
  void Project(Vec3 p, float out[4]) const {
    for (int row = 0; row < 4; ++row) out[row] = m[row] * p.x + m[4 + row] * p.y + m[8 + row] * p.z + m[12 + row];
  }
};

}  // namespace vorn

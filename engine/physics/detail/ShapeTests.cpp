/*
 * Decides whether two placed spheres, boxes or capsules lie within a given distance of each other.
 * ShapesTouch puts the pair in kind order, so six cases cover all nine combinations. Five of them
 * measure a squared distance from a centre or a capsule's middle segment and compare it with the
 * radii involved plus the slop; two boxes go through a separating axis search instead. The helpers
 * keep no state between calls.
 */
#include "engine/physics/detail/ShapeTests.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vorn::detail {

namespace {

using Kind = PlacedShape::Kind;

float Component(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

Vec3 Axis(int i) { return i == 0 ? Vec3{1, 0, 0} : i == 1 ? Vec3{0, 1, 0} : Vec3{0, 0, 1}; }

// The capsule's straight part, end to end, in world space.
void Segment(const PlacedShape& c, Vec3& p, Vec3& q) {
  const Vec3 half = c.rotation * (Axis(c.axis) * c.halfLength);
  p = c.center - half;
  q = c.center + half;
}

float SqrDistancePointSegment(Vec3 x, Vec3 p, Vec3 q) {
  const Vec3 d = q - p;
  const float dd = Vec3::Dot(d, d);
  // A segment of no length has a dd of 0; t stays 0 then, which measures to p and avoids dividing
  // by zero.
  const float t = dd > 0 ? std::clamp(Vec3::Dot(x - p, d) / dd, 0.0f, 1.0f) : 0.0f;
  return (x - (p + d * t)).SqrLength();
}

// Closest points of two segments (Ericson, Real-Time Collision Detection 5.1.9).
float SqrDistanceSegments(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
  const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = Vec3::Dot(d1, d1), e = Vec3::Dot(d2, d2), f = Vec3::Dot(d2, r);
  constexpr float kTiny = 1e-12f;
  float s = 0, t = 0;
  if (a <= kTiny && e <= kTiny) return r.SqrLength();
  if (a <= kTiny) {
    // The first segment is a point here, so s stays 0 and t projects p1 onto the second.
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = Vec3::Dot(d1, r);
    if (e <= kTiny) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = Vec3::Dot(d1, d2), denom = a * e - b * b;
      // denom nears 0 for parallel segments, where no single s is best, so s starts at 0 and t is
      // solved from it.
      s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // A t past an end is pinned to that end and s solved again for it. From (0,0,0)-(2,0,0) to
      // (1,1,0)-(1,3,0), t comes out as -0.5 and becomes 0, s is 0.5, and the squared distance is
      // 1.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  return ((p1 + d1 * s) - (p2 + d2 * t)).SqrLength();
}

// A world point in the box's own space, around its centre.
Vec3 IntoBox(const PlacedShape& box, Vec3 x) { return box.rotation.Inverse() * (x - box.center); }

float SqrDistancePointBox(Vec3 local, Vec3 half) {
  float sum = 0;
  for (int i = 0; i < 3; ++i) {
    const float v = Component(local, i), h = Component(half, i);
    // Only the part beyond a face counts, so a point inside gives 0; with h at 1, a v of -3 gives
    // 2.
    const float out = v < -h ? -h - v : (v > h ? v - h : 0.0f);
    sum += out * out;
  }
  return sum;
}

// The squared distance from a box to the points of a segment (both in the box's space) is
// convex along the segment, so a narrowing search finds its least value.
float SqrDistanceSegmentBox(Vec3 p, Vec3 q, Vec3 half) {
  float lo = 0, hi = 1;
  const auto at = [&](float t) { return SqrDistancePointBox(p + (q - p) * t, half); };
  // Each round keeps two thirds of the range; after 48 less than 4e-9 of it is left, finer than
  // float steps near 1.
  for (int i = 0; i < 48; ++i) {
    const float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    if (at(m1) <= at(m2))
      hi = m2;
    else
      lo = m1;
  }
  return std::min({at(lo), at(hi), at(0.0f), at(1.0f)});
}

// Separating axes of two boxes (Ericson 4.4.1), with `slop` of room on every axis.
bool BoxesTouch(const PlacedShape& a, const PlacedShape& b, float slop) {
  Vec3 ua[3], ub[3];
  for (int i = 0; i < 3; ++i) {
    ua[i] = a.rotation * Axis(i);
    ub[i] = b.rotation * Axis(i);
  }
  const float ea[3] = {a.size.x, a.size.y, a.size.z}, eb[3] = {b.size.x, b.size.y, b.size.z};
  float r[3][3], absR[3][3];
  constexpr float kParallel = 1e-6f;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = Vec3::Dot(ua[i], ub[j]);
      // The small addition keeps near-parallel edges, whose cross axis almost vanishes, from
      // reporting a gap through rounding alone.
      absR[i][j] = std::fabs(r[i][j]) + kParallel;
    }
  const Vec3 d = b.center - a.center;
  const float t[3] = {Vec3::Dot(d, ua[0]), Vec3::Dot(d, ua[1]), Vec3::Dot(d, ua[2])};
  for (int i = 0; i < 3; ++i) {
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::fabs(t[i]) > ea[i] + rb + slop) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + eb[j] + slop) return false;
  }
  // Nine axes remain, one for each pair of edge directions; boxes that pass edge to edge may be
  // parted by these alone.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      // the cross axis is not unit length: the room scales with it
      const float length = std::sqrt(std::max(0.0f, 1 - r[i][j] * r[i][j]));
      if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb + slop * length) return false;
    }
  }
  return true;
}

}  // namespace

bool ShapesTouch(const PlacedShape& first, const PlacedShape& second, float slop) {
  const PlacedShape* a = &first;
  const PlacedShape* b = &second;
  if (a->kind > b->kind) std::swap(a, b);  // in the order sphere, box, capsule
  const auto within = [&](float sqrDistance, float reach) {
    // Squares are compared to spare a square root, which holds for a limit of 0 or more: radii 1
    // and 0.5 with a slop of 0.1 allow 1.6, squared 2.56.
    const float limit = reach + slop;
    return sqrDistance <= limit * limit;
  };
  switch (a->kind) {
    case Kind::Sphere:
      switch (b->kind) {
        case Kind::Sphere:
          return within((a->center - b->center).SqrLength(), a->size.x + b->size.x);
        case Kind::Box:
          return within(SqrDistancePointBox(IntoBox(*b, a->center), b->size), a->size.x);
        case Kind::Capsule: {
          Vec3 p, q;
          Segment(*b, p, q);
          return within(SqrDistancePointSegment(a->center, p, q), a->size.x + b->size.x);
        }
      }
      break;
    case Kind::Box:
      if (b->kind == Kind::Box) return BoxesTouch(*a, *b, slop);
      {
        Vec3 p, q;
        Segment(*b, p, q);
        return within(SqrDistanceSegmentBox(IntoBox(*a, p), IntoBox(*a, q), a->size), b->size.x);
      }
    case Kind::Capsule: {
      Vec3 p1, q1, p2, q2;
      Segment(*a, p1, q1);
      Segment(*b, p2, q2);
      return within(SqrDistanceSegments(p1, q1, p2, q2), a->size.x + b->size.x);
    }
  }
  return false;
}

}  // namespace vorn::detail

#pragma once
// Engine-internal: whether two placed shapes touch, decided exactly for every pair of kinds.
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace vorn::detail {

/// A collider's shape where it stands, in world units.
struct PlacedShape {
  enum class Kind : unsigned char { Sphere, Box, Capsule };
  Kind kind = Kind::Sphere;
  Vec3 center;
  Quat rotation = Quat::Identity();
  /// Sphere and capsule: the radius. Box: the half extents along its own axes.
  Vec3 size;
  /// Capsule: half the length of its straight part, along its own axis `axis` (0 x, 1 y, 2 z).
  float halfLength = 0;
  int axis = 1;
};

/// True when the two shapes overlap or lie no farther than `slop` apart.
bool ShapesTouch(const PlacedShape& a, const PlacedShape& b, float slop);

}  // namespace vorn::detail

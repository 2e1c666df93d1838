#pragma once
#include <cstdint>
#include <limits>

#include "engine/math/Vec3.h"

namespace vorn {

class Collider;
class SceneObject;

/// Every layer but 2, the project's "Ignore Raycast" layer.
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);

/// The first thing a ray met.
struct RaycastHit {
  /// World-space point on the collider's surface.
  Vec3 point;
  /// Unit surface normal there, facing the ray's origin.
  Vec3 normal;
  /// From the ray's origin to `point`, metres.
  float distance = 0;
  Collider* collider = nullptr;
  /// The collider's object (nullptr when nothing was hit).
  SceneObject* object() const;
};

/// Whether a ray from `origin` along `direction` (any length but zero) meets a collider on a layer
/// of `layerMask` within `maxDistance`, in the current world. Rays hit triggers as well as solid
/// colliders; a collider the origin lies inside is hit at distance 0 or not at all, so start
/// rays outside what they should find. A mask of 0 never hits.
bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask);
/// As above, reporting the first hit's point, normal, distance and collider in `hit`.
bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
             uint32_t layerMask = kDefaultRaycastLayers);

}  // namespace vorn

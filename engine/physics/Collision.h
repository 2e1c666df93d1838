#pragma once
#include <vector>

#include "engine/math/Vec3.h"

namespace vorn {

class Collider;
class SceneObject;

/// One point where two colliders touch, in world space.
struct ContactPoint {
  /// Midway between the two surfaces at the contact.
  Vec3 point;
  /// Unit normal pointing from the other collider toward the one receiving the call (the way
  /// the receiver would be pushed out).
  Vec3 normal;
};

/// What OnCollisionStart receives: the other side of a new touching pair.
struct Collision {
  SceneObject* other = nullptr;
  Collider* otherCollider = nullptr;
  std::vector<ContactPoint> contacts;
};

}  // namespace vorn

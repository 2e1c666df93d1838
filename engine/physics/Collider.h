#pragma once
#include <cstdint>

#include "engine/math/Vec3.h"
#include "engine/scene/SceneComponent.h"

namespace vorn {

class PhysicsSystem;
namespace detail {
class BulletPhysicsSystem;
}

/// A collider's shape in its object's own space, before the object's scale is applied.
struct ColliderShape {
  enum class Kind : uint8_t { Sphere, Box, Capsule };
  Kind kind = Kind::Sphere;
  Vec3 center;
  /// Box: full size along x, y and z.
  Vec3 size;
  /// Sphere and capsule radius.
  float radius = 0;
  /// Capsule: full length along its axis, caps included.
  float height = 0;
  /// Capsule axis: 0 x, 1 y, 2 z.
  int direction = 1;
};

/// The base of every collision shape. While its object is active (and the collider enabled) it
/// is in the world's physics: it meets the colliders of layers the project lets its layer meet,
/// rays can hit it, and character controllers are stopped by it unless it is a trigger.
/// Deactivated it leaves the world; activated again it comes back and meets what it touches
/// anew. The object's world position, rotation and scale (lossyScale) place and size the shape;
/// field and transform changes take effect at the next detection.
///
/// A collider that moved farther than its own half-thickness since the last detection is swept
/// along the straight way from there, so fast movers meet thin triggers they passed between two
/// steps. A jump of more than 5 m in one step counts as a teleport and is not swept.
///
/// Subclasses that override OnActivate, OnDeactivate or OnDestroyed call the base version.
class Collider : public SceneComponent {
  VORN_COMPONENT(Collider);

 public:
  ~Collider() override;

  /// A trigger reports OnTriggerEntry to both objects of a new overlap and stops nothing.
  bool isTrigger = false;

  /// The shape in the object's space.
  virtual ColliderShape LocalShape() const = 0;

  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroyed() override;

 private:
  friend class detail::BulletPhysicsSystem;
  PhysicsSystem* physics_ = nullptr;  // the system this collider is registered with
  int32_t physicsSlot_ = -1;
};

}  // namespace vorn

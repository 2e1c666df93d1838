/*
 * Registers the capsule component and copies its fields, still unscaled, into the shape physics
 * reads.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/scene/Reflect.h"

namespace vorn {

VORN_REGISTER_COMPONENT(CapsuleCollider, "Collider")
void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& type) {
  type.Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

ColliderShape CapsuleCollider::LocalShape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center;
  s.radius = radius;
  // Tip to tip: at scale 1, height 2 and radius 0.5 leave a straight part of half-length 0.5.
  s.height = height;
  s.direction = direction;
  return s;
}

}  // namespace vorn

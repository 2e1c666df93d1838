/*
 * Registers the box component and describes it to physics in object space, before scale.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scene/Reflect.h"

namespace vorn {

VORN_REGISTER_COMPONENT(BoxCollider, "Collider")
void BoxCollider::Reflect(TypeBuilder<BoxCollider>& type) {
  type.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

ColliderShape BoxCollider::LocalShape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center;
  // Full lengths: physics scales, then halves them, so 2 under scale 3 becomes a half extent of 3.
  s.size = size;
  return s;
}

}  // namespace vorn

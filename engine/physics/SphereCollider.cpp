/*
 * Registers the sphere component and describes it to physics in object space.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/scene/Reflect.h"

namespace vorn {

VORN_REGISTER_COMPONENT(SphereCollider, "Collider")
void SphereCollider::Reflect(TypeBuilder<SphereCollider>& type) {
  type.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}

// Read at first entry; later syncs take center and radius straight from the component, so
// RefreshSphere must match any change here.
ColliderShape SphereCollider::LocalShape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

}  // namespace vorn

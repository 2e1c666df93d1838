#pragma once
#include "engine/physics/Collider.h"

namespace vorn {

/// A sphere of `radius` around `center`. Under a non-uniform scale the largest axis scale
/// sizes the radius.
class SphereCollider : public Collider {
  VORN_COMPONENT(SphereCollider);

 public:
  Vec3 center;
  float radius = 0.5f;

  ColliderShape LocalShape() const override;
};

}  // namespace vorn

#pragma once
#include "engine/physics/Collider.h"

namespace vorn {

/// A box: `size` along the object's axes around `center` (object space, scaled with the object).
class BoxCollider : public Collider {
  VORN_COMPONENT(BoxCollider);

 public:
  Vec3 center;
  Vec3 size = Vec3::One();

  ColliderShape LocalShape() const override;
};

}  // namespace vorn

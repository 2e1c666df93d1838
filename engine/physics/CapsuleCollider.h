#pragma once
#include "engine/physics/Collider.h"

namespace vorn {

/// A capsule around `center` along the object's x (0), y (1) or z (2) axis: `height` from tip to
/// tip (never less than the two caps), `radius` of the caps and the body. The axis scale sizes
/// the height, the larger of the other two the radius.
class CapsuleCollider : public Collider {
  VORN_COMPONENT(CapsuleCollider);

 public:
  Vec3 center;
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  ColliderShape LocalShape() const override;
};

}  // namespace vorn

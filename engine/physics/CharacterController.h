#pragma once
#include "engine/physics/Collider.h"

namespace vorn {

/// A capsule along the object's y axis that moves by sweeps: Move travels until it meets a
/// solid collider (triggers let it through), keeps `skinWidth` away from it and slides along it
/// with what is left of the displacement. It is also a collider in the world, so triggers and
/// other colliders see it.
class CharacterController : public Collider {
  VORN_COMPONENT(CharacterController);

 public:
  float radius = 0.5f;
  /// Tip to tip, caps included.
  float height = 2.0f;
  /// The gap it keeps to what it touches, metres.
  float skinWidth = 0.08f;
  Vec3 center;

  /// Moves the object by `displacement` (world space), stopped and deflected by solid colliders
  /// of layers its layer meets. True when it touched something on the way. An inactive
  /// controller just moves its object.
  bool Move(Vec3 displacement);
  /// Whether the last Move touched ground below (a surface facing up within 45 degrees).
  bool isGrounded() const { return grounded_; }

  ColliderShape LocalShape() const override;

 private:
  bool grounded_ = false;
};

}  // namespace vorn

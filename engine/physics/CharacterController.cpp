/*
 * Makes a character both a capsule collider and a mover, whose moves are swept by the physics
 * system of its object's own world.
 */
#include "engine/physics/CharacterController.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace vorn {

VORN_REGISTER_COMPONENT(CharacterController, "Collider")
void CharacterController::Reflect(TypeBuilder<CharacterController>& type) {
  type.Field("radius", &CharacterController::radius)
      .Field("height", &CharacterController::height)
      .Field("skinWidth", &CharacterController::skinWidth)
      .Field("center", &CharacterController::center);
}

bool CharacterController::Move(Vec3 displacement) {
  // grounded_ goes by reference and is reset at the start of each move, so a move made while
  // inactive leaves it false.
  return object().world().physics().MoveCharacter(*this, displacement, grounded_);
}

ColliderShape CharacterController::LocalShape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center;
  s.radius = radius;
  s.height = height;
  s.direction = 1;
  return s;
}

}  // namespace vorn

/*
 * Answers ray queries through the physics of the current world.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"

namespace vorn {

SceneObject* RaycastHit::object() const { return collider ? &collider->object() : nullptr; }

bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask) {
  return World::Current().physics().Raycast(origin, direction, maxDistance, layerMask, nullptr);
}

bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  // Cleared first, because a miss writes nothing to it and would leave an earlier hit in place.
  hit = RaycastHit{};
  return World::Current().physics().Raycast(origin, direction, maxDistance, layerMask, &hit);
}

}  // namespace vorn

/*
 * Selects Bullet as the implementation behind the abstract physics interface.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/detail/BulletPhysicsSystem.h"

namespace vorn {

std::unique_ptr<PhysicsSystem> MakePhysicsSystem(World& world) { return detail::MakeBulletPhysicsSystem(world); }

}  // namespace vorn

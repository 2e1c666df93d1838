#pragma once
// Engine-internal: the physics system on Bullet's collision world. Only engine sources include
// this; the Bullet types stay in BulletPhysicsSystem.cpp.
#include <memory>

namespace vorn {
class World;
class PhysicsSystem;
namespace detail {
std::unique_ptr<PhysicsSystem> MakeBulletPhysicsSystem(World& world);
}  // namespace detail
}  // namespace vorn

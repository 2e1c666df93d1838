#pragma once
// Engine-internal: the physics system, its pairs found by the crowd broadphase and decided by
// Bullet's shape tests and casts. Only engine sources include this; the Bullet types stay in
// BulletPhysicsSystem.cpp.
#include <memory>

namespace vorn {
class World;
class PhysicsSystem;
namespace detail {
std::unique_ptr<PhysicsSystem> MakeBulletPhysicsSystem(World& world);
}  // namespace detail
}  // namespace vorn

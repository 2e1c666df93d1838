/*
 * Builds a fixed set of inactive copies and finds a free one on request. Asking reserves nothing:
 * a copy counts as taken only once its caller activates it, and it becomes available again when
 * deactivated.
 */
#include "crowd/ObjectPool.h"

#include <algorithm>

#include "crowd/EnablerParticlePool.h"
#include "crowd/EnemyParticlePool.h"
#include "crowd/EnemyPool.h"
#include "crowd/ParticlePool.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(ObjectPool, "")
void ObjectPool::Reflect(vorn::TypeBuilder<ObjectPool>& type) {
  type.Field("pooledObjects", &ObjectPool::pooledObjects)
      .Field("objectToPool", &ObjectPool::objectToPool)
      .Field("amountToPool", &ObjectPool::amountToPool);
}

VORN_REGISTER_COMPONENT(EnemyPool, "ObjectPool")
VORN_REGISTER_COMPONENT(ParticlePool, "ObjectPool")
VORN_REGISTER_COMPONENT(EnemyParticlePool, "ObjectPool")
VORN_REGISTER_COMPONENT(EnablerParticlePool, "ObjectPool")

ObjectPool::~ObjectPool() {
  // A freed pool must not be handed out by a later scene or world.
  if (SharedInstance == this) SharedInstance = nullptr;
}

void ObjectPool::OnCreate() { SharedInstance = this; }

void ObjectPool::OnFirstTick() {
  pooledObjects.clear();
  freeCopies_.Clear();
  vorn::SceneObject* templ = objectToPool.Get();
  if (!templ || amountToPool <= 0) return;
  pooledObjects.reserve(static_cast<std::size_t>(amountToPool));
  freeCopies_.Reserve(static_cast<std::size_t>(amountToPool));
  vorn::World& world = object().world();
  const vorn::Vec3 position = templ->position();
  const vorn::Quat rotation = templ->rotation();
  for (int i = 0; i < amountToPool; ++i) {
    vorn::SceneObject& copy = world.Spawn(*templ, position, rotation, nullptr);
    copy.SetActive(false);
    // Both containers receive the copies in the same order, because GetPooledObject uses an index
    // found in freeCopies_ to look into pooledObjects.
    pooledObjects.emplace_back(&copy);
    freeCopies_.Add(copy);
  }
}

vorn::SceneObject* ObjectPool::GetPooledObject() const {
  // The search covers the smaller of the built size and the current amountToPool: with 10 copies
  // and an amount of 4, only indexes 0 to 3 are considered. A negative amount is raised to 0
  // before the unsigned cast, which would otherwise make it huge.
  const std::size_t n = std::min(pooledObjects.size(), static_cast<std::size_t>(std::max(amountToPool, 0)));
  const std::size_t i = freeCopies_.FirstInactive(n);
  return i == vorn::InactiveSet::npos ? nullptr : pooledObjects[i].Get();
}

}  // namespace VornRunner

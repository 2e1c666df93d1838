/*
 * Publishes the newest pool as the shared instance; a destroyed pool clears the pointer only if it
 * is still its own, so a newer pool stays reachable.
 */
#include "crowd/EnablerParticlePool.h"

#include "engine/scene/Reflect.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(EnablerParticlePool, "ObjectPool")
void EnablerParticlePool::Reflect(vorn::TypeBuilder<EnablerParticlePool>&) {}

EnablerParticlePool::~EnablerParticlePool() {
  if (EnablerParticleInstance == this) EnablerParticleInstance = nullptr;
}

void EnablerParticlePool::OnCreate() { EnablerParticleInstance = this; }

}  // namespace VornRunner

/*
 * Publishes this pool at creation and withdraws it at destruction, unless a later pool has already
 * taken its place.
 */
#include "crowd/ParticlePool.h"

#include "engine/scene/Reflect.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(ParticlePool, "ObjectPool")
void ParticlePool::Reflect(vorn::TypeBuilder<ParticlePool>&) {}

ParticlePool::~ParticlePool() {
  if (ParticleInstance == this) ParticleInstance = nullptr;
}

void ParticlePool::OnCreate() { ParticleInstance = this; }

}  // namespace VornRunner

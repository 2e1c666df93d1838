/*
 * Makes the latest created pool the one lost enemies burst from; the destructor resets the pointer
 * only while it still names this pool.
 */
#include "crowd/EnemyParticlePool.h"

#include "engine/scene/Reflect.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(EnemyParticlePool, "ObjectPool")
void EnemyParticlePool::Reflect(vorn::TypeBuilder<EnemyParticlePool>&) {}

EnemyParticlePool::~EnemyParticlePool() {
  if (EnemyParticleInstance == this) EnemyParticleInstance = nullptr;
}

void EnemyParticlePool::OnCreate() { EnemyParticleInstance = this; }

}  // namespace VornRunner

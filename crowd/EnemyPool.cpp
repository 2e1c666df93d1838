/*
 * Keeps the shared pointer on the pool created last and clears it when that pool is destroyed.
 */
#include "crowd/EnemyPool.h"

#include "engine/scene/Reflect.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(EnemyPool, "ObjectPool")
void EnemyPool::Reflect(vorn::TypeBuilder<EnemyPool>&) {}

EnemyPool::~EnemyPool() {
  if (EnemyInstance == this) EnemyInstance = nullptr;
}

void EnemyPool::OnCreate() { EnemyInstance = this; }

}  // namespace VornRunner

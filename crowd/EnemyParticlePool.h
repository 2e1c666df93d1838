#pragma once
#include "crowd/ObjectPool.h"

namespace VornRunner {

/// The pool of the burst effect shown where an enemy clone is lost, reached through `EnemyParticleInstance`.
class EnemyParticlePool : public PoolOfKind<EnemyParticlePool> {
 public:
  /// The EnemyParticlePool whose creation step ran last (non-owning); reads empty once it has been freed.
  static inline EnemyParticlePool*& EnemyParticleInstance = instance;
};

}  // namespace VornRunner

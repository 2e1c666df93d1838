#pragma once
#include "crowd/BurstParticlePool.h"

namespace VornRunner {

/// The pool of the burst effect shown where an enemy clone is lost, reached through `EnemyParticleInstance`.
/// Its bursts go into the scene's shared burst emitter (BurstParticlePool).
class EnemyParticlePool : public BurstPoolOfKind<EnemyParticlePool> {
 public:
  /// The EnemyParticlePool whose creation step ran last (non-owning); reads empty once it has been freed.
  static inline EnemyParticlePool*& EnemyParticleInstance = instance;
};

}  // namespace VornRunner

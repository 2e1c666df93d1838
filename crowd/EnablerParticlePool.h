#pragma once
#include "crowd/BurstParticlePool.h"

namespace VornRunner {

/// The pool of the burst effect shown where a clone pick-up is taken, reached through `EnablerParticleInstance`.
/// Its bursts go into the scene's shared burst emitter (BurstParticlePool).
class EnablerParticlePool : public BurstPoolOfKind<EnablerParticlePool> {
 public:
  /// The EnablerParticlePool whose creation step ran last (non-owning); reads empty once it has been freed.
  static inline EnablerParticlePool*& EnablerParticleInstance = instance;
};

}  // namespace VornRunner

#pragma once
#include "crowd/ObjectPool.h"

namespace VornRunner {

/// The pool of the burst effect shown where a clone pick-up is taken, reached through `EnablerParticleInstance`.
class EnablerParticlePool : public PoolOfKind<EnablerParticlePool> {
 public:
  /// The EnablerParticlePool whose creation step ran last (non-owning); reads empty once it has been freed.
  static inline EnablerParticlePool*& EnablerParticleInstance = instance;
};

}  // namespace VornRunner

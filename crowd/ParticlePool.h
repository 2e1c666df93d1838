#pragma once
#include "crowd/ObjectPool.h"

namespace VornRunner {

/// The pool of the burst effect shown where an ally clone is lost, reached through `ParticleInstance`.
class ParticlePool : public PoolOfKind<ParticlePool> {
 public:
  /// The ParticlePool whose creation step ran last (non-owning); reads empty once it has been freed.
  static inline ParticlePool*& ParticleInstance = instance;
};

}  // namespace VornRunner

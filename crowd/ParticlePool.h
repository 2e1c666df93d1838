#pragma once
#include "crowd/BurstParticlePool.h"

namespace VornRunner {

/// The pool of the burst effect shown where an ally clone is lost, reached through `ParticleInstance`.
/// Its bursts go into the scene's shared burst emitter (BurstParticlePool).
class ParticlePool : public BurstPoolOfKind<ParticlePool> {
 public:
  /// The ParticlePool whose creation step ran last (non-owning); reads empty once it has been freed.
  static inline ParticlePool*& ParticleInstance = instance;
};

}  // namespace VornRunner

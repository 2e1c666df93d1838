#pragma once
#include "crowd/ObjectPool.h"

namespace VornRunner {

/// The pool of the burst effect shown where a clone pick-up is taken, reached through `EnablerParticleInstance`.
class EnablerParticlePool : public ObjectPool {
  VORN_COMPONENT(EnablerParticlePool);

 public:
  /// The EnablerParticlePool whose creation step ran last (non-owning); reads empty once it has been freed.
  static inline EnablerParticlePool* EnablerParticleInstance = nullptr;

  ~EnablerParticlePool() override;
  /// Sets only `EnablerParticleInstance`.
  void OnCreate() override;
};

}  // namespace VornRunner

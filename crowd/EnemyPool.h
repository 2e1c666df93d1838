#pragma once
#include "crowd/ObjectPool.h"

namespace VornRunner {

/// The pool of enemy clone runners, reached through `EnemyInstance`.
class EnemyPool : public PoolOfKind<EnemyPool> {
 public:
  /// The EnemyPool whose creation step ran last (non-owning); reads empty once it has been freed.
  static inline EnemyPool*& EnemyInstance = instance;
};

}  // namespace VornRunner

#pragma once
#include <vector>

#include "engine/scene/InactiveSet.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"

namespace VornRunner {

/// Makes `amountToPool` inactive copies of `objectToPool` at its first tick and hands out the
/// free one with the lowest index. An object is in use while active; deactivating it frees it.
/// The pool never grows and never destroys its copies while the level runs.
///
/// This class holds ally clone runners; EnemyPool adds only a static instance of its own. The
/// burst pools (ParticlePool, EnemyParticlePool, EnablerParticlePool) make no copies: see
/// BurstParticlePool.
class ObjectPool : public vorn::SceneComponent {
  VORN_COMPONENT(ObjectPool);

 public:
  /// The plain ObjectPool whose creation step ran last (non-owning). It reads empty once that
  /// pool has been freed with its scene; nothing else clears it.
  static inline ObjectPool* SharedInstance = nullptr;

  /// The copies, in creation order; filled at the first tick and fixed afterwards.
  std::vector<vorn::Ref<vorn::SceneObject>> pooledObjects;
  /// The template that is copied.
  vorn::Ref<vorn::SceneObject> objectToPool;
  /// Copies to make; zero or less makes an empty pool.
  int amountToPool = 0;

  ~ObjectPool() override;

  void OnCreate() override;
  /// Builds the pool.
  void OnFirstTick() override;

  /// The first copy that is not active in the scene, unchanged, or nullptr when every copy is in
  /// use (or the pool is not built yet). Callers activate what they get before asking again.
  /// The copies tell the pool when they come and go, so this costs the same with 10 or 10,000.
  vorn::SceneObject* GetPooledObject() const;

 private:
  vorn::InactiveSet freeCopies_;  // pooledObjects as built, each entry set while its copy is free
};

/// A pool class of its own: a Pool (an ObjectPool, or a pool derived from one) reached through a
/// static instance of class Kind, which its creation step sets in place of ObjectPool's (so
/// `SharedInstance` stays as it is). Kind names the instance in its own words:
/// `static inline Kind*& KindInstance = instance;`.
template <class Kind, class Pool = ObjectPool>
class PoolOfKind : public Pool {
 public:
  static void Reflect(vorn::TypeBuilder<Kind>&) {}

  ~PoolOfKind() override {
    // a freed pool must not be handed out by a later scene or world
    if (instance == this) instance = nullptr;
  }
  /// Sets only this class's instance.
  void OnCreate() override { instance = static_cast<Kind*>(this); }

 protected:
  /// The pool of class Kind whose creation step ran last (non-owning); empty once it has been freed.
  static inline Kind* instance = nullptr;
};

}  // namespace VornRunner

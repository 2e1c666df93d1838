#pragma once
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"

namespace VornRunner {

/// Makes `amountToPool` inactive copies of `objectToPool` at its first tick and hands out the
/// free one with the lowest index. An object is in use while active; deactivating it frees it.
/// The pool never grows and never destroys its copies while the level runs.
///
/// This class holds ally clone runners; its four subclasses (EnemyPool, ParticlePool,
/// EnemyParticlePool, EnablerParticlePool) add only a static instance of their own.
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
  vorn::SceneObject* GetPooledObject() const;
};

}  // namespace VornRunner

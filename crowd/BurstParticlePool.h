#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "crowd/ObjectPool.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/render/BurstEmitter.h"
#include "engine/scene/Ref.h"

namespace VornRunner {

/// A pool of burst effects that makes no copies: each burst goes into the scene's one
/// BurstEmitter. The template (`objectToPool`) is read at the first tick, as data: its particle
/// system gives the look, and its DestroyOnStart how long a burst keeps its place in the pool,
/// as a pooled copy stayed in use until it switched itself off. So at most `amountToPool`
/// bursts of the kind are in play at once, and a burst shows exactly when a copy would have
/// been free. `pooledObjects` stays empty and GetPooledObject gives nullptr.
class BurstParticlePool : public ObjectPool {
 public:
  /// Reads the template and makes room for its bursts in the shared emitter.
  void OnFirstTick() override;
  /// Frees the places whose hold is over, at the point of the frame a copy's timed switch-off came.
  void OnFrame() override;

  /// Shows a burst at `position` (world, metres) in the template's colour; false (and nothing
  /// shown) while all `amountToPool` bursts are in play, or before the pool is built.
  bool Burst(vorn::Vec3 position);
  /// The same in `color` (a pick-up's own colour).
  bool Burst(vorn::Vec3 position, vorn::Rgba color);

  /// Bursts shown since the pool was built.
  int64_t burstsShown() const { return shown_; }
  /// Bursts holding a place in the pool now.
  int burstsInPlay() const { return static_cast<int>(inPlay_); }

 private:
  vorn::BurstLook look_;
  bool plays_ = false;  // the template's system plays when a copy of it switches on
  double hold_ = 0;     // seconds a burst keeps its place; none without a DestroyOnStart
  vorn::Ref<vorn::BurstEmitter> emitter_;
  std::vector<double> ends_;  // when each burst in play frees its place: a ring, oldest first
  std::size_t first_ = 0;
  std::size_t inPlay_ = 0;
  int64_t shown_ = 0;
};

/// A burst pool class of its own, reached through a static instance of class Kind.
template <class Kind>
using BurstPoolOfKind = PoolOfKind<Kind, BurstParticlePool>;

}  // namespace VornRunner

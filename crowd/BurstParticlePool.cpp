/*
 * Limits how many bursts are in play at once and lets the world's `BurstEmitter` draw them.
 * `OnFirstTick` reads the look and the hold time from the template, `Burst` takes a slot in the
 * ring `ends_`, and `OnFrame` gives slots back when their time is over.
 */
#include "crowd/BurstParticlePool.h"

#include <algorithm>
#include <limits>

#include "effects/DestroyOnStart.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"

namespace VornRunner {

namespace {
// A timed wait ends in the first frame whose clock is this close to its end, as a copy's
// DestroyOnStart did.
constexpr double kBurstWaitSlack = 1e-6;
}  // namespace

void BurstParticlePool::OnFirstTick() {
  pooledObjects.clear();
  ends_.clear();
  first_ = inPlay_ = 0;
  shown_ = 0;
  emitter_ = {};
  const vorn::SceneObject* templ = objectToPool.Get();
  // Leaving here keeps `ends_` empty, which makes `Burst` return false.
  if (!templ || amountToPool <= 0) return;
  const vorn::ParticleSystem* system = templ->GetComponent<vorn::ParticleSystem>();
  if (!system) system = templ->GetComponentInChildren<vorn::ParticleSystem>(true);
  plays_ = system && system->playOnAwake;
  if (system) look_ = vorn::BurstLook::Of(*system);
  const DestroyOnStart* off = templ->GetComponent<DestroyOnStart>();
  // Without a `DestroyOnStart` the end time is infinite and `OnFrame` never frees the slot.
  hold_ =
      off ? static_cast<double>(static_cast<float>(off->waitBeforeDestroy)) : std::numeric_limits<double>::infinity();
  ends_.assign(static_cast<std::size_t>(amountToPool), 0.0);
  vorn::BurstEmitter& emitter = vorn::BurstEmitter::Of(object().world());
  if (plays_) emitter.Reserve(amountToPool * look_.count);
  emitter_ = &emitter;
}

void BurstParticlePool::OnFrame() {
  const double now = object().world().time().time + kBurstWaitSlack;
  // All bursts share one `hold_`, so the oldest ends first and the loop can stop at the first one
  // still running.
  while (inPlay_ > 0 && ends_[first_] <= now) {
    first_ = (first_ + 1) % ends_.size();
    --inPlay_;
  }
}

bool BurstParticlePool::Burst(vorn::Vec3 position) { return Burst(position, look_.startColor); }

bool BurstParticlePool::Burst(vorn::Vec3 position, vorn::Rgba color) {
  if (ends_.empty() || inPlay_ == ends_.size()) return false;
  // With 4 slots, `first_` at 3 and 2 in play, slots 3 and 0 are taken and the new end time goes
  // into slot 1.
  ends_[(first_ + inPlay_) % ends_.size()] = object().world().time().time + hold_;
  ++inPlay_;
  ++shown_;
  if (vorn::BurstEmitter* emitter = emitter_.Get(); emitter && plays_) emitter->Emit(position, look_, color);
  return true;
}

}  // namespace VornRunner

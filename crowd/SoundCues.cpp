/*
 * Plays sounds by watching other objects' state rather than being called by them. The first tick
 * defines the cues and records starting values; each later frame compares the current state with
 * those values, plays a cue for a change and stores the new state. Several changes of one kind in
 * a frame give a single sound.
 */
#include "crowd/SoundCues.h"

#include <cassert>

#include "crowd/BurstParticlePool.h"
#include "crowd/GameSounds.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(SoundCues, "")
void SoundCues::Reflect(vorn::TypeBuilder<SoundCues>& type) {
  type.Field("pickups", &SoundCues::pickups)
      .Field("counter", &SoundCues::counter)
      .Field("burstPools", &SoundCues::burstPools)
      .Field("fortresses", &SoundCues::fortresses)
      .Field("winScreen", &SoundCues::winScreen)
      .Field("loseScreen", &SoundCues::loseScreen)
      .Field("popSpacing", &SoundCues::popSpacing)
      .Field("volume", &SoundCues::volume);
}

void SoundCues::OnFirstTick() {
  const auto cues = GameSounds::All();
  // Kind values index both the cue list and ids_, so the two orders must agree.
  assert(cues.size() == kKinds && cues[kLose].name == GameSounds::kLose && "GameSounds lists the kinds in order");
  for (int k = 0; k < kKinds; ++k) ids_[k] = object().world().audio().Define(cues[k].name, cues[k].notes);
  pickupActive_.assign(pickups.size(), false);
  for (std::size_t i = 0; i < pickups.size(); ++i)
    if (const vorn::SceneObject* p = pickups[i].Get()) pickupActive_[i] = p->activeInHierarchy();
  // Starting at -1 fails the "> 0" test in OnFrame, so the first reading is never taken for a hit.
  health_.assign(fortresses.size(), -1);
  if (const vorn::UIShowAnimation* c = counter.Get()) counterPlays_ = c->playCount();
  burstsShown_.assign(burstPools.size(), 0);
}

void SoundCues::Cue(Kind kind, float loudness) { object().world().audio().Play(ids_[kind], volume * loudness); }

void SoundCues::OnFrame() {
  bool picked = false;
  for (std::size_t i = 0; i < pickups.size(); ++i) {
    const vorn::SceneObject* p = pickups[i].Get();
    const bool active = p && p->activeInHierarchy();
    // Only the change from active to inactive counts; a pick-up that starts hidden stays silent.
    if (pickupActive_[i] && !active) picked = true;
    pickupActive_[i] = active;
  }
  if (picked) Cue(kPickup, 1);

  if (const vorn::UIShowAnimation* c = counter.Get(); c && c->playCount() != counterPlays_) {
    counterPlays_ = c->playCount();
    Cue(kRelease, 1);
  }

  bool traded = false;
  for (std::size_t i = 0; i < burstPools.size(); ++i) {
    const auto* p = dynamic_cast<const BurstParticlePool*>(burstPools[i].Get());
    const int64_t shown = p ? p->burstsShown() : 0;
    if (shown > burstsShown_[i]) traded = true;
    burstsShown_[i] = shown;
  }
  const double now = object().world().time().unscaledTime;
  // Unscaled time keeps the spacing the same when game time is slowed. The burst counts are
  // already stored, so a trade inside the spacing is dropped, not played later.
  if (traded && now - lastPop_ >= popSpacing) {
    lastPop_ = now;
    Cue(kTradePop, 0.6f);
  }

  bool hit = false;
  for (std::size_t i = 0; i < fortresses.size(); ++i) {
    const DestructableBox* box = fortresses[i].Get();
    const float h = box ? box->remainingHealth() : 0;
    // Only a drop from above zero sounds: 5 to 3 does, while healing or a further fall below zero
    // does not.
    if (health_[i] > 0 && h < health_[i]) hit = true;
    health_[i] = h;
  }
  if (hit) Cue(kFortressHit, 1);

  // The flag lets the cue play once, even if the panel is hidden and shown again.
  if (const vorn::SceneObject* w = winScreen.Get(); w && !won_ && w->activeInHierarchy()) {
    won_ = true;
    Cue(kWin, 1);
  }
  if (const vorn::SceneObject* l = loseScreen.Get(); l && !lost_ && l->activeInHierarchy()) {
    lost_ = true;
    Cue(kLose, 1);
  }
}

}  // namespace VornRunner

#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "combat/DestructableBox.h"
#include "crowd/ObjectPool.h"
#include "engine/audio/Audio.h"
#include "engine/render/UIElements.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"

namespace VornRunner {

/// The level's sounds, from what the player sees happen: a pick-up taken, clones released (the
/// counter pops), a trade (a burst from the effect pools), a fortress hit, the win and the loss.
/// It only watches; at most one sound of a kind starts per frame, and trade pops are spaced out
/// so a big battle does not drown everything. The sounds are the game's (crowd/GameSounds.h),
/// defined with the world's sound output at the first tick.
class SoundCues : public vorn::SceneComponent {
  VORN_COMPONENT(SoundCues);

 public:
  /// The player's pick-ups: each one leaving play is a pick-up taken.
  std::vector<vorn::Ref<vorn::SceneObject>> pickups;
  /// The clone counter's show animation: each play is a release.
  vorn::Ref<vorn::UIShowAnimation> counter;
  /// The burst pools of lost clones: each burst handed out is a trade.
  std::vector<vorn::Ref<ObjectPool>> burstPools;
  std::vector<vorn::Ref<DestructableBox>> fortresses;
  vorn::Ref<vorn::SceneObject> winScreen;
  vorn::Ref<vorn::SceneObject> loseScreen;
  /// Seconds (real time) between two trade pops.
  float popSpacing = 0.07f;
  float volume = 0.8f;

  void OnFirstTick() override;
  void OnFrame() override;

 private:
  enum Kind { kPickup, kRelease, kTradePop, kFortressHit, kWin, kLose, kKinds };
  void Cue(Kind kind, float volume);

  std::array<vorn::SoundId, kKinds> ids_{};
  std::vector<bool> pickupActive_;
  std::vector<int64_t> burstsShown_;  // each pool's bursts shown, as of the last frame
  std::vector<float> health_;
  int counterPlays_ = 0;
  bool won_ = false;
  bool lost_ = false;
  double lastPop_ = -1e9;
};

}  // namespace VornRunner

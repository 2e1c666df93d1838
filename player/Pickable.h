// A small collectible placed in a level. Picking it hides its meshes, plays
// its pick effect and removes it five seconds later; it can also remove
// itself twelve seconds after its first tick. Its speed-boost settings are
// carried for scene data; picking it changes nothing about the runner.
#pragma once

#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneComponent.h"

namespace VornRunner {

class Pickable : public vorn::SceneComponent {
  VORN_COMPONENT(Pickable);

 public:
  // Seconds of scaled time from the pick, and from the first tick, to the removal.
  static constexpr float kPickedLifetime = 5;
  static constexpr float kLifetimeAfterStart = 12;

  // The effect played when the item is picked.
  vorn::Ref<vorn::ParticleSystem> pickFeedback;
  // Speed-boost settings for scene data; no operation reads them.
  bool isSpeedBoost = true;
  float prep = 0;
  float speedBoost = 5;
  // Remove the object 12 seconds after its first tick.
  bool destroyAfterStart = false;

  void OnFirstTick() override;

  // Picks the item: hides its meshes, plays the effect, removes it 5 seconds later.
  void onPick();
  // Wait 5 (StartDestroy) or 12 (StartDestroyOnStart) seconds of scaled
  // time, then destroy the own object. Not started.
  vorn::Routine StartDestroy();
  vorn::Routine StartDestroyOnStart();

 private:
  std::vector<vorn::MeshRenderer*> renderers_;  // reused by each pick
};

}  // namespace VornRunner

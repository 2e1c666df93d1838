#pragma once
#include <vector>

#include "controls/SwipeControl.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"

namespace VornRunner {

/// Switches objects on and off once, when the player's first drag starts the run: the enemy
/// spawners wait for the run instead of sending groups at a runner still standing at the start,
/// and the first level's swipe hint goes away.
class RunStartActivator : public vorn::SceneComponent {
  VORN_COMPONENT(RunStartActivator);

 public:
  /// The player's swipe control, whose first counted drag starts the run.
  vorn::Ref<SwipeControl> swipe;
  /// Activated when the run starts (inactive until then in the scene data).
  std::vector<vorn::Ref<vorn::SceneObject>> activate;
  /// Deactivated when the run starts.
  std::vector<vorn::Ref<vorn::SceneObject>> deactivate;

  void OnFrame() override;
  bool fired() const { return fired_; }

 private:
  bool fired_ = false;
};

}  // namespace VornRunner

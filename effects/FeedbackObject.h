#pragma once
#include <vector>

#include "effects/VornFeedback.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneComponent.h"

namespace VornRunner {

/// Spawns and plays a copy of each of its bundles at its own position, and removes each copy
/// again once the longest particle lifetime of that copy has passed.
class FeedbackObject : public vorn::SceneComponent {
  VORN_COMPONENT(FeedbackObject);

 public:
  /// Templates, spawned in this order.
  std::vector<vorn::Ref<VornFeedback>> feedback;

  void InstantiateFeedback();
  /// Waits the copy's longest particle lifetime, then destroys the copy.
  vorn::Routine StartDestroy(VornFeedback& db);
  /// The largest upper constant of the start lifetimes of the bundle's particle systems, in
  /// seconds; 0 for a bundle without particle systems.
  static float FindMaximumLifeTime(const VornFeedback& db);

 private:
  static vorn::Routine DestroyAfter(vorn::Ref<VornFeedback> copy, float seconds);
};

}  // namespace VornRunner

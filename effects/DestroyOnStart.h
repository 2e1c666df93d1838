#pragma once
#include <cstdint>

#include "engine/scene/Routine.h"
#include "engine/scene/SceneComponent.h"

namespace VornRunner {

/// Takes its object out of play (deactivates it) a whole number of seconds after each time it
/// becomes active, so that pooled effects free themselves.
class DestroyOnStart : public vorn::SceneComponent {
  VORN_COMPONENT(DestroyOnStart);

 public:
  /// Whole seconds between becoming active and being deactivated.
  int32_t waitBeforeDestroy = 1;

  void OnActivate() override;
  /// The removal routine; started by this component on each activation.
  vorn::Routine DestroyObject();
};

}  // namespace VornRunner

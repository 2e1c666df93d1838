#pragma once

#include "engine/scene/SceneComponent.h"

namespace VornRunner {

/// Spins its object about its own up axis.
class Rotator : public vorn::SceneComponent {
  VORN_COMPONENT(Rotator);

 public:
  /// Degrees per second.
  float speed = 0.0F;

  void OnFrame() override;
};

}  // namespace VornRunner

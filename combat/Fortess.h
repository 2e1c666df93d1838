#pragma once
#include "engine/scene/SceneComponent.h"

namespace VornRunner {

/// Marks a fortress object; it has no fields and does nothing.
class Fortess : public vorn::SceneComponent {
  VORN_COMPONENT(Fortess);

 public:
  void OnFirstTick() override {}
  void OnFrame() override {}
};

}  // namespace VornRunner

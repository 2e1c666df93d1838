#pragma once

#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"

namespace vorn {
class SceneObject;
}

namespace VornRunner {

/// At its first tick, places one copy of a randomly chosen template at its own
/// world position and rotation, with no parent; the copy is active. With no
/// templates it places nothing.
class RandomGenerator : public vorn::SceneComponent {
  VORN_COMPONENT(RandomGenerator);

 public:
  /// The candidates, each equally likely.
  std::vector<vorn::Ref<vorn::SceneObject>> possibleObjects;

  void OnFirstTick() override;
};

}  // namespace VornRunner

#pragma once

#include "engine/scene/SceneComponent.h"

namespace VornRunner {

/// The app's first scene: loads the saved progress into the game manager and
/// opens the level the player reached last.
class StartingScreen : public vorn::SceneComponent {
  VORN_COMPONENT(StartingScreen);

 public:
  /// The level a new player starts at, and the fallback for a saved level
  /// that is not a scene of the game.
  static constexpr const char* kFirstLevel = "Day 1";

  void OnFirstTick() override;
};

}  // namespace VornRunner

#pragma once
#include <string>

#include "engine/scene/SceneComponent.h"

namespace VornRunner {

/// Loads a scene by name when told to: the outcome screens bind `Reload` to
/// their buttons (the lose screen's "Retry" plays the level again). With an
/// empty `sceneName` it reloads the scene that is playing now.
class ReloadScene : public vorn::SceneComponent {
  VORN_COMPONENT(ReloadScene);

 public:
  /// The scene to load; empty: the current scene.
  std::string sceneName;
  /// Loads `sceneName` at the end of this frame. Bindable.
  void Reload();
};

}  // namespace VornRunner

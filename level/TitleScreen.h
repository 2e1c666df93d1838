#pragma once
#include <string>

#include "engine/render/UIElements.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"

namespace VornRunner {

/// The title of the app's first scene: shows the level the player has reached and waits for a
/// tap; the tap switches on the starting screen's object, which loads that level. Escape (the
/// "Cancel" button) on the title closes the game.
class TitleScreen : public vorn::SceneComponent {
  VORN_COMPONENT(TitleScreen);

 public:
  /// The object with the StartingScreen, inactive in the scene data until the tap.
  vorn::Ref<vorn::SceneObject> startingScreen;
  /// Shows `levelPrefix` and the saved level's name ("Day 1" for a new player).
  vorn::Ref<vorn::UIText> levelText;
  std::string levelPrefix = "Level reached: ";
  /// Hidden by the tap ("Tap to play").
  vorn::Ref<vorn::SceneObject> prompt;
  /// Lists the best stars won on each level, from the settings file (one line a level won).
  vorn::Ref<vorn::UIText> starsText;

  void OnFirstTick() override;
  void OnFrame() override;
  /// What a tap does: starts loading the level.
  void Play();
  bool tapped() const { return tapped_; }

 private:
  bool tapped_ = false;
};

}  // namespace VornRunner

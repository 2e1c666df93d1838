#pragma once
#include <vector>

#include "engine/render/UIElements.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"
#include "level/GameSettings.h"

namespace VornRunner {

/// The level's pause: the pause button (bound to LevelManager.StopGame and Pause) or Escape
/// (the "Cancel" button) stills the game and shows the pause panel, whose resume button (bound
/// to Resume) or a second Escape lets it go on. Once an outcome screen shows, the level is
/// decided: the pause button and the other `hideWhenDecided` objects (the hint) go away.
/// The panel also restarts the level, goes home to the title, and switches the player's Sound and
/// Vibration settings, which are kept in the settings file (GameSettings) and applied as each
/// level loads.
class PauseMenu : public vorn::SceneComponent {
  VORN_COMPONENT(PauseMenu);

 public:
  /// The on-screen pause button; Escape clicks it, as a tap would.
  vorn::Ref<vorn::UIButton> pauseButton;
  /// Shown while paused, with the resume button.
  vorn::Ref<vorn::SceneObject> pausePanel;
  /// The win and lose screens: the level is decided once one of them is active.
  std::vector<vorn::Ref<vorn::SceneObject>> outcomeScreens;
  /// Hidden once the level is decided (the pause button's object is hidden too).
  std::vector<vorn::Ref<vorn::SceneObject>> hideWhenDecided;
  /// The panel's Sound and Vibration switches; their labels say the setting ("Sound: on").
  vorn::Ref<vorn::UIButton> soundButton;
  vorn::Ref<vorn::UIButton> vibrationButton;

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroyed() override;
  /// Stills the game: scaled time stops until Resume (the time scale before the pause comes back).
  void Pause();
  void Resume();
  /// Plays the level again from its start (reported as a restart, as the lose screen's Retry).
  void Restart();
  /// Leaves the level for the title (the project's starting scene).
  void Home();
  void ToggleSound();
  void ToggleVibration();
  bool paused() const { return paused_; }
  bool decided() const { return decided_; }

 private:
  bool OutcomeShown() const;
  void Apply(const GameSettings& settings);

  bool paused_ = false;
  bool decided_ = false;
  float scaleBeforePause_ = 1;
};

}  // namespace VornRunner

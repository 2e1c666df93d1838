/*
 * Drives the pause state of a running level from three private values: `paused_`, `decided_` and
 * the time scale saved at the moment of pausing. `OnFrame` first looks for an active outcome
 * screen and latches `decided_`, and only then reads the pause keys, so a decided level ignores
 * them. `Pause` and `Resume` are each other's inverse and do nothing when called twice. The
 * settings switches go through `Apply`, which `OnCreate` also runs, so labels, mute and vibration
 * match the stored settings from the start.
 */
#include "level/PauseMenu.h"

#include "effects/RunnerVibration.h"
#include "engine/core/Input.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "level/LevelManager.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(PauseMenu, "")
void PauseMenu::Reflect(vorn::TypeBuilder<PauseMenu>& type) {
  type.Field("pauseButton", &PauseMenu::pauseButton)
      .Field("pausePanel", &PauseMenu::pausePanel)
      .Field("outcomeScreens", &PauseMenu::outcomeScreens)
      .Field("hideWhenDecided", &PauseMenu::hideWhenDecided)
      .Field("soundButton", &PauseMenu::soundButton)
      .Field("vibrationButton", &PauseMenu::vibrationButton);
  type.Method("Pause", &PauseMenu::Pause)
      .Method("Resume", &PauseMenu::Resume)
      .Method("Restart", &PauseMenu::Restart)
      .Method("Home", &PauseMenu::Home)
      .Method("ToggleSound", &PauseMenu::ToggleSound)
      .Method("ToggleVibration", &PauseMenu::ToggleVibration);
}

void PauseMenu::OnCreate() { Apply(GameSettings::Load()); }

void PauseMenu::Apply(const GameSettings& settings) {
  object().world().audio().SetMuted(!settings.sound);
  RunnerVibration::enabled = settings.vibration;
  if (vorn::UIButton* b = soundButton.Get()) b->label = settings.sound ? "Sound: on" : "Sound: off";
  if (vorn::UIButton* b = vibrationButton.Get()) b->label = settings.vibration ? "Vibration: on" : "Vibration: off";
}

void PauseMenu::ToggleSound() {
  // The settings are loaded afresh because `Save` takes the whole struct: flipping one field of
  // the stored copy keeps the vibration choice as it was.
  GameSettings settings = GameSettings::Load();
  settings.sound = !settings.sound;
  GameSettings::Save(settings);
  Apply(settings);
}

void PauseMenu::ToggleVibration() {
  GameSettings settings = GameSettings::Load();
  settings.vibration = !settings.vibration;
  GameSettings::Save(settings);
  Apply(settings);
}

void PauseMenu::Restart() {
  vorn::World& world = object().world();
  // The manager is told before the load is requested; a scene without one is still reloaded.
  if (LevelManager* manager = world.FindObjectOfType<LevelManager>()) manager->RestartLevel();
  world.LoadScene(world.sceneName());
}

void PauseMenu::Home() {
  vorn::World& world = object().world();
  if (!world.project().startScene.empty()) world.LoadScene(world.project().startScene);
}

bool PauseMenu::OutcomeShown() const {
  for (const auto& screen : outcomeScreens)
    if (const vorn::SceneObject* s = screen.Get(); s && s->activeInHierarchy()) return true;
  return false;
}

void PauseMenu::OnFrame() {
  if (!decided_ && OutcomeShown()) {
    // Set before `Resume`, which would otherwise show the pause button again. It is never cleared
    // here, so the hiding below runs once.
    decided_ = true;
    if (paused_) Resume();
    for (const auto& o : hideWhenDecided)
      if (vorn::SceneObject* target = o.Get()) target->SetActive(false);
    if (vorn::UIButton* button = pauseButton.Get()) button->object().SetActive(false);
  }
  if (decided_) return;
  if (vorn::Input::GetButtonDown("Cancel") || vorn::Input::GetButtonDown("Player1_Pause")) {
    if (paused_) {
      Resume();
    } else if (vorn::UIButton* button = pauseButton.Get(); button && button->object().activeInHierarchy()) {
      // The click runs whatever is bound to the button, not just `Pause`. With the button missing
      // or hidden, the key pauses directly.
      button->Click();
    } else {
      Pause();
    }
  }
}

void PauseMenu::OnDestroyed() {
  // A level left while paused does not leave the next scene stilled.
  if (paused_) object().world().SetTimeScale(scaleBeforePause_);
  paused_ = false;
}

void PauseMenu::Pause() {
  if (paused_ || decided_) return;
  paused_ = true;
  vorn::World& world = object().world();
  // Must be read before the scale becomes 0. The `paused_` guard above keeps a second call from
  // saving 0, which would leave `Resume` with a stopped clock.
  scaleBeforePause_ = world.time().timeScale;
  world.SetTimeScale(0);
  if (vorn::SceneObject* panel = pausePanel.Get()) panel->SetActive(true);
  if (vorn::UIButton* button = pauseButton.Get()) button->object().SetActive(false);
}

void PauseMenu::Resume() {
  if (!paused_) return;
  paused_ = false;
  object().world().SetTimeScale(scaleBeforePause_);
  if (vorn::SceneObject* panel = pausePanel.Get()) panel->SetActive(false);
  if (vorn::UIButton* button = pauseButton.Get(); button && !decided_) button->object().SetActive(true);
}

}  // namespace VornRunner

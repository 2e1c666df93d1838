/*
 * Fills two labels on the first tick, then watches input each frame until a tap hands over to the
 * starting screen's object. Both labels are previews: the stars come from the settings file and
 * the level name from the save file, without going through the game manager. OnFrame and Play
 * share the tapped_ latch, so the hand-over runs once.
 */
#include "level/TitleScreen.h"

#include <filesystem>
#include <optional>

#include "engine/core/Input.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "level/GameSettings.h"
#include "level/PlayerData.h"
#include "level/SaveLoadSystem.h"
#include "level/StartingScreen.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(TitleScreen, "")
void TitleScreen::Reflect(vorn::TypeBuilder<TitleScreen>& type) {
  type.Field("startingScreen", &TitleScreen::startingScreen)
      .Field("levelText", &TitleScreen::levelText)
      .Field("levelPrefix", &TitleScreen::levelPrefix)
      .Field("prompt", &TitleScreen::prompt)
      .Field("starsText", &TitleScreen::starsText);
  type.Method("Play", &TitleScreen::Play);
}

void TitleScreen::OnFirstTick() {
  if (vorn::UIText* stars = starsText.Get()) {
    const GameSettings settings = GameSettings::Load();
    std::string lines;
    for (const auto& scene : object().world().project().scenes) {
      const int best = settings.BestStars(scene.name);
      // A level without a star gets no line, so a new player sees an empty text.
      if (best <= 0) continue;
      if (!lines.empty()) lines += '\n';
      lines += scene.name + "  ";
      // Prints three glyphs per level: a best of 2 gives two filled stars and a hollow one.
      for (int i = 0; i < 3; ++i) lines += i < best ? "\u2605" : "\u2606";
    }
    stars->SetText(lines);
  }
  vorn::UIText* text = levelText.Get();
  if (!text) return;
  // Only peeks at the save file: the starting screen reads it into the game manager (and
  // reports a missing one) when the level loads.
  std::string level = StartingScreen::kFirstLevel;
  const std::string path = SaveLoadSystem::SavePath();
  std::error_code ec;
  // With the error_code overload a file system error counts as no save instead of throwing, and
  // the first level's name stays.
  if (std::filesystem::exists(path, ec)) {
    std::optional<PlayerData> saved = SaveLoadSystem::ReadSaveFile(path);
    // Makes the same scene test as the starting screen, so the label doesn't announce a level that
    // would be replaced by the fallback.
    if (saved && saved->level && object().world().project().FindScene(*saved->level)) level = *saved->level;
  }
  text->SetText(levelPrefix + level);
}

void TitleScreen::OnFrame() {
  if (tapped_) return;
  if (vorn::Input::GetButtonDown("Cancel")) {
    object().world().input().RequestQuit();
    return;
  }
  for (const vorn::Touch& touch : vorn::Input::Touches())
    if (touch.phase == vorn::TouchPhase::Ended) {
      Play();
      return;
    }
}

void TitleScreen::Play() {
  if (tapped_) return;
  tapped_ = true;
  if (vorn::SceneObject* p = prompt.Get()) p->SetActive(false);
  if (vorn::SceneObject* s = startingScreen.Get()) s->SetActive(true);
}

}  // namespace VornRunner

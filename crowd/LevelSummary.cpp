/*
 * Waits for an outcome panel to become active, then gathers the level's figures once and writes
 * them to the text lines. OnFrame polls the two panels and calls Decide, which reads the clone
 * pool and both fortresses, rates the result, and passes the stored figures to Write. The decided
 * flag ends the polling, so the figures stay as they were at the outcome.
 */
#include "crowd/LevelSummary.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "crowd/Clone.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "level/GameSettings.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(LevelSummary, "")
void LevelSummary::Reflect(vorn::TypeBuilder<LevelSummary>& type) {
  type.Field("allyPool", &LevelSummary::allyPool)
      .Field("ally", &LevelSummary::ally)
      .Field("enemy", &LevelSummary::enemy)
      .Field("winScreen", &LevelSummary::winScreen)
      .Field("loseScreen", &LevelSummary::loseScreen)
      .Field("timeTexts", &LevelSummary::timeTexts)
      .Field("clonesTexts", &LevelSummary::clonesTexts)
      .Field("tradesTexts", &LevelSummary::tradesTexts)
      .Field("fortressTexts", &LevelSummary::fortressTexts)
      .Field("starsTexts", &LevelSummary::starsTexts);
}

int LevelSummary::StarsFor(float kept, float full) {
  // Without a full health to compare with, 0 >= 0 would earn three stars, so this case gets one.
  if (full <= 0) return 1;
  const float share = std::max(0.0f, kept);
  // Multiplying avoids dividing by three: with full 100, 67 kept gives 201 >= 200 and three stars,
  // 34 gives 102 >= 100 and two, 33 gives 99 and one.
  if (share * 3 >= full * 2) return 3;
  if (share * 3 >= full) return 2;
  return 1;
}

void LevelSummary::OnFirstTick() { startTime_ = vorn::Time::TimeSinceStart(); }

void LevelSummary::OnFrame() {
  if (decided_) return;
  // The win panel is tested first, so it decides if both are active in the same frame.
  if (const vorn::SceneObject* w = winScreen.Get(); w && w->activeInHierarchy()) return Decide(true);
  if (const vorn::SceneObject* l = loseScreen.Get(); l && l->activeInHierarchy()) Decide(false);
}

void LevelSummary::Decide(bool won) {
  decided_ = true;
  Figures f;
  f.won = won;
  f.seconds = vorn::Time::TimeSinceStart() - startTime_;
  if (const ObjectPool* pool = allyPool.Get())
    for (const auto& copy : pool->pooledObjects)
      if (const vorn::SceneObject* o = copy.Get())
        if (const Clone* clone = o->GetComponent<Clone>()) {
          f.clonesSent += clone->timesSent();
          f.trades += clone->timesTraded();
        }
  if (const DestructableBox* box = ally.Get()) {
    f.allyFull = box->health;
    f.allyHealth = std::max(0.0f, box->remainingHealth());
  }
  if (const DestructableBox* box = enemy.Get()) {
    f.enemyFull = box->health;
    f.enemyHealth = std::max(0.0f, box->remainingHealth());
  }
  // A fallen fortress has nothing left, whatever its last hit took it to.
  if (won)
    f.enemyHealth = 0;
  else
    f.allyHealth = 0;
  // Must follow the zeroing above: a lost level then has 0 kept and always rates one star.
  f.stars = StarsFor(f.allyHealth, f.allyFull);
  figures_ = f;
  Write();
  if (won) {
    GameSettings settings = GameSettings::Load();
    // The file is written only when RecordStars returns true.
    if (settings.RecordStars(object().world().sceneName(), f.stars)) GameSettings::Save(settings);
  }
}

void LevelSummary::Write() const {
  const auto put = [](const std::vector<vorn::Ref<vorn::UIText>>& texts, const std::string& line) {
    for (const auto& ref : texts)
      if (vorn::UIText* t = ref.Get()) t->SetText(line);
  };
  // Whole seconds are taken first, then split: 65.9 becomes 65 and shows as 1:05, with the zero
  // added for seconds below 10.
  const int whole = static_cast<int>(std::floor(figures_.seconds));
  const int seconds = whole % 60;
  put(timeTexts, "Time  " + std::to_string(whole / 60) + (seconds < 10 ? ":0" : ":") + std::to_string(seconds));
  put(clonesTexts, "Clones sent  " + std::to_string(figures_.clonesSent));
  put(tradesTexts, "Trades  " + std::to_string(figures_.trades));
  std::string you, them;
  DestructableBox::FormatHealth(figures_.allyHealth, you);
  DestructableBox::FormatHealth(figures_.enemyHealth, them);
  put(fortressTexts, "Fortress  you " + you + " \u00b7 enemy " + them);
  std::string stars;
  for (int i = 0; i < 3; ++i) stars += i < figures_.stars ? "\u2605" : "\u2606";
  put(starsTexts, stars);
}

}  // namespace VornRunner

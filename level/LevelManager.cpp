/*
 * Runs one level's timer, remembers its last checkpoint, and reports the level's start and outcome
 * to analytics. The timer advances in OnFrame, but only between GameStarted and StopGame. On
 * success the progress goes through the shared GameManager to the save file, and GotoNextScene
 * does this before loading the next scene.
 */
#include "level/LevelManager.h"

#include <optional>
#include <string_view>

#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "level/CheckPoint.h"
#include "level/GameManager.h"
#include "level/SaveLoadSystem.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(LevelManager, "")

void LevelManager::Reflect(vorn::TypeBuilder<LevelManager>& type) {
  type.Field("currentLevel", &LevelManager::currentLevel)
      .Field("nextLevel", &LevelManager::nextLevel)
      .Field("checkPoint", &LevelManager::checkPoint)
      .Field("currentTime", &LevelManager::currentTime)
      .Field("startTime", &LevelManager::startTime)
      .Field("gameStarted", &LevelManager::gameStarted);
  type.Method("GameStarted", &LevelManager::GameStarted)
      .Method("CalculateCurrentTime", &LevelManager::CalculateCurrentTime)
      .Method("StopGame", &LevelManager::StopGame)
      .Method("RestartLevel", &LevelManager::RestartLevel)
      .Method("LevelSuccessfull", &LevelManager::LevelSuccessfull)
      .Method("GotoNextScene", &LevelManager::GotoNextScene);
}

// This reports the level to analytics only; the timer waits for this class's own GameStarted.
void LevelManager::OnFirstTick() { object().world().analytics().GameStarted(std::string_view(currentLevel)); }

void LevelManager::OnFrame() { CalculateCurrentTime(); }

void LevelManager::SetCheckPoint(CheckPoint* cp) { checkPoint = cp; }

bool LevelManager::HasCheckPoint() const { return static_cast<bool>(checkPoint); }

vorn::Vec3 LevelManager::GetLastCheckPoint() const {
  // The reference may no longer lead to a checkpoint, hence the fallback to the origin.
  const CheckPoint* cp = checkPoint.Get();
  return cp ? cp->object().position() : vorn::Vec3{};
}

void LevelManager::GameStarted() {
  // Calling this again restarts the count from zero on the next update.
  startTime = vorn::Time::TimeSinceStart();
  gameStarted = true;
}

void LevelManager::CalculateCurrentTime() {
  // Started at 12.5 s and read at 20 s, this gives 7.5. Once stopped, the last value stays
  // readable.
  if (gameStarted) currentTime = vorn::Time::TimeSinceStart() - startTime;
}

void LevelManager::StopGame() { gameStarted = false; }

void LevelManager::RestartLevel() {
  vorn::AnalyticsService& analytics = object().world().analytics();
  analytics.GameFinished(false, 0, std::nullopt);
  analytics.GameFinished(false, 0, std::string_view(currentLevel));
}

void LevelManager::LevelSuccessfull() {
  GameManager& manager = GameManager::Instance();
  // A fixed value is assigned, not added, so points do not build up over levels.
  manager.currentPoints = kSuccessPoints;
  // The manager must hold the next level before the save below, so that a later load continues
  // there. The analytics report still names the level just won, from this object's own
  // currentLevel.
  manager.currentLevel = nextLevel;
  SaveLoadSystem::SavePlayer(manager);
  object().world().analytics().GameFinished(true, 1, std::string_view(currentLevel));
}

void LevelManager::GotoNextScene() {
  // Saves first, so progress is handed to the save system before the scene change is requested.
  LevelSuccessfull();
  object().world().LoadScene(nextLevel);
}

}  // namespace VornRunner

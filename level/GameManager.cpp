/*
 * Holds the current level name and points, and passes them to and from the save system. Loading
 * replaces the values in memory only when a record comes back, so the defaults serve a first run.
 */
#include "level/GameManager.h"

#include <optional>
#include <utility>

#include "engine/scene/Reflect.h"
#include "level/PlayerData.h"
#include "level/SaveLoadSystem.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(GameManager, "")

void GameManager::Reflect(vorn::TypeBuilder<GameManager>& type) {
  type.Field("currentLevel", &GameManager::currentLevel).Field("currentPoints", &GameManager::currentPoints);
  type.Method("SetLevel", &GameManager::SetLevel)
      .Method("SetPoints", &GameManager::SetPoints)
      .Method("SaveGame", &GameManager::SaveGame)
      .Method("LoadGame", &GameManager::LoadGame);
}

void GameManager::SetLevel(std::string level) { currentLevel = std::move(level); }

void GameManager::SetPoints(int points) { currentPoints = points; }

// Hands over the manager itself, so the fields must be up to date before this call.
void GameManager::SaveGame() { SaveLoadSystem::SavePlayer(*this); }

void GameManager::LoadGame() {
  std::optional<PlayerData> data = SaveLoadSystem::LoadPlayer();
  if (!data) return;
  // A record whose level is none names no level to go to: the current one stays.
  if (data->level) currentLevel = std::move(*data->level);
  // Points are taken even when the record names no level.
  currentPoints = data->points;
}

}  // namespace VornRunner

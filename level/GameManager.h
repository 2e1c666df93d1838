#pragma once

#include <cstdint>
#include <string>

#include "level/VornSingleton.h"

namespace VornRunner {

/// The player's progress in memory for the whole run of the app: the level to
/// play and a points value. The one object that survives scene loads.
class GameManager : public VornSingleton<GameManager> {
  VORN_COMPONENT(GameManager);

 public:
  /// Name of the object made when the manager is created on demand.
  static constexpr const char* kObjectName = "GameManager";

  std::string currentLevel = "Day 1";
  int32_t currentPoints = 0;

  void SetLevel(std::string level);
  void SetPoints(int points);
  /// Writes the save file from this manager.
  void SaveGame();
  /// Takes the saved level and points when the save file yields a record;
  /// otherwise both keep their values.
  void LoadGame();
};

}  // namespace VornRunner

#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace VornRunner {

class GameManager;

/// The record the save file holds: a copy of the game manager's progress.
class PlayerData {
 public:
  PlayerData() = default;
  explicit PlayerData(const GameManager& manager);
  PlayerData(std::optional<std::string> level, int32_t points);

  /// Empty when the record's level is none (absent, as opposed to an empty name).
  std::optional<std::string> level;
  int32_t points = 0;

  friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

}  // namespace VornRunner

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "level/PlayerData.h"

namespace VornRunner {

class GameManager;

/// Writes the game manager's progress to the one save file in the app's
/// persistent storage directory and reads it back.
class SaveLoadSystem {
 public:
  SaveLoadSystem() = delete;

  /// Appended directly to the persistent storage directory.
  static constexpr std::string_view kSaveFileName = "/manager.vorn";
  /// The new save is written here, beside the old one, and then renamed over it.
  static constexpr std::string_view kTempSuffix = ".tmp";

  /// The full path of the save file in the current world's storage directory.
  static std::string SavePath();

  /// Writes the save file from `manager`. The file is replaced whole or not
  /// at all: a failed save logs an error naming the path and the reason and
  /// leaves any earlier save file as it was.
  static void SavePlayer(const GameManager& manager);

  /// The record of the save file; none when there is no file, when it holds a
  /// record of another class, or when it is damaged (each logged except the
  /// other class).
  static std::optional<PlayerData> LoadPlayer();

  /// Same, on an explicit path, for saving data that is not a manager's.
  /// Returns false (after logging) when the file could not be written.
  static bool WriteSaveFile(const std::string& path, const PlayerData& data);
  static std::optional<PlayerData> ReadSaveFile(const std::string& path);

  /// Writes `bytes` beside `path`, flushes them and renames them over it: the file is replaced
  /// whole or not at all. On failure `reason` says why and nothing is left behind.
  static bool ReplaceFile(const std::string& path, std::span<const uint8_t> bytes, std::string& reason);
};

}  // namespace VornRunner

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace VornRunner {

/// Display name of the game's code library, written into every save file.
/// The decoder does not check it.
inline constexpr std::string_view kSaveLibraryName =
    "VornRunner, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

/// Full name of the record class and its member names, in declaration order.
inline constexpr std::string_view kSaveClassName = "VornRunner.PlayerData";
inline constexpr std::string_view kSaveLevelMember = "level";
inline constexpr std::string_view kSavePointsMember = "points";

/// Longest string (in bytes) the decoder accepts. Level names are scene names;
/// anything longer means the file is damaged.
inline constexpr std::size_t kSaveMaxStringBytes = std::size_t{1} << 20;

/// The byte layout of the save file "/manager.vorn": one PlayerData record
/// (level name, points) as a .NET Remoting Binary Format record stream.
///
/// This is the pure codec; reading and writing the file itself is the job of
/// SaveLoadSystem.
struct SavedPlayer {
  std::optional<std::string> level;  // empty optional: the level is none
  int32_t points = 0;

  friend bool operator==(const SavedPlayer&, const SavedPlayer&) = default;
};

/// The complete save file for `data`. `level` is written as it is and is
/// expected to be UTF-8 text (the decoder rejects malformed UTF-8).
std::vector<uint8_t> EncodeSaveFile(const SavedPlayer& data);

/// Reads a save file. Anything but a complete, well-formed PlayerData record
/// stream yields no player and an error naming the byte offset and the fault.
/// Never reads outside `bytes`.
vorn::Result<SavedPlayer> DecodeSaveFile(std::span<const uint8_t> bytes);

/// Whether a file that does not decode is intact up to its class record, whose
/// class is not PlayerData: a record of something else rather than a damaged file.
bool IsRecordOfAnotherClass(std::span<const uint8_t> bytes);

}  // namespace VornRunner

#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace VornRunner {

/// The player's own preferences and first-run state: sound and vibration, the tips already
/// shown and the best stars won on each level. They live in a small file of their own beside
/// the save file, whose format is fixed and holds progress only.
struct GameSettings {
  /// Appended to the persistent storage directory, as the save file's name is.
  static constexpr std::string_view kFileName = "/settings.json";

  bool sound = true;
  bool vibration = true;
  /// The browser's drawing-buffer pixels per CSS pixel (0.25–4); 0 lets the page choose and
  /// lower it while frames are slow.
  double density = 0;
  /// Names of the first-run tips already shown ("pickup", "release", "shield", "gate", …).
  std::set<std::string, std::less<>> tipsShown;
  /// Level name → the best stars (1–3) won there.
  std::map<std::string, int, std::less<>> bestStars;

  bool TipShown(std::string_view tip) const { return tipsShown.contains(tip); }
  /// 0 for a level never won.
  int BestStars(std::string_view level) const;
  /// Keeps the better of `stars` and what is already kept; true when that changed the record.
  bool RecordStars(std::string_view level, int stars);

  friend bool operator==(const GameSettings&, const GameSettings&) = default;

  /// The settings file in the current world's storage directory.
  static std::string Path();
  /// The current world's settings. A missing file gives the defaults; a damaged one gives the
  /// defaults too, with a log line naming the file and the fault (the file stays as it was until
  /// the next save replaces it).
  static GameSettings Load();
  /// Replaces the current world's settings file whole, or not at all (logged).
  static bool Save(const GameSettings& settings);

  /// Same, on an explicit path.
  static GameSettings ReadFile(const std::string& path);
  static bool WriteFile(const std::string& path, const GameSettings& settings);
};

}  // namespace VornRunner

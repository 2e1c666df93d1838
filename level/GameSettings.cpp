/*
 * Loads and saves the player's settings as JSON. Load and Save work out the path and pass it to
 * ReadFile and WriteFile; ReadFile checks the size, parses the text and has Decode validate each
 * known key. Any failure along the way yields complete defaults, never a partly filled result.
 * RecordStars changes only the object in memory, so a caller must Save afterwards to keep the
 * record.
 */
#include "level/GameSettings.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstdint>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "level/SaveLoadSystem.h"

namespace VornRunner {
namespace {

// Settings are a handful of flags and names; a bigger file is not ours.
constexpr std::size_t kMaxSettingsBytes = 1 << 20;

// Reads `j` into `out`, or says at which JSON pointer it is wrong. Keys the game does not know
// are left alone, so a newer build's settings still load.
std::string Decode(const nlohmann::json& j, GameSettings& out) {
  if (!j.is_object()) return "/: expected an object";
  // The first letter picks the target field below: 's' means sound, anything else vibration.
  // Another key added to this list needs a different way to choose.
  for (const char* key : {"sound", "vibration"}) {
    // An absent key is no error; the field keeps its default.
    if (!j.contains(key)) continue;
    if (!j[key].is_boolean()) return std::string("/") + key + ": expected true or false";
    (key[0] == 's' ? out.sound : out.vibration) = j[key].get<bool>();
  }
  if (j.contains("density")) {
    const vorn::Result<double> d = vorn::JsonToDouble(j["density"]);
    if (!d) return "/density: " + d.error;
    // Accepts 0, 0.25 and 4 but refuses 0.1. The negated range test also refuses NaN, which fails
    // every comparison.
    if (*d != 0 && !(*d >= 0.25 && *d <= 4)) return "/density: expected 0 or a number from 0.25 to 4";
    out.density = *d;
  }
  if (j.contains("tipsShown")) {
    const auto& tips = j["tipsShown"];
    if (!tips.is_array()) return "/tipsShown: expected a list of names";
    for (std::size_t i = 0; i < tips.size(); ++i) {
      if (!tips[i].is_string()) return "/tipsShown/" + std::to_string(i) + ": expected a name";
      out.tipsShown.insert(tips[i].get<std::string>());
    }
  }
  if (j.contains("bestStars")) {
    const auto& stars = j["bestStars"];
    if (!stars.is_object()) return "/bestStars: expected an object of level names";
    for (const auto& [level, value] : stars.items()) {
      const vorn::Result<int> n = vorn::JsonToInteger<int>(value, 0, 3);
      // A level name may contain "/" or "~", which have a special meaning in a JSON pointer, hence
      // the escaping.
      if (!n) return "/bestStars/" + vorn::EscapePointerToken(level) + ": " + n.error;
      // Zero is valid in the file but not stored, since BestStars already answers 0 for a missing
      // level.
      if (*n > 0) out.bestStars[level] = *n;
    }
  }
  return {};
}

}  // namespace

int GameSettings::BestStars(std::string_view level) const {
  // The map's transparent comparator lets the view be looked up without building a string.
  const auto it = bestStars.find(level);
  return it == bestStars.end() ? 0 : it->second;
}

bool GameSettings::RecordStars(std::string_view level, int stars) {
  // With a best of 2, another 2 returns false and a 3 replaces it. Zero stars on a new level add
  // no entry. Values must not exceed 3, because Decode refuses a file that holds more.
  if (stars <= BestStars(level)) return false;
  bestStars[std::string(level)] = stars;
  return true;
}

std::string GameSettings::Path() {
  return vorn::World::Current().storage().PersistentDataPath() + std::string(kFileName);
}

GameSettings GameSettings::Load() { return ReadFile(Path()); }

bool GameSettings::Save(const GameSettings& settings) { return WriteFile(Path(), settings); }

GameSettings GameSettings::ReadFile(const std::string& path) {
  GameSettings settings;
  struct stat info {};
  // Only a missing file is silent. After any other stat failure info is still zeroed, so the size
  // test passes and the read below reports the problem.
  if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) return settings;
  // Tested before reading, so an oversized file is never pulled into memory.
  if (info.st_size > static_cast<off_t>(kMaxSettingsBytes)) {
    vorn::Log::Error("The settings file " + path + " is too big to be ours; using the default settings");
    return settings;
  }
  const vorn::Result<std::string> text = vorn::ReadTextFile(path);
  if (!text) {
    vorn::Log::Error("Could not read the settings file " + path + ": " + text.error + "; using the default settings");
    return settings;
  }
  const vorn::Result<nlohmann::json> json = vorn::ParseJson(*text, path);
  if (!json) {
    vorn::Log::Error(json.error + "; using the default settings");
    return settings;
  }
  // Decode fills fields as it goes and may stop halfway. With sound false and density 9, sound is
  // already set when the fault is found; the separate object keeps that out of the returned
  // defaults.
  GameSettings read;
  if (const std::string fault = Decode(*json, read); !fault.empty()) {
    vorn::Log::Error("The settings file " + path + " is damaged: " + fault + "; using the default settings");
    return settings;
  }
  return read;
}

bool GameSettings::WriteFile(const std::string& path, const GameSettings& settings) {
  // These keys and value types must match what Decode expects, or the next load falls back to
  // defaults.
  nlohmann::json j = {{"sound", settings.sound},
                      {"vibration", settings.vibration},
                      {"density", settings.density},
                      {"tipsShown", settings.tipsShown},
                      {"bestStars", settings.bestStars}};
  const std::string text = j.dump(1) + "\n";
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  std::string reason;
  // The span only views text, which therefore has to outlive this call.
  if (SaveLoadSystem::ReplaceFile(path, std::span(data, text.size()), reason)) return true;
  vorn::Log::Error("Could not write the settings file " + path + ": " + reason);
  return false;
}

}  // namespace VornRunner

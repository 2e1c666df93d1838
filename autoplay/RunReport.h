#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

namespace vorn {

/// The autoplayer's report, as lines on a stream: one status line per second of a level's game
/// time (both crowds, both fortresses' health, what the frames of that second cost) and one
/// line per level with its outcome and the level saved then. It only formats and prints; what
/// it reports comes from the bot.
class RunReport {
 public:
  /// Both fortresses' health.
  struct Fortresses {
    float player = 0;
    float enemy = 0;
  };

  /// Lines go to `out` (nullptr: none).
  explicit RunReport(std::FILE* out) : out_(out) {}

  /// A new level starts: the frame costs counted so far are dropped.
  void StartLevel();
  /// What a frame cost, wall clock seconds; summed into the next status line.
  void AddFrame(double seconds);
  /// The status line of second `second` of `scene`; `fortresses` when the level has them.
  void PrintStatus(std::string_view scene, int64_t second, int playerCrowd, int enemyCrowd,
                   std::optional<Fortresses> fortresses);
  /// The level's outcome ("won", "lost", "not decided") after `seconds` of game time, with the
  /// fortresses' health then; without fortresses the scene is reported as played.
  void PrintOutcome(std::string_view scene, std::string_view outcome, double seconds,
                    std::optional<Fortresses> fortresses, std::string_view savedLevel);

 private:
  void ResetSecond();
  void Print();

  std::FILE* out_;
  double secondCost_ = 0;
  double secondMaxCost_ = 0;
  int secondFrames_ = 0;
  char line_[256] = {};
};

}  // namespace vorn

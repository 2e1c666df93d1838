/*
 * Gathers frame costs and formats them, with the game's numbers, into one shared line buffer that
 * is then written out. AddFrame keeps a sum, a peak and a count; PrintStatus turns them into
 * average and maximum and clears them, so a status line covers just the frames added since the
 * last reset. PrintOutcome reuses the buffer but leaves those counters alone.
 */
#include "autoplay/RunReport.h"

#include <algorithm>

namespace vorn {

void RunReport::StartLevel() { ResetSecond(); }

void RunReport::ResetSecond() {
  secondCost_ = secondMaxCost_ = 0;
  secondFrames_ = 0;
}

void RunReport::AddFrame(double seconds) {
  secondCost_ += seconds;
  secondMaxCost_ = std::max(secondMaxCost_, seconds);
  ++secondFrames_;
}

void RunReport::PrintStatus(std::string_view scene, int64_t second, int playerCrowd, int enemyCrowd,
                            std::optional<Fortresses> fortresses) {
  // With no frames counted the average is 0 rather than 0/0, a NaN; 60 frames totalling 0.12 s
  // give 2.000 ms.
  const double ms = secondFrames_ > 0 ? secondCost_ * 1000.0 / secondFrames_ : 0.0;
  // A string_view need not be null-terminated, so %.*s takes its length, which must be an int.
  const int nameLength = static_cast<int>(scene.size());
  if (fortresses) {
    // Text beyond the buffer is cut, still null-terminated.
    std::snprintf(line_, sizeof line_,
                  "[%.*s %4lld s] player crowd %d, enemy crowd %d | player fortress %g, enemy fortress %g | frame "
                  "%.3f ms avg, %.3f ms max",
                  nameLength, scene.data(), static_cast<long long>(second), playerCrowd, enemyCrowd, fortresses->player,
                  fortresses->enemy, ms, secondMaxCost_ * 1000.0);
  } else {
    std::snprintf(line_, sizeof line_,
                  "[%.*s %4lld s] player crowd %d, enemy crowd %d | frame %.3f ms avg, %.3f ms max", nameLength,
                  scene.data(), static_cast<long long>(second), playerCrowd, enemyCrowd, ms, secondMaxCost_ * 1000.0);
  }
  Print();
  // Runs even without a stream, since Print returns early on its own.
  ResetSecond();
}

void RunReport::PrintOutcome(std::string_view scene, std::string_view outcome, double seconds,
                             std::optional<Fortresses> fortresses, std::string_view savedLevel) {
  const int nameLength = static_cast<int>(scene.size());
  const int savedLength = static_cast<int>(savedLevel.size());
  if (!fortresses) {
    std::snprintf(line_, sizeof line_,
                  "%.*s: played %.1f s (the scene has no fortresses to decide it); saved level: %.*s", nameLength,
                  scene.data(), seconds, savedLength, savedLevel.data());
  } else {
    std::snprintf(line_, sizeof line_,
                  "%.*s: %.*s after %.1f s (player fortress %g, enemy fortress %g); saved level: %.*s", nameLength,
                  scene.data(), static_cast<int>(outcome.size()), outcome.data(), seconds, fortresses->player,
                  fortresses->enemy, savedLength, savedLevel.data());
  }
  Print();
}

void RunReport::Print() {
  if (!out_) return;
  std::fputs(line_, out_);
  std::fputc('\n', out_);
  // Flushed per line, so a reader sees it at once even when the stream is buffered.
  std::fflush(out_);
}

}  // namespace vorn

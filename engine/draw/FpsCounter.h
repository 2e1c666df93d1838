#pragma once
#include <string_view>

namespace vorn {

/// The frame rate shown on screen: frames counted over periods of half a second, with the
/// slowest frame of each period. The text changes only when a period ends, so showing it
/// builds no string per frame.
class FpsCounter {
 public:
  static constexpr double kPeriodSeconds = 0.5;

  /// Counts a frame shown at `now` (seconds of a monotonic clock).
  void Frame(double now);
  /// "60 fps  16.7 ms max" for the last full period; empty before the first one ends.
  std::string_view text() const { return {text_, static_cast<std::size_t>(length_)}; }
  /// Frames a second over the last full period, and its slowest frame in milliseconds.
  float fps() const { return fps_; }
  float slowestMs() const { return slowestMs_; }

 private:
  double periodStart_ = -1;
  double last_ = -1;
  int frames_ = 0;
  double slowest_ = 0;
  float fps_ = 0;
  float slowestMs_ = 0;
  char text_[40] = {};
  int length_ = 0;
};

}  // namespace vorn

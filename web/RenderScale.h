#pragma once
#include <array>

namespace vorn {

/// The browser's render scale: how many drawing-buffer pixels the page draws per CSS pixel.
/// Filling pixels is most of a phone's frame, so the buffer is capped by a pixel budget and a
/// density, and drops a step at a time while frames come slower than the display's 60 Hz for a
/// second, climbing back when they have kept up for a while. A fixed density (the page's
/// `?density=` or the settings file's) turns the steps off.
class RenderScale {
 public:
  struct Options {
    /// Drawing-buffer pixels at most.
    double pixelBudget = 1.5e6;
    /// Buffer pixels per CSS pixel at most (a phone's 3× is more than its screen shows).
    double maxDensity = 2;
    /// Above 0: this density always (still no more than the device's own), no steps.
    double fixedDensity = 0;
  };

  /// The steps below the ceiling, as fractions of it.
  static constexpr std::array<double, 6> kSteps = {1, 0.85, 0.72, 0.6, 0.5, 0.42};
  /// Frames slower than this (seconds) on average over a second lower the scale.
  static constexpr double kSlowFrame = 1.1 / 60;
  /// Frames at least this quick (seconds) on average count toward raising it again.
  static constexpr double kQuickFrame = 1.05 / 60;
  /// Seconds of quick frames before the first raise; doubled (up to kMaxRaiseWait) whenever a
  /// raise proved too much.
  static constexpr double kRaiseWait = 3;
  static constexpr double kMaxRaiseWait = 48;
  /// A longer time between two frames is a hidden or stalled page, not a slow frame (seconds).
  static constexpr double kStall = 2;

  explicit RenderScale(const Options& options) : options_(options) {}

  /// The canvas's size in CSS pixels and the device's pixels per CSS pixel.
  void SetScreen(double cssWidth, double cssHeight, double deviceRatio);
  /// The time since the previous animation frame, seconds. True when the density changed.
  bool OnFrame(double seconds);
  /// Buffer pixels per CSS pixel now.
  double density() const;
  /// The highest density the budget allows on this screen.
  double ceiling() const { return ceiling_; }
  int step() const { return step_; }

 private:
  void StartWindow();

  Options options_;
  double ceiling_ = 1;
  int step_ = 0;
  double windowTime_ = 0;
  int windowFrames_ = 0;
  double quickTime_ = 0;
  double raiseWait_ = kRaiseWait;
  bool justRaised_ = false;
};

}  // namespace vorn

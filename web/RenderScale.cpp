/*
 * Chooses the drawing buffer's density in two parts: SetScreen sets a ceiling from the screen, and
 * OnFrame moves a step index below it, judging frame times averaged over windows of at least one
 * second. density() multiplies the two, unless a fixed density is set.
 */
#include "web/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace vorn {

void RenderScale::SetScreen(double cssWidth, double cssHeight, double deviceRatio) {
  const double ratio = deviceRatio > 0 ? deviceRatio : 1;
  if (options_.fixedDensity > 0) {
    ceiling_ = std::min(options_.fixedDensity, ratio);
    return;
  }
  const double area = std::max(1.0, cssWidth) * std::max(1.0, cssHeight);
  // Density scales both sides, so the budget limits its square: 400 by 900 CSS pixels allow
  // sqrt(1.5e6 / 360000), about 2.04, and the default maxDensity of 2 wins on a 3x screen.
  ceiling_ = std::min({ratio, options_.maxDensity, std::sqrt(options_.pixelBudget / area)});
}

double RenderScale::density() const {
  if (options_.fixedDensity > 0) return ceiling_;
  return ceiling_ * kSteps[static_cast<std::size_t>(step_)];
}

void RenderScale::StartWindow() {
  windowTime_ = 0;
  windowFrames_ = 0;
}

bool RenderScale::OnFrame(double seconds) {
  if (options_.fixedDensity > 0) return false;
  // A page that was hidden says nothing about drawing: start over. (A frame of up to two
  // seconds is only slow, and counts.)
  if (seconds <= 0 || seconds > kStall) {
    StartWindow();
    return false;
  }
  windowTime_ += seconds;
  ++windowFrames_;
  if (windowTime_ < 1) return false;
  const double mean = windowTime_ / windowFrames_;
  const double span = windowTime_;
  StartWindow();
  const int lowest = static_cast<int>(kSteps.size()) - 1;
  if (mean > kSlowFrame) {
    quickTime_ = 0;
    // The first full window after a raise was slow, so the next raise waits longer: 3, 6, 12
    // seconds and so on.
    if (justRaised_) raiseWait_ = std::min(kMaxRaiseWait, raiseWait_ * 2);
    justRaised_ = false;
    if (step_ == lowest) return false;
    ++step_;
    return true;
  }
  justRaised_ = false;
  if (mean > kQuickFrame || step_ == 0) {
    quickTime_ = 0;
    return false;
  }
  quickTime_ += span;
  if (quickTime_ < raiseWait_) return false;
  quickTime_ = 0;
  --step_;
  justRaised_ = true;
  return true;
}

}  // namespace vorn

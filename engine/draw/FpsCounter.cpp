/*
 * Counts frames and keeps the longest gap between them, then turns both into text once half a
 * second has passed.
 */
#include "engine/draw/FpsCounter.h"

#include <algorithm>
#include <cstdio>

namespace vorn {

void FpsCounter::Frame(double now) {
  if (last_ < 0) {
    periodStart_ = last_ = now;
    return;
  }
  slowest_ = std::max(slowest_, now - last_);
  last_ = now;
  ++frames_;
  const double elapsed = now - periodStart_;
  if (elapsed < kPeriodSeconds) return;
  fps_ = static_cast<float>(frames_ / elapsed);
  slowestMs_ = static_cast<float>(slowest_ * 1000);
  const int n = std::snprintf(text_, sizeof text_, "%.0f fps  %.1f ms max", static_cast<double>(fps_),
                              static_cast<double>(slowestMs_));
  // snprintf returns the untruncated length, so it is clamped to the 39 characters that fit.
  length_ = std::clamp(n, 0, static_cast<int>(sizeof text_) - 1);
  periodStart_ = now;
  frames_ = 0;
  slowest_ = 0;
}

}  // namespace vorn

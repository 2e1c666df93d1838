#pragma once
#include <cstdint>

#include "engine/core/Input.h"
#include "engine/core/TouchTracker.h"
#include "engine/math/Vec2.h"

namespace vorn {

/// The phone's pointer events as the game's touches. Events come between frames in window
/// pixels with y down; this flips them to y up against the window's height and hands them to
/// the one touch tracker, which numbers the fingers and gives them their phases.
class AndroidTouchInput {
 public:
  using Action = TouchTracker::Action;

  /// The window's size in pixels; positions are flipped against its height.
  void OnWindowSize(Vec2 pixels) { window_ = pixels; }
  void OnPointer(Action action, int32_t pointerId, Vec2 windowPixel) {
    touches_.OnPointer(action, pointerId, {windowPixel.x, window_.y - windowPixel.y});
  }
  /// The system took every finger away (the app lost focus).
  void CancelAll() { touches_.CancelAll(); }

  /// Writes this frame's touches, pointer and screen size.
  void Apply(InputState& input);

 private:
  Vec2 window_ = kDefaultScreenSize;
  TouchTracker touches_;
};

}  // namespace vorn

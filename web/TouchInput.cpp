#include "web/TouchInput.h"

namespace vorn {

void TouchInput::OnTouchStart(int64_t identifier, float cssX, float cssY) {
  window_.touches().OnPointer(TouchTracker::Action::Down, identifier, ToPixels(cssX, cssY));
}

void TouchInput::OnTouchMove(int64_t identifier, float cssX, float cssY) {
  window_.touches().OnPointer(TouchTracker::Action::Move, identifier, ToPixels(cssX, cssY));
}

void TouchInput::OnTouchEnd(int64_t identifier, float cssX, float cssY, bool canceled) {
  window_.touches().OnPointer(canceled ? TouchTracker::Action::Cancel : TouchTracker::Action::Up, identifier,
                              ToPixels(cssX, cssY));
}

}  // namespace vorn

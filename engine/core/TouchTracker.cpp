/*
 * Collects pointer events between frames and turns the state they leave into one touch per finger
 * when Apply runs. A lifted finger stays in the list until its final phase has been written, which
 * is why lookups by platform id skip lifted entries. One finger at a time owns the pointer, and
 * hover positions count only while there is no owner.
 */
#include "engine/core/TouchTracker.h"

#include <algorithm>

namespace vorn {

TouchTracker::TouchTracker() { fingers_.reserve(kMaxFingers); }

TouchTracker::Finger* TouchTracker::Find(int64_t pointerId) {
  // Skipping lifted fingers lets a platform id that goes down again before the next frame start a
  // new finger.
  for (Finger& f : fingers_)
    if (f.pointerId == pointerId && !f.up) return &f;
  return nullptr;
}

const TouchTracker::Finger* TouchTracker::Find(int64_t pointerId) const {
  for (const Finger& f : fingers_)
    if (f.pointerId == pointerId && !f.up) return &f;
  return nullptr;
}

bool TouchTracker::IsDown(int64_t pointerId) const { return Find(pointerId) != nullptr; }

int TouchTracker::FreeFingerId() const {
  // Lifted fingers still in the list keep their ids taken. With ids 0 and 2 in use this returns 1.
  for (int id = 0;; ++id)
    if (std::none_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.fingerId == id; })) return id;
}

void TouchTracker::OnPointer(Action action, int64_t pointerId, Vec2 pixel) {
  Finger* finger = Find(pointerId);
  if (action == Action::Down) {
    // A repeated Down for a held finger is dropped, and lifted fingers awaiting their last phase
    // count towards the limit.
    if (finger || fingers_.size() == kMaxFingers) return;
    Finger f;
    f.pointerId = pointerId;
    f.fingerId = FreeFingerId();
    f.position = f.reported = pixel;
    fingers_.push_back(f);
    if (!ownerKnown_) {
      ownerKnown_ = true;
      pointerOwner_ = pointerId;
    }
  } else if (finger) {
    finger->position = pixel;
    finger->up = action == Action::Up || action == Action::Cancel;
    finger->canceled = action == Action::Cancel;
  } else {
    return;
  }
  if (ownerKnown_ && pointerId == pointerOwner_) pointer_ = pixel;
}

void TouchTracker::OnHover(Vec2 pixel) {
  if (!ownerKnown_) pointer_ = pixel;
}

void TouchTracker::CancelAll() {
  for (Finger& f : fingers_) {
    f.up = true;
    f.canceled = true;
  }
}

void TouchTracker::Apply(InputState& input) {
  bool pointerHeld = false;
  for (Finger& f : fingers_) {
    Touch t;
    t.fingerId = f.fingerId;
    if (!f.reportedOnce) {
      // Began where it went down; a finger already lifted ends on the next frame.
      t.phase = TouchPhase::Began;
      t.position = f.reported;
      // `reported` stays at the contact point, so movement before the first frame shows up in the
      // next delta: down at x 100 and moved to 110 gives Began at 100, then a delta of 10.
      f.reportedOnce = true;
    } else {
      t.position = f.position;
      t.deltaPosition = f.position - f.reported;
      if (f.up)
        t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
      else
        t.phase = (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) ? TouchPhase::Moved : TouchPhase::Stationary;
      f.reported = f.position;
      f.done = f.up;
    }
    input.AddTouch(t);
    if (ownerKnown_ && f.pointerId == pointerOwner_ && !f.done) pointerHeld = t.phase == TouchPhase::Began || !f.up;
  }
  input.SetPointer(pointer_, pointerHeld);
  // A finger leaves once its last phase was written.
  std::erase_if(fingers_, [](const Finger& f) { return f.done; });
  // Checked after the erase. Fingers still down do not inherit the pointer; the next Down claims
  // it.
  if (ownerKnown_ &&
      std::none_of(fingers_.begin(), fingers_.end(), [this](const Finger& f) { return f.pointerId == pointerOwner_; }))
    ownerKnown_ = false;
}

}  // namespace vorn

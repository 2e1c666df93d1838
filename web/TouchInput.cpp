/*
 * Turns browser touch events into the game's touches. The first finger down acts as the mouse's
 * primary button, and further fingers take slots in fingers_. Events only update this state; Apply
 * then reports each used slot as one Touch per frame and frees the slot once its end has been
 * reported.
 */
#include "web/TouchInput.h"

namespace vorn {

TouchInput::Finger* TouchInput::Find(int64_t identifier) {
  // Ended slots are passed over, so an identifier that starts again before the next Apply gets a
  // slot of its own.
  for (Finger& f : fingers_)
    if (f.used && !f.ended && f.identifier == identifier) return &f;
  return nullptr;
}

void TouchInput::OnTouchStart(int64_t identifier, float cssX, float cssY) {
  const Vec2 at = ToPixels(cssX, cssY);
  if (!primaryDown_) {
    primaryDown_ = true;
    primary_ = identifier;
    mouse_.OnMouseButton(true, at);
    return;
  }
  if (identifier == primary_ || Find(identifier)) return;
  // The smallest id no other finger holds, as a phone numbers its fingers.
  int id = 1;
  // With ids 1 and 3 held, 1 is taken and the loop stops at 2.
  for (bool taken = true; taken; ++id) {
    taken = false;
    for (const Finger& f : fingers_)
      if (f.used && f.fingerId == id) taken = true;
    if (!taken) break;
  }
  // When no slot is free the finger is dropped, and its later moves and end match nothing.
  for (Finger& f : fingers_) {
    if (f.used) continue;
    f = Finger{};
    f.used = true;
    f.identifier = identifier;
    f.fingerId = id;
    f.position = f.reported = at;
    return;
  }
}

void TouchInput::OnTouchMove(int64_t identifier, float cssX, float cssY) {
  const Vec2 at = ToPixels(cssX, cssY);
  if (primaryDown_ && identifier == primary_) {
    mouse_.OnCursor(at);
  } else if (Finger* f = Find(identifier)) {
    f->position = at;
  }
}

void TouchInput::OnTouchEnd(int64_t identifier, float cssX, float cssY, bool canceled) {
  const Vec2 at = ToPixels(cssX, cssY);
  if (primaryDown_ && identifier == primary_) {
    primaryDown_ = false;
    mouse_.OnMouseButton(false, at);
  } else if (Finger* f = Find(identifier)) {
    f->position = at;
    f->ended = true;
    f->canceled = canceled;
  }
}

void TouchInput::Apply(InputState& input, World* world) {
  input.SetSafeInsets(insets_);
  mouse_.Apply(input, world);
  for (Finger& f : fingers_) {
    if (!f.used) continue;
    Touch t;
    t.fingerId = f.fingerId;
    t.position = f.position;
    t.deltaPosition = {f.position.x - f.reported.x, f.position.y - f.reported.y};
    if (!f.begun) {
      // A finger that came and went between two frames still begins first and ends a frame later.
      t.phase = TouchPhase::Began;
      t.deltaPosition = {};
      f.begun = true;
    } else if (f.ended) {
      t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
      f.used = false;
    } else {
      t.phase = (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    // The next delta counts from here, so several moves between two frames add up to one movement.
    f.reported = f.position;
    input.AddTouch(t);
  }
}

}  // namespace vorn

/*
 * Gathers pointer events into a small list of fingers and turns that list into touches once per
 * frame. OnPointer and CancelAll only record state; Apply writes one touch per finger, presses and
 * clicks buttons, then drops the fingers whose last phase is out. The y flip happens as an event
 * arrives, so the window size must be set before the events that depend on it.
 */
#include "android/TouchTracker.h"

#include <algorithm>

#include "engine/render/UIElements.h"
#include "engine/scene/World.h"

namespace vorn {
namespace {

// Phones track ten fingers at most; more are ignored rather than allocated for.
constexpr std::size_t kMaxFingers = 10;

// Where buttons overlap, the last match in the search order wins.
UIButton* ButtonAt(World& world, Vec2 point) {
  UIButton* hit = nullptr;
  for (UIButton* b : world.FindObjectsOfType<UIButton>())
    if (b->enabled() && b->Contains(point)) hit = b;
  return hit;
}

}  // namespace

TouchTracker::TouchTracker() { fingers_.reserve(kMaxFingers); }

TouchTracker::Finger* TouchTracker::Find(int32_t pointerId) {
  // Skips lifted fingers, so a pointer id used again before the next Apply gets a new entry and
  // the old one still ends.
  for (Finger& f : fingers_)
    if (f.pointerId == pointerId && !f.up) return &f;
  return nullptr;
}

// Gives the smallest id not in the list: with 0 and 2 taken, 1. A lifted finger keeps its id until
// Apply removes it.
int TouchTracker::FreeFingerId() const {
  for (int id = 0;; ++id)
    if (std::none_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.fingerId == id; })) return id;
}

void TouchTracker::OnPointer(Action action, int32_t pointerId, Vec2 windowPixel) {
  // In a window 2000 high, pixel y 300 becomes 1700.
  const Vec2 at{windowPixel.x, window_.y - windowPixel.y};
  Finger* finger = Find(pointerId);
  if (action == Action::Down) {
    if (finger || fingers_.size() == kMaxFingers) return;
    Finger f;
    f.pointerId = pointerId;
    f.fingerId = FreeFingerId();
    // Later moves change only `position`, so Began keeps the landing point. Down at x 100 and
    // moved to 130 before the frame gives Began at 100, then Moved with a delta of 30.
    f.position = f.reported = at;
    fingers_.push_back(f);
    if (pointerOwner_ < 0) pointerOwner_ = pointerId;
  } else if (finger) {
    finger->position = at;
    finger->up = action == Action::Up || action == Action::Cancel;
    finger->canceled = action == Action::Cancel;
  }
  if (pointerId == pointerOwner_) pointer_ = at;
}

void TouchTracker::CancelAll() {
  for (Finger& f : fingers_) {
    f.up = true;
    f.canceled = true;
  }
}

// Keeps the button's id instead of a pointer, as the button may be gone by the release. Release
// reads generation 0 as no button.
void TouchTracker::Press(World& world, Finger& finger, Vec2 at) {
  UIButton* b = ButtonAt(world, at);
  const ObjectId id = b ? b->object().id() : ObjectId{};
  finger.buttonIndex = id.index;
  finger.buttonGeneration = id.generation;
}

void TouchTracker::Release(World& world, Finger& finger) {
  if (finger.buttonGeneration == 0 || finger.canceled) return;
  SceneObject* o = world.Resolve({finger.buttonIndex, finger.buttonGeneration});
  UIButton* b = o && o->activeInHierarchy() ? o->GetComponent<UIButton>() : nullptr;
  if (b && b->enabled() && b->Contains(finger.position)) b->Click();
}

void TouchTracker::Apply(InputState& input, World* world) {
  input.SetScreenSize(window_);
  input.SetMultiTouch(true);
  bool pointerHeld = false;
  for (Finger& f : fingers_) {
    Touch t;
    t.fingerId = f.fingerId;
    const bool owner = f.pointerId == pointerOwner_;
    if (!f.reportedOnce) {
      // Began at where it went down; a finger already lifted ends on the next frame.
      t.phase = TouchPhase::Began;
      t.position = f.reported;
      f.reportedOnce = true;
      if (world) Press(*world, f, f.reported);  // where it went down, though it may have moved on
    } else {
      t.position = f.position;
      t.deltaPosition = {f.position.x - f.reported.x, f.position.y - f.reported.y};
      if (f.up)
        t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
      else
        t.phase = (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) ? TouchPhase::Moved : TouchPhase::Stationary;
      f.reported = f.position;
      // Set only after Began has had its own frame, so a quick tap stays listed until its Ended is
      // written.
      f.done = f.up;
      if (f.up && world) Release(*world, f);
    }
    input.AddTouch(t);
    if (owner) pointerHeld = t.phase == TouchPhase::Began || !f.up;
  }
  input.SetPointer(pointer_, pointerHeld);
  // A finger leaves once its last phase was written.
  std::erase_if(fingers_, [](const Finger& f) { return f.done; });
  // The pointer is not handed to another finger still held; the next one to go down takes it.
  if (std::none_of(fingers_.begin(), fingers_.end(), [this](const Finger& f) { return f.pointerId == pointerOwner_; }))
    pointerOwner_ = -1;
}

}  // namespace vorn

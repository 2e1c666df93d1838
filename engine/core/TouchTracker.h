#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Input.h"
#include "engine/math/Vec2.h"

namespace vorn {

/// Turns a platform's pointer events into the game's touches, one frame at a time. Every front
/// end (the desktop window, the browser, the phone) feeds it the same raw events, so a finger
/// means the same thing everywhere:
/// - events arrive between frames, in screen pixels with y up (the front end flips its own y);
/// - a finger gets the smallest id no other finger holds, from 0, in order of first contact;
///   the desktop mouse's primary button is just such a finger (finger 0 when alone);
/// - `Apply` writes each finger as a touch: Began on the first frame after it went down (where
///   it went down), then Moved or Stationary, Ended (or Canceled) on the frame after it came
///   up; a finger that went down and up between two frames gives Began, then Ended the frame
///   after, so no tap is lost;
/// - the first finger down is also the pointer (held while it is down); with no finger down
///   the pointer stays where `OnHover` last put it (a mouse moving without its button).
class TouchTracker {
 public:
  enum class Action : uint8_t { Down, Move, Up, Cancel };
  /// Fingers tracked at once; more are ignored rather than allocated for.
  static constexpr std::size_t kMaxFingers = 10;

  TouchTracker();
  /// A finger's event; `pointerId` is the platform's id for the contact.
  void OnPointer(Action action, int64_t pointerId, Vec2 pixel);
  /// A pointer moving without contact (a mouse without its button).
  void OnHover(Vec2 pixel);
  /// The system took every finger away (the app lost focus).
  void CancelAll();
  /// Whether a finger with this platform id is down and not yet lifted.
  bool IsDown(int64_t pointerId) const;

  /// Writes this frame's touches and the pointer.
  void Apply(InputState& input);

 private:
  struct Finger {
    int64_t pointerId = 0;
    int fingerId = 0;
    Vec2 position;  // the latest event's
    Vec2 reported;  // the position of the last touch written
    bool reportedOnce = false;
    bool up = false;
    bool canceled = false;
    bool done = false;  // its Ended or Canceled was written
  };
  Finger* Find(int64_t pointerId);
  const Finger* Find(int64_t pointerId) const;
  int FreeFingerId() const;

  std::vector<Finger> fingers_;
  Vec2 pointer_;
  bool ownerKnown_ = false;
  int64_t pointerOwner_ = 0;
};

}  // namespace vorn

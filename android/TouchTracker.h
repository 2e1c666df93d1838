#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Input.h"
#include "engine/math/Vec2.h"

namespace vorn {

class World;

/// Turns the phone's pointer events into the game's touches, one frame at a time. Events come
/// between frames in window pixels with y down; `Apply` writes each finger as a touch with y up:
/// Began on the first frame after it went down, then Moved or Stationary, Ended (or Canceled) on
/// the frame after it came up. A finger that goes down and up between two frames gives Began,
/// then Ended the frame after, so no tap is lost. Any finger clicks the on-screen button it
/// went down and came up on; the first finger down is also the pointer.
class TouchTracker {
 public:
  enum class Action : uint8_t { Down, Move, Up, Cancel };

  TouchTracker();
  /// The window's size in pixels; positions are flipped against its height.
  void OnWindowSize(Vec2 pixels) { window_ = pixels; }
  void OnPointer(Action action, int32_t pointerId, Vec2 windowPixel);
  /// The system took every finger away (the app lost focus).
  void CancelAll();

  /// Writes this frame's touches, pointer and screen size, and clicks buttons of `world`.
  void Apply(InputState& input, World* world = nullptr);

 private:
  struct Finger {
    int32_t pointerId = 0;
    int fingerId = 0;
    Vec2 position;  // y up
    Vec2 reported;  // the position of the last touch written
    bool reportedOnce = false;
    bool up = false;
    bool canceled = false;
    bool done = false;  // its Ended or Canceled was written
    // The button it went down on, by object slot.
    uint32_t buttonIndex = 0;
    uint32_t buttonGeneration = 0;
  };
  Finger* Find(int32_t pointerId);
  int FreeFingerId() const;
  static void Press(World& world, Finger& finger, Vec2 at);
  static void Release(World& world, Finger& finger);

  Vec2 window_ = kDefaultScreenSize;
  std::vector<Finger> fingers_;
  Vec2 pointer_;
  int32_t pointerOwner_ = -1;
};

}  // namespace vorn

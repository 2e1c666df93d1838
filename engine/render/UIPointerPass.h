#pragma once
#include <array>
#include <cstdint>

#include "engine/scene/Ref.h"

namespace vorn {

class InputState;
class World;

/// Presses the on-screen buttons (`UIButton`) from the frame's touches, with one rule for
/// every source of input (a finger, the desktop mouse, which is finger 0, an input script and
/// the autoplayer): a touch that begins on a button presses it, and the same touch ending on
/// that button, while it is still shown and enabled, clicks it. A canceled touch clicks
/// nothing. The frame loop runs it once a frame, after the input is complete and before the
/// frame's components.
class UIPointerPass {
 public:
  void Run(World& world, const InputState& input);

 private:
  struct Press {
    bool used = false;
    int fingerId = 0;
    ObjectId button;  // the pressed button's object
  };
  Press* Find(int fingerId);

  // One press per finger; as many fingers as a phone tracks.
  std::array<Press, 10> presses_{};
};

}  // namespace vorn

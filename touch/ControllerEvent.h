#pragma once
#include "engine/math/Vec2.h"
#include "engine/scene/Signal.h"

namespace VornRunner {

/// The drag signal of the touch event source: raised with a finger's movement of the frame,
/// in screen pixels (x to the right, y upward).
using ControllerEvent = vorn::Signal<vorn::Vec2>;

}  // namespace VornRunner

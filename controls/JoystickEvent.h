#pragma once
#include "engine/math/Vec2.h"
#include "engine/scene/Signal.h"

namespace VornRunner {

/// The joystick's direction signal: raised with the knob's unit direction (or zero).
using JoystickEvent = vorn::Signal<vorn::Vec2>;

}  // namespace VornRunner

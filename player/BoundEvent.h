#pragma once
#include "engine/scene/Signal.h"

namespace VornRunner {

/// The wall-sensing signal: raised with whether a wall lies within reach.
using BoundEvent = vorn::Signal<bool>;

}  // namespace VornRunner

#pragma once

#include "toolkit/VornInput.h"

// Short names for a button's states, so the tables of cases read as one line each.
using ButtonStates = VornInput::ButtonStates;
inline constexpr ButtonStates kOff = ButtonStates::Off;
inline constexpr ButtonStates kDown = ButtonStates::ButtonDown;
inline constexpr ButtonStates kHeld = ButtonStates::ButtonPressed;
inline constexpr ButtonStates kUp = ButtonStates::ButtonUp;

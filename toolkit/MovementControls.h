#pragma once

/// Which on-screen movement control the input manager's mobile mode uses. It is
/// reported in ControlsModeEvent. The input manager refers to this enumeration as
/// its own MovementControls (e.g. through a member alias), so both spellings name
/// the same type.
enum class MovementControls : int {
  Joystick = 0,
  Arrows = 1,
};

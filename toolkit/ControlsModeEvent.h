#pragma once

#include "toolkit/MovementControls.h"
#include "toolkit/VornEventManager.h"

/// Announces the input manager's decision between mobile and desktop controls.
struct ControlsModeEvent {
  bool Status = false;  // true: mobile controls on
  MovementControls MovementControl = MovementControls::Joystick;

  constexpr ControlsModeEvent() = default;
  constexpr ControlsModeEvent(bool status, MovementControls movementControl)
      : Status(status), MovementControl(movementControl) {}

  /// The record raised by the last Trigger.
  static ControlsModeEvent e;

  /// Stores the values in `e`, then raises a copy of `e` on the bus.
  static void Trigger(bool status, MovementControls movementControl) {
    e.Status = status;
    e.MovementControl = movementControl;
    VornEventManager::TriggerEvent<ControlsModeEvent>(e);
  }
};

inline constinit ControlsModeEvent ControlsModeEvent::e{};

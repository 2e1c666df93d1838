#pragma once

#include <string>
#include <utility>

#include "toolkit/VornEventManager.h"

/// A named, general-purpose game event.
struct VornGameEvent {
  std::string EventName;

  VornGameEvent() = default;
  explicit VornGameEvent(std::string newName) : EventName(std::move(newName)) {}

  /// The record raised by the last Trigger.
  static VornGameEvent e;

  /// Stores `newName` in `e`, then raises a copy of `e` on the bus.
  static void Trigger(std::string newName) {
    e.EventName = std::move(newName);
    VornEventManager::TriggerEvent<VornGameEvent>(e);
  }
};

inline VornGameEvent VornGameEvent::e;

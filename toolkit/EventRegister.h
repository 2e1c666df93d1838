#pragma once

#include <functional>

#include "toolkit/VornEventManager.h"

/// Convenience operations for listeners: start or stop listening to one record
/// type through the event bus.
class EventRegister {
 public:
  EventRegister() = delete;

  /// A callable that takes a T and returns nothing.
  template <class T>
  using Delegate = std::function<void(T)>;

  template <VornEventRecord EventType>
  static void VornEventStartListening(VornEventListener<EventType>& caller) {
    VornEventManager::AddListener<EventType>(caller);
  }

  template <VornEventRecord EventType>
  static void VornEventStopListening(VornEventListener<EventType>& caller) {
    VornEventManager::RemoveListener<EventType>(caller);
  }
};

#pragma once

#include <functional>
#include <type_traits>
#include <vector>

#include "engine/scene/Ref.h"
#include "toolkit/VornEventManager.h"

namespace vorn {
class SceneObject;
}

// Property convention of the toolkit's classes: a property X is read with X()
// and written with SetX(); a setter that only the class and its subclasses may
// use is protected.

/// A state machine whose change events can be switched on and off.
class VornIStateMachine {
 public:
  virtual ~VornIStateMachine() = default;

  virtual bool TriggerEvents() const = 0;
  virtual void SetTriggerEvents(bool value) = 0;

 protected:
  VornIStateMachine() = default;
  VornIStateMachine(const VornIStateMachine&) = default;
  VornIStateMachine& operator=(const VornIStateMachine&) = default;
};

template <class T>
concept VornStateEnum = std::is_enum_v<T>;

template <VornStateEnum T>
class VornStateMachine;

/// Raised on the bus by a VornStateMachine<T> whose TriggerEvents is set, on every
/// change. Each enumeration T gives its own record type, hence its own bus key.
template <VornStateEnum T>
struct VornStateChangeEvent {
  /// Empty once the object is destroyed.
  vorn::Ref<vorn::SceneObject> Target;
  VornStateMachine<T>* TargetStateMachine = nullptr;
  T NewState{};
  T PreviousState{};

  /// Fills the record from the machine as it is now.
  explicit VornStateChangeEvent(VornStateMachine<T>& stateMachine)
      : Target(stateMachine.Target),
        TargetStateMachine(&stateMachine),
        NewState(stateMachine.CurrentState()),
        PreviousState(stateMachine.PreviousState()) {}
};

/// Remembers a current and a previous state of the enumeration T. Any state may
/// follow any state, including the current one. On every change it calls the
/// OnStateChange callables (in the order they stand in the list) and then, when
/// TriggerEvents is set, raises a VornStateChangeEvent<T> on the event bus.
template <VornStateEnum T>
class VornStateMachine : public VornIStateMachine {
 public:
  using OnStateChangeDelegate = std::function<void()>;

  /// The object whose state this is; may be empty, and becomes empty when the
  /// object is destroyed. Copied into change events.
  vorn::Ref<vorn::SceneObject> Target;

  /// Called on every change; may be empty.
  std::vector<OnStateChangeDelegate> OnStateChange;

  VornStateMachine(vorn::SceneObject* target, bool triggerEvents) : Target(target) { SetTriggerEvents(triggerEvents); }

  bool TriggerEvents() const override { return _triggerEvents; }
  void SetTriggerEvents(bool value) override { _triggerEvents = value; }

  T CurrentState() const { return _currentState; }
  T PreviousState() const { return _previousState; }

  /// The current state becomes the previous one and `newState` the current one.
  virtual void ChangeState(T newState) {
    _previousState = _currentState;
    _currentState = newState;
    AnnounceChange();
  }

  /// The current state becomes the previous one again; the previous state stays.
  virtual void RestorePreviousState() {
    _currentState = _previousState;
    AnnounceChange();
  }

 protected:
  void SetCurrentState(T value) { _currentState = value; }
  void SetPreviousState(T value) { _previousState = value; }

  /// Calls the change callables, then raises the change event if enabled.
  void AnnounceChange() {
    if (!OnStateChange.empty()) {
      // Callables added or removed by a callable take effect from the next change.
      const std::vector<OnStateChangeDelegate> callables = OnStateChange;
      for (const auto& callable : callables) {
        if (callable) {
          callable();
        }
      }
    }
    if (TriggerEvents()) {
      VornEventManager::TriggerEvent<VornStateChangeEvent<T>>(VornStateChangeEvent<T>(*this));
    }
  }

 private:
  bool _triggerEvents = false;
  T _currentState{};
  T _previousState{};
};

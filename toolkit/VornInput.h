#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/scene/SceneComponent.h"
#include "toolkit/VornPlatformInput.h"
#include "toolkit/VornStateMachine.h"

/// The toolkit's virtual buttons: a named input button's per-frame readings (held,
/// went down, went up) become the cycle Off -> ButtonDown -> ButtonPressed ->
/// ButtonUp -> Off, kept in a state machine that game code can read at any time.
/// The input manager creates and drives the buttons.
///
/// VornInput itself is a component with no fields and no steps of its own; it
/// groups the button types and ProcessAxisAsButton, and nothing depends on it
/// being attached to an object.
class VornInput : public vorn::SceneComponent {
  VORN_COMPONENT(VornInput);

 public:
  enum class ButtonStates : int {
    Off = 0,            // not held
    ButtonDown = 1,     // went down in this frame
    ButtonPressed = 2,  // held
    ButtonUp = 3,       // released in this frame
  };

  enum class AxisTypes : int {
    Positive = 0,  // pressed at or above the threshold
    Negative = 1,  // pressed at or below the threshold
  };

  /// One virtual button. Each of its three callables, when set, takes over the
  /// matching transition: the state then moves only if the callable moves it.
  /// Buttons are movable, not copyable.
  class IMButton {
   public:
    using ButtonDownMethodDelegate = std::function<void()>;
    using ButtonPressedMethodDelegate = std::function<void()>;
    using ButtonUpMethodDelegate = std::function<void()>;

    // The platform's input-button name read for this button: player id, "_", button id.
    std::string ButtonID;
    ButtonDownMethodDelegate ButtonDownMethod;
    ButtonPressedMethodDelegate ButtonPressedMethod;
    ButtonUpMethodDelegate ButtonUpMethod;

    // A new button is Off, with previous state Off. Its state machine has no
    // target and raises no events.
    IMButton(const std::string& playerID, const std::string& buttonID, ButtonDownMethodDelegate btnDown,
             ButtonPressedMethodDelegate btnPressed, ButtonUpMethodDelegate btnUp)
        : ButtonID(playerID + "_" + buttonID),
          ButtonDownMethod(std::move(btnDown)),
          ButtonPressedMethod(std::move(btnPressed)),
          ButtonUpMethod(std::move(btnUp)),
          _state(std::make_unique<VornStateMachine<ButtonStates>>(nullptr, false)) {
      _state->ChangeState(ButtonStates::Off);
    }

    virtual ~IMButton() = default;
    IMButton(const IMButton&) = delete;
    IMButton& operator=(const IMButton&) = delete;
    IMButton(IMButton&&) = default;
    IMButton& operator=(IMButton&&) = default;

    VornStateMachine<ButtonStates>& State() { return *_state; }
    const VornStateMachine<ButtonStates>& State() const { return *_state; }

    virtual void TriggerButtonDown() { Transition(ButtonDownMethod, ButtonStates::ButtonDown); }
    virtual void TriggerButtonPressed() { Transition(ButtonPressedMethod, ButtonStates::ButtonPressed); }
    virtual void TriggerButtonUp() { Transition(ButtonUpMethod, ButtonStates::ButtonUp); }

   protected:
    void SetState(std::unique_ptr<VornStateMachine<ButtonStates>> state) { _state = std::move(state); }

   private:
    void Transition(const std::function<void()>& method, ButtonStates state) {
      if (method) {
        method();
      } else {
        _state->ChangeState(state);
      }
    }

    std::unique_ptr<VornStateMachine<ButtonStates>> _state;
  };

  /// The next state of a button driven by the analog axis `axisName` (its
  /// smoothed reading in this frame). Stores nothing; the caller keeps the state.
  static ButtonStates ProcessAxisAsButton(const std::string& axisName, float threshold, ButtonStates currentState,
                                          AxisTypes AxisType) {
    return ProcessAxisValueAsButton(VornReadInputAxis(axisName), threshold, currentState, AxisType);
  }

  /// The same step for an axis value already read. Exactly the threshold counts
  /// as pressed. A press lasting one step gives ButtonDown then Off (no ButtonUp);
  /// a press right after ButtonUp goes straight to ButtonPressed.
  static constexpr ButtonStates ProcessAxisValueAsButton(float axisValue, float threshold, ButtonStates currentState,
                                                         AxisTypes AxisType) {
    const bool released = AxisType == AxisTypes::Positive ? axisValue < threshold : axisValue > threshold;
    switch (currentState) {
      case ButtonStates::Off:
        return released ? ButtonStates::Off : ButtonStates::ButtonDown;
      case ButtonStates::ButtonDown:
        return released ? ButtonStates::Off : ButtonStates::ButtonPressed;
      case ButtonStates::ButtonPressed:
        return released ? ButtonStates::ButtonUp : ButtonStates::ButtonPressed;
      case ButtonStates::ButtonUp:
        return released ? ButtonStates::Off : ButtonStates::ButtonPressed;
    }
    return currentState;
  }
};

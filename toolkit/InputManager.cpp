/*
 * Turns platform axes and buttons, or values pushed in through the setters, into two movement
 * vectors and a state for each button. On a desktop frame a platform read fires a button's
 * trigger, the trigger calls back one of the manager's virtual handlers, and the handler changes
 * the state of the button in the matching slot. The late step then settles the short-lived down
 * and up states, directly or through a one-frame routine. Slots, list, handlers and reflected
 * names all come from one macro table, so a position means the same button everywhere. Axis names
 * and buttons take PlayerID when they are built, so set-up has to run again after it changes.
 */
#include "toolkit/InputManager.h"

#include <utility>

#include "engine/core/Input.h"
#include "engine/scene/Reflect.h"
#include "toolkit/ControlsModeEvent.h"

namespace vorn {

// A button in a dump: {"ButtonID": …, "State": n, "PreviousState": n}, or null
// before it exists. Buttons are made by their input manager, never by scene
// data, and a spawned copy makes its own.
template <>
struct FieldTraits<InputManager::IMButtonPtr> {
  // Accepting null leaves the target untouched. The object that Write produces for an existing
  // button is refused, so such a dump cannot be loaded back.
  static void Read(InputManager::IMButtonPtr&, const nlohmann::json& j, FieldReadContext&) {
    if (!j.is_null()) {
      throw FieldError{"buttons are made by the input manager; only null is accepted", ""};
    }
  }
  static nlohmann::json Write(const InputManager::IMButtonPtr& button) {
    if (!button) {
      return nullptr;
    }
    // Each inner pair starts with a string, which makes the JSON library build an object here
    // rather than an array. The states go out as their integer values.
    return {{"ButtonID", button->ButtonID},
            {"State", static_cast<int>(button->State().CurrentState())},
            {"PreviousState", static_cast<int>(button->State().PreviousState())}};
  }
  // Copying the shared pointer would make both managers share one button, whose callbacks are
  // bound to the source manager. Null keeps them apart until the copy runs its own
  // InitializeButtons.
  static void Copy(const InputManager::IMButtonPtr&, InputManager::IMButtonPtr& to, const CopyMap&) { to = nullptr; }
};

// The button list in a dump: the buttons as above, in list order.
template <>
struct FieldTraits<std::vector<InputManager::IMButtonPtr>> {
  static void Read(std::vector<InputManager::IMButtonPtr>&, const nlohmann::json& j, FieldReadContext&) {
    // The empty array is accepted because Write gives [] for a manager whose buttons were not
    // created yet.
    if (!j.is_null() && !(j.is_array() && j.empty())) {
      throw FieldError{"buttons are made by the input manager; only null or [] is accepted", ""};
    }
  }
  static nlohmann::json Write(const std::vector<InputManager::IMButtonPtr>& list) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& button : list) {
      out.push_back(FieldTraits<InputManager::IMButtonPtr>::Write(button));
    }
    return out;
  }
  static void Copy(const std::vector<InputManager::IMButtonPtr>&, std::vector<InputManager::IMButtonPtr>& to,
                   const CopyMap&) {
    to.clear();
  }
};

}  // namespace vorn

VORN_REGISTER_COMPONENT(InputManager, "")

void InputManager::Reflect(vorn::TypeBuilder<InputManager>& type) {
  // The strings are the names scene data uses, and some differ from the member: "IsMobile" binds
  // _isMobile. A loaded IsMobile lasts only until ControlsModeDetection decides the mode again.
  type.Field("InputDetectionActive", &InputManager::InputDetectionActive)
      .Field("PlayerID", &InputManager::PlayerID)
      .Field("AutoMobileDetection", &InputManager::AutoMobileDetection)
      .Field("ForcedMode", &InputManager::ForcedMode)
      .Field("HideMobileControlsInEditor", &InputManager::HideMobileControlsInEditor)
      .Field("MovementControl", &InputManager::MovementControl)
      .Field("DelayedButtonPresses", &InputManager::DelayedButtonPresses)
      .Field("IsMobile", &InputManager::_isMobile)
      .Field("SmoothMovement", &InputManager::SmoothMovement)
      .Field("Threshold", &InputManager::Threshold);
// For Jump this registers "JumpButton" bound to _JumpButton.
#define VORN_IM_FIELD(Name) type.Field(#Name "Button", &InputManager::_##Name##Button);
  VORN_INPUT_MANAGER_BUTTONS(VORN_IM_FIELD)
#undef VORN_IM_FIELD
  type.Field("ShootAxis", &InputManager::_shootAxis)
      .Field("SecondaryShootAxis", &InputManager::_secondaryShootAxis)
      .Field("ButtonList", &InputManager::ButtonList)
      .Field("_primaryMovement", &InputManager::_primaryMovement)
      .Field("_secondaryMovement", &InputManager::_secondaryMovement)
      .Field("_axisHorizontal", &InputManager::_axisHorizontal)
      .Field("_axisVertical", &InputManager::_axisVertical)
      .Field("_axisSecondaryHorizontal", &InputManager::_axisSecondaryHorizontal)
      .Field("_axisSecondaryVertical", &InputManager::_axisSecondaryVertical)
      .Field("_axisShoot", &InputManager::_axisShoot)
      .Field("_axisShootSecondary", &InputManager::_axisShootSecondary);

  type.Method("Initialization", &InputManager::Initialization)
      .Method("ControlsModeDetection", &InputManager::ControlsModeDetection)
      .Method("InitializeButtons", &InputManager::InitializeButtons)
      .Method("InitializeAxis", &InputManager::InitializeAxis)
      .Method("GetInputButtons", &InputManager::GetInputButtons)
      .Method("ProcessButtonStates", &InputManager::ProcessButtonStates)
      .Method("SetShootAxis", &InputManager::SetShootAxis)
      // The names SetMovement and SetSecondaryMovement bind the setters that take
      // a value; the per-frame readers of the same names are for subclasses.
      .Method("SetMovement", static_cast<void (InputManager::*)(vorn::Vec2)>(&InputManager::SetMovement))
      .Method("SetSecondaryMovement",
              static_cast<void (InputManager::*)(vorn::Vec2)>(&InputManager::SetSecondaryMovement))
      .Method("SetHorizontalMovement", &InputManager::SetHorizontalMovement)
      .Method("SetVerticalMovement", &InputManager::SetVerticalMovement)
      .Method("SetSecondaryHorizontalMovement", &InputManager::SetSecondaryHorizontalMovement)
      .Method("SetSecondaryVerticalMovement", &InputManager::SetSecondaryVerticalMovement);
// For Jump this registers JumpButtonDown, JumpButtonPressed and JumpButtonUp. The handlers are
// virtual, so a call through these member pointers reaches a subclass's override.
#define VORN_IM_METHODS(Name)                                            \
  type.Method(#Name "ButtonDown", &InputManager::Name##ButtonDown)       \
      .Method(#Name "ButtonPressed", &InputManager::Name##ButtonPressed) \
      .Method(#Name "ButtonUp", &InputManager::Name##ButtonUp);
  VORN_INPUT_MANAGER_BUTTONS(VORN_IM_METHODS)
#undef VORN_IM_METHODS
}

// Maps an index to the member that holds the button, through a table expanded from the same macro
// as ButtonIndex: Jump is 0 and Throw is 17. The index is not range-checked, so it must be below
// kButtonCount.
InputManager::IMButtonPtr& InputManager::ButtonSlot(ButtonIndex index) {
  static constexpr std::array<IMButtonPtr InputManager::*, kButtonCount> kSlots = {
#define VORN_IM_SLOT(Name) &InputManager::_##Name##Button,
      VORN_INPUT_MANAGER_BUTTONS(VORN_IM_SLOT)
#undef VORN_IM_SLOT
  };
  return this->*kSlots[static_cast<std::size_t>(index)];
}

const InputManager::IMButtonPtr& InputManager::ButtonSlot(ButtonIndex index) const {
  // Dropping const is harmless here because the other overload only selects a member, and the
  // result is handed out as const again.
  return const_cast<InputManager*>(this)->ButtonSlot(index);
}

void InputManager::ChangeButtonState(ButtonIndex index, ButtonStates state) {
  // The slot and ButtonList share the same object, so a change made here is what
  // ProcessButtonStates sees in the late step.
  if (const IMButtonPtr& button = ButtonSlot(index)) {
    button->State().ChangeState(state);
  }
}

// --- Set-up -----------------------------------------------------------------

void InputManager::OnFirstTick() { Initialization(); }

void InputManager::Initialization() {
  // Detection raises its events synchronously. On the first run the buttons do not exist yet at
  // that point, so a listener that calls a button handler from its callback has no effect.
  ControlsModeDetection();
  InitializeButtons();
  InitializeAxis();
}

// Applies the rules from weakest to strongest, announcing each one that holds, so the last
// announcement matches the final mode. With AutoMobileDetection set and ForcedMode at Desktop,
// listeners receive false, true, false and _isMobile ends false. Each event goes out before
// _isMobile is assigned, so a listener that reads IsMobile() in its callback gets the value from
// before that step.
void InputManager::ControlsModeDetection() {
  ControlsModeEvent::Trigger(false, MovementControls::Joystick);
  _isMobile = false;
  if (AutoMobileDetection) {
    ControlsModeEvent::Trigger(true, MovementControl);
    _isMobile = true;
  }
  if (ForcedMode == InputForcedMode::Mobile) {
    ControlsModeEvent::Trigger(true, MovementControl);
    _isMobile = true;
  }
  if (ForcedMode == InputForcedMode::Desktop) {
    ControlsModeEvent::Trigger(false, MovementControls::Joystick);
    _isMobile = false;
  }
}

void InputManager::InitializeButtons() {
  // The manager's handlers by button, in table order; the buttons call them
  // virtually, so a subclass's handlers take over.
  struct Handlers {
    void (InputManager::*down)();
    void (InputManager::*pressed)();
    void (InputManager::*up)();
  };
  static constexpr std::array<Handlers, kButtonCount> kHandlers = {{
#define VORN_IM_HANDLER_ROW(Name) \
  {&InputManager::Name##ButtonDown, &InputManager::Name##ButtonPressed, &InputManager::Name##ButtonUp},
      VORN_INPUT_MANAGER_BUTTONS(VORN_IM_HANDLER_ROW)
#undef VORN_IM_HANDLER_ROW
  }};

  // Starts a fresh list, so a repeated call replaces the buttons instead of adding eighteen more.
  // Old buttons still held by a waiting routine live until it ends.
  ButtonList = {};
  ButtonList.reserve(kButtonCount);
  for (std::size_t i = 0; i < kButtonCount; ++i) {
    const Handlers& h = kHandlers[i];
    // The callbacks hold a plain pointer to this manager, so they must not be called after it is
    // destroyed. The member pointer is copied into each lambda.
    auto button = std::make_shared<IMButton>(
        PlayerID, std::string(kButtonIds[i]), [this, m = h.down] { (this->*m)(); },
        [this, m = h.pressed] { (this->*m)(); }, [this, m = h.up] { (this->*m)(); });
    // The slot takes its copy first, since the move on the next line empties the local pointer.
    ButtonSlot(static_cast<ButtonIndex>(i)) = button;
    ButtonList.push_back(std::move(button));
  }
}

void InputManager::InitializeAxis() {
  // With PlayerID "Player1" this gives "Player1_Horizontal". The names are stored, so frame reads
  // do not build strings.
  _axisHorizontal = PlayerID + "_Horizontal";
  _axisVertical = PlayerID + "_Vertical";
  _axisSecondaryHorizontal = PlayerID + "_SecondaryHorizontal";
  _axisSecondaryVertical = PlayerID + "_SecondaryVertical";
  _axisShoot = PlayerID + "_ShootAxis";
  _axisShootSecondary = PlayerID + "_SecondaryShootAxis";
}

// --- Frame steps ------------------------------------------------------------

void InputManager::OnFrame() {
  // Reading the platform here would overwrite the movement that the setters supplied in mobile
  // mode.
  if (_isMobile) {
    return;
  }
  if (InputDetectionActive) {
    // This overload has no mode check of its own and relies on the two above. Axes are read before
    // buttons, so handlers run from GetInputButtons already see this frame's movement.
    SetMovement();
    SetSecondaryMovement();
    SetShootAxis();
    GetInputButtons();
  }
}

// Not gated by mode or InputDetectionActive, so a button left in ButtonDown or ButtonUp still
// settles after detection is switched off.
void InputManager::OnLateFrame() { ProcessButtonStates(); }

float InputManager::ReadMovementAxis(const std::string& axisName) const {
  return SmoothMovement ? vorn::Input::GetAxis(axisName) : vorn::Input::GetAxisRaw(axisName);
}

void InputManager::SetMovement() {
  _primaryMovement = {ReadMovementAxis(_axisHorizontal), ReadMovementAxis(_axisVertical)};
}

void InputManager::SetSecondaryMovement() {
  if (!_isMobile && InputDetectionActive) {
    _secondaryMovement = {ReadMovementAxis(_axisSecondaryHorizontal), ReadMovementAxis(_axisSecondaryVertical)};
  }
}

void InputManager::SetShootAxis() {
  // Repeats OnFrame's checks because scene data can call this method directly by name.
  if (!_isMobile && InputDetectionActive) {
    // The previous state goes in and the result replaces it. With the default Threshold.y of 0.4
    // the primary axis is tested against 0.4 on the positive side and the secondary against -0.4
    // on the negative side.
    _shootAxis = VornInput::ProcessAxisAsButton(_axisShoot, Threshold.y, _shootAxis, AxisTypes::Positive);
    _secondaryShootAxis =
        VornInput::ProcessAxisAsButton(_axisShootSecondary, -Threshold.y, _secondaryShootAxis, AxisTypes::Negative);
  }
}

void InputManager::GetInputButtons() {
  // By index and with the list's length read again at every step: a handler may
  // re-create the buttons. Each button is held while its triggers run.
  for (std::size_t i = 0; i < ButtonList.size(); ++i) {
    const IMButtonPtr button = ButtonList[i];
    if (!button) {
      continue;
    }
    // This reference points into the button, so it stays valid only because the local shared
    // pointer keeps the button alive if a handler rebuilds the list.
    const std::string& id = button->ButtonID;
    // The order of the three checks matters, as the last trigger to run decides the state. With
    // the default handlers, a frame that reads both held and down ends in ButtonDown, and one that
    // also reads up ends in ButtonUp.
    if (vorn::Input::GetButton(id)) {
      button->TriggerButtonPressed();
    }
    if (vorn::Input::GetButtonDown(id)) {
      button->TriggerButtonDown();
    }
    if (vorn::Input::GetButtonUp(id)) {
      button->TriggerButtonUp();
    }
  }
}

void InputManager::ProcessButtonStates() {
  // Covers a late step that runs before set-up has created the buttons.
  if (ButtonList.empty()) {
    InitializeButtons();
  }
  for (std::size_t i = 0; i < ButtonList.size(); ++i) {
    const IMButtonPtr button = ButtonList[i];
    if (!button) {
      continue;
    }
    if (button->State().CurrentState() == ButtonStates::ButtonDown) {
      // With the delay on, the state is still ButtonDown when this step ends, and the routine
      // moves it on later.
      if (DelayedButtonPresses) {
        StartRoutine(DelayButtonPress(button));
      } else {
        button->State().ChangeState(ButtonStates::ButtonPressed);
      }
    }
    // The state is read afresh, but a button just moved to ButtonPressed does not match, so each
    // button advances at most one stage per pass.
    if (button->State().CurrentState() == ButtonStates::ButtonUp) {
      if (DelayedButtonPresses) {
        StartRoutine(DelayButtonRelease(button));
      } else {
        button->State().ChangeState(ButtonStates::Off);
      }
    }
  }
}

// The pointer is taken by value so that the suspended routine owns a share of the button; a
// reference would dangle once the caller's loop variable is gone.
vorn::Routine InputManager::DelayButtonPress(IMButtonPtr button) {
  co_await vorn::NextFrame{};
  // Without this check, a release that arrives during the wait would be overwritten with
  // ButtonPressed and lost.
  if (button->State().CurrentState() == ButtonStates::ButtonDown) {
    button->State().ChangeState(ButtonStates::ButtonPressed);
  }
}

vorn::Routine InputManager::DelayButtonRelease(IMButtonPtr button) {
  co_await vorn::NextFrame{};
  // A new press during the wait has already set ButtonDown, which must not be dropped to Off.
  if (button->State().CurrentState() == ButtonStates::ButtonUp) {
    button->State().ChangeState(ButtonStates::Off);
  }
}

// --- Mobile-mode writers ----------------------------------------------------

void InputManager::SetMovement(vorn::Vec2 movement) { _primaryMovement = movement; }

void InputManager::SetSecondaryMovement(vorn::Vec2 movement) {
  // In desktop mode the value is ignored, since the frame step supplies this vector from the axes.
  if (_isMobile && InputDetectionActive) {
    _secondaryMovement = movement;
  }
}

// Changes one component and keeps the other, so separate horizontal and vertical controls can
// combine: (0.2, 0.5) given 1 becomes (1, 0.5).
void InputManager::SetHorizontalMovement(float horizontalInput) {
  if (_isMobile && InputDetectionActive) {
    _primaryMovement.x = horizontalInput;
  }
}

void InputManager::SetVerticalMovement(float verticalInput) {
  if (_isMobile && InputDetectionActive) {
    _primaryMovement.y = verticalInput;
  }
}

void InputManager::SetSecondaryHorizontalMovement(float horizontalInput) {
  if (_isMobile && InputDetectionActive) {
    _secondaryMovement.x = horizontalInput;
  }
}

void InputManager::SetSecondaryVerticalMovement(float verticalInput) {
  if (_isMobile && InputDetectionActive) {
    _secondaryMovement.y = verticalInput;
  }
}

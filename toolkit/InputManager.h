#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneComponent.h"
#include "toolkit/MovementControls.h"
#include "toolkit/VornInput.h"

// The input manager's eighteen virtual buttons, in creation order: the order of
// ButtonList and of every per-button pass. Each entry X(Name) gives the button id
// "Name" (the platform button read is PlayerID + "_" + "Name"), the property
// NameButton() and the three handlers NameButtonDown(), NameButtonPressed() and
// NameButtonUp(), which scene data can call by those names.
#define VORN_INPUT_MANAGER_BUTTONS(X) \
  X(Jump)                             \
  X(Swim)                             \
  X(Glide)                            \
  X(Interact)                         \
  X(Jetpack)                          \
  X(Run)                              \
  X(Dash)                             \
  X(Fly)                              \
  X(Shoot)                            \
  X(SecondaryShoot)                   \
  X(Reload)                           \
  X(SwitchWeapon)                     \
  X(Pause)                            \
  X(Push)                             \
  X(SwitchCharacter)                  \
  X(TimeControl)                      \
  X(Grab)                             \
  X(Throw)

/// A player's input: eighteen named virtual buttons and two movement vectors.
///
/// Desktop mode reads the platform's named axes and buttons in every frame step:
/// axes PlayerID + "_Horizontal", "_Vertical", "_SecondaryHorizontal",
/// "_SecondaryVertical", "_ShootAxis", "_SecondaryShootAxis" and the buttons
/// PlayerID + "_" + each id above. Mobile mode reads nothing itself; the public
/// setters and button handlers (bindable from scene data, e.g. to on-screen
/// controls) feed it. In both modes the late frame step moves ButtonDown on to
/// ButtonPressed and ButtonUp on to Off, at once or one frame later.
///
/// Set-up: the first-tick step calls Initialization(), which decides the mode
/// (announcing it as ControlsModeEvent on the event bus), creates the buttons and
/// builds the axis names. Calling Initialization (or its parts) again re-decides,
/// re-creates or renames, e.g. after a change of PlayerID.
///
/// A button property is null until InitializeButtons has run; a handler of a
/// button that does not exist yet does nothing.
class InputManager : public vorn::SceneComponent {
  VORN_COMPONENT(InputManager);

 public:
  using ButtonStates = VornInput::ButtonStates;
  using AxisTypes = VornInput::AxisTypes;
  using IMButton = VornInput::IMButton;
  /// Buttons are shared with the routines that advance them, so a button
  /// re-created by InitializeButtons never leaves a routine behind with a
  /// dangling button.
  using IMButtonPtr = std::shared_ptr<IMButton>;

  enum class InputForcedMode : int {
    None = 0,
    Mobile = 1,
    Desktop = 2,
  };
  using MovementControls = ::MovementControls;

  /// The position of each button in creation order.
  enum class ButtonIndex : std::size_t {
#define VORN_IM_INDEX(Name) Name,
    VORN_INPUT_MANAGER_BUTTONS(VORN_IM_INDEX)
#undef VORN_IM_INDEX
  };

  /// The button ids in creation order.
  static constexpr std::array kButtonIds = {
#define VORN_IM_ID(Name) std::string_view(#Name),
      VORN_INPUT_MANAGER_BUTTONS(VORN_IM_ID)
#undef VORN_IM_ID
  };
  static constexpr std::size_t kButtonCount = kButtonIds.size();

  /// Master switch of desktop reading and of the mobile setters.
  bool InputDetectionActive = true;
  /// Prefix of every axis and button name.
  std::string PlayerID = "Player1";
  /// Decide the mode from the device: on the phones the game runs on, set means mobile.
  bool AutoMobileDetection = true;
  /// Forces mobile or desktop mode over the detection.
  InputForcedMode ForcedMode = InputForcedMode::None;
  /// Has no effect at run time.
  bool HideMobileControlsInEditor = false;
  /// Reported in the mobile-mode announcement.
  MovementControls MovementControl = MovementControls::Joystick;
  /// Advance ButtonDown and ButtonUp one frame after the late step that sees them.
  bool DelayedButtonPresses = true;
  /// Read the movement axes smoothed instead of raw.
  bool SmoothMovement = true;
  /// y is the shoot-axis threshold; x is not read.
  vorn::Vec2 Threshold{0.1F, 0.4F};

  // Readers.
  bool IsMobile() const { return _isMobile; }
  ButtonStates ShootAxis() const { return _shootAxis; }
  ButtonStates SecondaryShootAxis() const { return _secondaryShootAxis; }
  vorn::Vec2 PrimaryMovement() const { return _primaryMovement; }
  vorn::Vec2 SecondaryMovement() const { return _secondaryMovement; }
  /// The button at `index` of the table, or null before InitializeButtons.
  IMButton* Button(ButtonIndex index) const { return ButtonSlot(index).get(); }
#define VORN_IM_PROPERTY(Name) \
  IMButton* Name##Button() const { return _##Name##Button.get(); }
  VORN_INPUT_MANAGER_BUTTONS(VORN_IM_PROPERTY)
#undef VORN_IM_PROPERTY

  // Steps.
  void OnFirstTick() override;
  void OnLateFrame() override;
  void OnFrame() override;

  // Set-up.
  virtual void Initialization();
  virtual void ControlsModeDetection();
  virtual void InitializeButtons();
  virtual void InitializeAxis();

  // Per-frame operations.
  virtual void GetInputButtons();
  virtual void ProcessButtonStates();
  virtual void SetMovement();
  virtual void SetSecondaryMovement();
  virtual void SetShootAxis();

  // Mobile-mode writers.
  /// Always sets the primary movement, whatever the mode.
  virtual void SetMovement(vorn::Vec2 movement);
  // These set a value only in mobile mode with InputDetectionActive set.
  virtual void SetSecondaryMovement(vorn::Vec2 movement);
  virtual void SetHorizontalMovement(float horizontalInput);
  virtual void SetVerticalMovement(float verticalInput);
  virtual void SetSecondaryHorizontalMovement(float horizontalInput);
  virtual void SetSecondaryVerticalMovement(float verticalInput);

  // Button handlers: each moves its button's state to ButtonDown, ButtonPressed
  // or ButtonUp. The buttons' own triggers call these.
#define VORN_IM_HANDLERS(Name)                                                                              \
  virtual void Name##ButtonDown() { ChangeButtonState(ButtonIndex::Name, ButtonStates::ButtonDown); }       \
  virtual void Name##ButtonPressed() { ChangeButtonState(ButtonIndex::Name, ButtonStates::ButtonPressed); } \
  virtual void Name##ButtonUp() { ChangeButtonState(ButtonIndex::Name, ButtonStates::ButtonUp); }
  VORN_INPUT_MANAGER_BUTTONS(VORN_IM_HANDLERS)
#undef VORN_IM_HANDLERS

 protected:
  /// All buttons in creation order; empty until InitializeButtons.
  std::vector<IMButtonPtr> ButtonList;

  /// The platform axis names, built by InitializeAxis.
  std::string _axisHorizontal;
  std::string _axisVertical;
  std::string _axisSecondaryHorizontal;
  std::string _axisSecondaryVertical;
  std::string _axisShoot;
  std::string _axisShootSecondary;

  // Backing values of the read-only properties.
  bool _isMobile = false;
  ButtonStates _shootAxis = ButtonStates::Off;
  ButtonStates _secondaryShootAxis = ButtonStates::Off;
  vorn::Vec2 _primaryMovement;
  vorn::Vec2 _secondaryMovement;
#define VORN_IM_MEMBER(Name) IMButtonPtr _##Name##Button;
  VORN_INPUT_MANAGER_BUTTONS(VORN_IM_MEMBER)
#undef VORN_IM_MEMBER

  /// Sets the state of the button at `index`, if it exists.
  void ChangeButtonState(ButtonIndex index, ButtonStates state);
  IMButtonPtr& ButtonSlot(ButtonIndex index);
  const IMButtonPtr& ButtonSlot(ButtonIndex index) const;

 private:
  float ReadMovementAxis(const std::string& axisName) const;

  /// Wait one frame, then move the button on, unless something else (the next
  /// frame step, a handler) has changed its state meanwhile.
  vorn::Routine DelayButtonPress(IMButtonPtr button);
  vorn::Routine DelayButtonRelease(IMButtonPtr button);
};

/*
 * Checks how buttons and axis readings turn into button states. The button tests build an
 * IMButton, call its triggers and read State(): with null callables the trigger moves the state
 * itself, while an assigned callable runs in place of that move. The axis tests go through
 * ProcessAxisValueAsButton, which takes the current state as an argument and returns the next one,
 * so the caller has to carry the state from one reading to the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/toolkit/ButtonStateNames.h"
#include "toolkit/VornEventManager.h"
#include "toolkit/VornInput.h"

namespace {

using AxisTypes = VornInput::AxisTypes;
using IMButton = VornInput::IMButton;

TEST(VornInputButtonTest, NewButtonJoinsItsNameAndStartsOff) {
  const IMButton button("Player1", "Jump", nullptr, nullptr, nullptr);

  EXPECT_EQ(button.ButtonID, "Player1_Jump");
  EXPECT_EQ(button.State().CurrentState(), ButtonStates::Off);
  EXPECT_EQ(button.State().PreviousState(), ButtonStates::Off);
  EXPECT_EQ(button.State().Target.Get(), nullptr);
  EXPECT_FALSE(button.State().TriggerEvents());
}

TEST(VornInputButtonTest, WithoutCallablesTheTriggersRunTheCycleSilently) {
  // Registered before the button is built, so an event raised during construction would be counted
  // as well as one raised by a trigger.
  struct Recorder : VornEventListener<VornStateChangeEvent<ButtonStates>> {
    void onVornEvent(VornStateChangeEvent<ButtonStates>) override { ++calls; }
    int calls = 0;
  } recorder;
  VornEventManager::AddListener(recorder);
  IMButton button("Player2", "Fire", nullptr, nullptr, nullptr);

  button.TriggerButtonDown();
  EXPECT_EQ(button.State().CurrentState(), ButtonStates::ButtonDown);
  button.TriggerButtonPressed();
  EXPECT_EQ(button.State().CurrentState(), ButtonStates::ButtonPressed);
  EXPECT_EQ(button.State().PreviousState(), ButtonStates::ButtonDown);
  button.TriggerButtonUp();
  EXPECT_EQ(button.State().CurrentState(), ButtonStates::ButtonUp);
  EXPECT_EQ(button.State().PreviousState(), ButtonStates::ButtonPressed);

  // Three state changes raise no event because a button's machine starts with TriggerEvents()
  // false, as the test above checks.
  EXPECT_EQ(recorder.calls, 0);
  // The recorder is a local, so it must leave the manager before its scope ends. The checks above
  // are EXPECTs, which carry on after a failure, so this line is still reached.
  VornEventManager::RemoveListener(recorder);
}

// A trigger and the callable that takes it over.
struct TakeOverCase {
  const char* name;
  // Pointers to members let one test body serve all three triggers: this one picks the callable to
  // fill, the next one the trigger that should call it.
  std::function<void()> IMButton::*method;
  void (IMButton::*trigger)();
};

class VornInputTakeOverTest : public testing::TestWithParam<TakeOverCase> {};

TEST_P(VornInputTakeOverTest, SetCallableReplacesTheStateChange) {
  const TakeOverCase& c = GetParam();
  IMButton button("Player1", "Jump", nullptr, nullptr, nullptr);
  int calls = 0;
  // Assigned after construction, so the trigger has to look at the member when it is called, not
  // at what the constructor was given.
  button.*c.method = [&] { ++calls; };

  (button.*c.trigger)();

  EXPECT_EQ(calls, 1);
  // The callable only counts, so a state other than Off would mean the trigger still made its own
  // change.
  EXPECT_EQ(button.State().CurrentState(), ButtonStates::Off);
  EXPECT_EQ(button.State().PreviousState(), ButtonStates::Off);
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, VornInputTakeOverTest,
    testing::Values(TakeOverCase{"Down", &IMButton::ButtonDownMethod, &IMButton::TriggerButtonDown},
                    TakeOverCase{"Pressed", &IMButton::ButtonPressedMethod, &IMButton::TriggerButtonPressed},
                    TakeOverCase{"Up", &IMButton::ButtonUpMethod, &IMButton::TriggerButtonUp}),
    [](const testing::TestParamInfo<TakeOverCase>& testInfo) { return std::string(testInfo.param.name); });

TEST(VornInputButtonTest, CallableThatMovesTheStateDrivesTheButton) {
  // The lambda needs the button's address before the button exists. It captures this pointer by
  // reference, so the assignment after construction reaches it; that assignment must come before
  // the first trigger, or the lambda would go through null.
  IMButton* self = nullptr;
  IMButton button(
      "Player1", "Jump", [&] { self->State().ChangeState(ButtonStates::ButtonDown); }, nullptr, nullptr);
  self = &button;

  button.TriggerButtonDown();

  EXPECT_EQ(button.State().CurrentState(), ButtonStates::ButtonDown);
  // Off shows that exactly one change was made. Had the trigger added its own change to
  // ButtonDown, the previous state would be ButtonDown too.
  EXPECT_EQ(button.State().PreviousState(), ButtonStates::Off);
}

struct AxisCase {
  AxisTypes axisType;
  float threshold;
  float value;
  ButtonStates current;
  ButtonStates expected;
};

class VornInputAxisTest : public testing::TestWithParam<AxisCase> {};

TEST_P(VornInputAxisTest, NextStateFollowsTheAxis) {
  const AxisCase& c = GetParam();
  // The function takes the value before the threshold, while AxisCase lists the threshold first.
  EXPECT_EQ(VornInput::ProcessAxisValueAsButton(c.value, c.threshold, c.current, c.axisType), c.expected);
}

constexpr AxisTypes kPos = AxisTypes::Positive;
constexpr AxisTypes kNeg = AxisTypes::Negative;

// For each axis direction: every state with the axis pressed and released, and
// the threshold itself counting as pressed.
INSTANTIATE_TEST_SUITE_P(Table, VornInputAxisTest,
                         testing::Values(
                             // Positive, threshold 0.4: pressed at 0.4 and above.
                             AxisCase{kPos, 0.4F, 0.4F, kOff, kDown}, AxisCase{kPos, 0.4F, 0.39F, kOff, kOff},
                             AxisCase{kPos, 0.4F, 1.0F, kDown, kHeld}, AxisCase{kPos, 0.4F, 0.0F, kDown, kOff},
                             AxisCase{kPos, 0.4F, 0.8F, kHeld, kHeld}, AxisCase{kPos, 0.4F, 0.39F, kHeld, kUp},
                             AxisCase{kPos, 0.4F, 0.5F, kUp, kHeld}, AxisCase{kPos, 0.4F, -1.0F, kUp, kOff},
                             // Negative, threshold -0.4: pressed at -0.4 and below.
                             AxisCase{kNeg, -0.4F, -0.4F, kOff, kDown}, AxisCase{kNeg, -0.4F, -0.39F, kOff, kOff},
                             AxisCase{kNeg, -0.4F, -1.0F, kDown, kHeld}, AxisCase{kNeg, -0.4F, 0.0F, kDown, kOff},
                             AxisCase{kNeg, -0.4F, -0.9F, kHeld, kHeld}, AxisCase{kNeg, -0.4F, 0.4F, kHeld, kUp},
                             AxisCase{kNeg, -0.4F, -0.4F, kUp, kHeld}, AxisCase{kNeg, -0.4F, 0.0F, kUp, kOff}));

// Readings against a threshold of 0.5: 1.0 from Off gives Down, 0.0 from Down gives Off with no Up
// between, 1.0 and 1.0 give Down then Pressed, 0.0 gives Up, and the last 1.0 goes from Up to
// Pressed without a new Down.
TEST(VornInputAxisCycleTest, ShortPressGivesDownThenOffAndARepressAfterUpGoesStraightToPressed) {
  const std::vector<float> readings = {1.0F, 0.0F, 1.0F, 1.0F, 0.0F, 1.0F};
  std::vector<ButtonStates> states;
  ButtonStates state = kOff;
  for (const float value : readings) {
    state = VornInput::ProcessAxisValueAsButton(value, 0.5F, state, kPos);
    states.push_back(state);
  }

  EXPECT_EQ(states, (std::vector<ButtonStates>{kDown, kOff, kDown, kHeld, kUp, kHeld}));
}

}  // namespace

/*
 * Steps an InputManager inside a real World with scripted input and checks the button states,
 * movement vectors and mode announcements that result. InputManagerScene loads a one-component
 * scene; its Frame feeds buttons and raw axes and then steps the world, while Call goes through
 * the registered method table. The first Frame settles mobile or desktop mode, so the tests run
 * one before they exercise buttons or axes. In desktop mode the frame step reads the platform
 * input; in mobile mode the handlers and setters drive the state instead. Mode changes travel over
 * a process-wide event bus, so a listener must be taken off again.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/render/UIElements.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "tests/support/Steps.h"
#include "tests/toolkit/ButtonStateNames.h"
#include "toolkit/ControlsModeEvent.h"
#include "toolkit/InputManager.h"
#include "toolkit/VornEventManager.h"

namespace {

// A scene with one input manager, stepped frame by frame with scripted input.
class InputManagerScene {
 public:
  // `fields` is the rest of the InputManager component's JSON, e.g. `, "ForcedMode": 2`.
  explicit InputManagerScene(const std::string& fields = "") {
    // The extra text is spliced in right behind the component's type, so a non-empty `fields` must
    // start with a comma. An empty one leaves the component on its own defaults.
    const std::string json = R"({"objects": [{"id": "input", "name": "Input",
            "components": [{"type": "InputManager")" +
                             fields + "}]}]}";
    // An ASSERT cannot stand in a constructor, so a load error is recorded as a failure and
    // construction goes on.
    const vorn::SceneLoadResult result = world.LoadSceneJson(json);
    EXPECT_TRUE(result.ok()) << result.error;
    manager = world.FindObjectOfType<InputManager>();
  }

  // One frame: the listed buttons and raw axes change first; others keep their values.
  void Frame(const std::vector<std::pair<std::string, bool>>& buttons = {},
             const std::vector<std::pair<std::string, float>>& axes = {}, float dt = kFrameStep) {
    // New values go in between BeginFrame and EndInput, and the world steps last, so its steps see
    // this frame's input. The input and the world get the same dt and so agree on how long the
    // frame lasted.
    world.input().BeginFrame(dt);
    for (const auto& [name, held] : buttons) {
      world.input().SetButton(name, held);
    }
    for (const auto& [name, value] : axes) {
      world.input().SetAxisRaw(name, value);
    }
    world.input().EndInput();
    world.Step(dt);
  }

  // Calls a registered method by name, as scene bindings and the runner do.
  void Call(const std::string& method, const vorn::MethodArg& argument = {}) {
    // A missing method ends only this helper, because ASSERT returns from the function it stands
    // in; the calling test runs on with the failure recorded.
    const vorn::BindableMethod* bound = manager->type().FindMethod(method);
    ASSERT_NE(bound, nullptr) << method;
    bound->invoke(*manager, argument);
  }

  // After a Frame this is the state the late step left behind; straight after a Call it is the
  // state the handler set.
  ButtonStates Jump() const { return manager->JumpButton()->State().CurrentState(); }

  // The manager lives in this world, so the pointer below is good only as long as the scene object
  // is.
  vorn::World world;
  InputManager* manager = nullptr;
};

// ForcedMode 2 ends in desktop mode although detection stays on. With delayed presses, the
// default, a press still reads ButtonDown after its frame; with them switched off, the late step
// of that same frame has already moved it on to ButtonPressed.
constexpr const char* kDesktop = R"(, "ForcedMode": 2)";
constexpr const char* kDesktopImmediate = R"(, "ForcedMode": 2, "DelayedButtonPresses": false)";

// --- Mode detection ---------------------------------------------------------

struct Announcement {
  bool status;
  MovementControls control;
  // The manager's own flag as a listener sees it. It can differ from `status`, because the
  // announcement goes out before the flag changes.
  bool isMobileDuringDelivery;
  bool operator==(const Announcement&) const = default;
};

struct ModeCase {
  const char* name;
  const char* fields;
  // In order of arrival; a missing, extra or swapped announcement fails the case.
  std::vector<Announcement> announcements;
  bool isMobile;
};

class InputManagerModeTest : public testing::TestWithParam<ModeCase> {};

// The recorder joins the bus before the scene is built, but gets its world only afterwards. That
// order works because loading announces nothing: the first delivery comes in the Frame call, when
// the lookup has a world to search.
TEST_P(InputManagerModeTest, FirstTickDecidesAndAnnouncesTheMode) {
  const ModeCase& c = GetParam();
  struct Recorder : VornEventListener<ControlsModeEvent> {
    void onVornEvent(ControlsModeEvent e) override {
      const InputManager* manager = world->FindObjectOfType<InputManager>();
      received.push_back({e.Status, e.MovementControl, manager->IsMobile()});
    }
    vorn::World* world = nullptr;
    std::vector<Announcement> received;
  } recorder;
  VornEventManager::AddListener(recorder);

  InputManagerScene scene(c.fields);
  recorder.world = &scene.world;
  EXPECT_TRUE(recorder.received.empty()) << "the creation step announces nothing";
  scene.Frame();
  // The recorder is a local and the bus outlives the test, so it must leave before it goes out of
  // scope.
  VornEventManager::RemoveListener(recorder);

  EXPECT_EQ(recorder.received, c.announcements);
  EXPECT_EQ(scene.manager->IsMobile(), c.isMobile);
  // The shared event object keeps the values of the last announcement, whose status has to match
  // the mode the manager ended in.
  EXPECT_EQ(ControlsModeEvent::e.Status, c.isMobile);
}

constexpr auto kJoy = MovementControls::Joystick;
constexpr auto kArrows = MovementControls::Arrows;

// Each run opens with a "not mobile" announcement, and those carry Joystick whatever
// MovementControl says; the "mobile" ones carry the configured control. ForcedDesktopOverDetection
// shows the order: detection first announces mobile with Arrows and sets the flag, then the forced
// mode announces false while the flag still reads true, and only after that does the flag drop.
INSTANTIATE_TEST_SUITE_P(Cases, InputManagerModeTest,
                         testing::Values(ModeCase{"Defaults", "", {{false, kJoy, false}, {true, kJoy, false}}, true},
                                         ModeCase{"NoDetection",
                                                  R"(, "AutoMobileDetection": false, "MovementControl": 1)",
                                                  {{false, kJoy, false}},
                                                  false},
                                         ModeCase{"ForcedDesktopOverDetection",
                                                  R"(, "ForcedMode": 2, "MovementControl": 1)",
                                                  {{false, kJoy, false}, {true, kArrows, false}, {false, kJoy, true}},
                                                  false},
                                         ModeCase{
                                             "ForcedMobileWithoutDetection",
                                             R"(, "AutoMobileDetection": false, "ForcedMode": 1, "MovementControl": 1)",
                                             {{false, kJoy, false}, {true, kArrows, false}},
                                             true}),
                         [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// --- Buttons ------------------------------------------------------------------

TEST(InputManagerButtonsTest, EighteenButtonsInTableOrderEachDrivenByItsOwnHandlersAndPlatformButton) {
  // Desktop mode makes the frame step read the platform buttons, and immediate advancing settles
  // each press or release within one frame, so no button carries a pending state into the next
  // round of the loop.
  InputManagerScene scene(kDesktopImmediate);
  scene.Frame();

  ASSERT_EQ(InputManager::kButtonCount, 18U);
  // The index is cast straight to ButtonIndex, so the enumeration and kButtonIds must keep the
  // same order; a button inserted in just one of them fails the ButtonID check below.
  for (std::size_t i = 0; i < InputManager::kButtonCount; ++i) {
    const std::string id(InputManager::kButtonIds[i]);
    SCOPED_TRACE(id);
    InputManager::IMButton* button = scene.manager->Button(static_cast<InputManager::ButtonIndex>(i));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->ButtonID, "Player1_" + id);

    // Handlers by name, as scene data calls them; only this button moves.
    const std::vector<std::pair<std::string, ButtonStates>> calls = {
        {id + "ButtonDown", kDown}, {id + "ButtonPressed", kHeld}, {id + "ButtonUp", kUp}};
    // A handler changes the state at once, with no frame in between. ButtonUp comes last so that
    // the following frame has a release to finish.
    for (const auto& [method, state] : calls) {
      scene.Call(method);
      EXPECT_EQ(button->State().CurrentState(), state) << method;
    }
    scene.Frame();  // the late step takes ButtonUp to Off
    EXPECT_EQ(button->State().CurrentState(), kOff);

    // The platform button of the same name, held for one frame.
    scene.Frame({{"Player1_" + id, true}});
    // Looks at all the buttons, not just the held one, to catch two of them sharing a platform
    // name or a state.
    for (std::size_t other = 0; other < InputManager::kButtonCount; ++other) {
      const auto state = scene.manager->Button(static_cast<InputManager::ButtonIndex>(other))->State();
      EXPECT_EQ(state.CurrentState(), other == i ? kHeld : kOff) << InputManager::kButtonIds[other];
    }
    // The release has to be spelled out: a platform button keeps its value from frame to frame,
    // and this one would still be held while the next button is checked.
    scene.Frame({{"Player1_" + id, false}});
    EXPECT_EQ(button->State().CurrentState(), kOff);
  }
  // The named properties are the same buttons.
  EXPECT_EQ(scene.manager->JumpButton(), scene.manager->Button(InputManager::ButtonIndex::Jump));
  EXPECT_EQ(scene.manager->ThrowButton()->ButtonID, "Player1_Throw");
  EXPECT_EQ(scene.manager->SecondaryShootButton()->ButtonID, "Player1_SecondaryShoot");
}

// `held` and `expected` run in parallel, one entry a frame, so they need the same length.
struct CycleCase {
  const char* name;
  bool delayed;
  std::vector<bool> held;              // Player1_Jump per frame
  std::vector<ButtonStates> expected;  // Jump after each frame
};

class InputManagerCycleTest : public testing::TestWithParam<CycleCase> {};

// Records Jump after each frame and compares the whole sequence at once, so a state that comes a
// frame early or late shows up as a shift. Throw is checked as well, to show that a held Jump
// leaves another button alone.
TEST_P(InputManagerCycleTest, DesktopCycleOfAHeldButton) {
  const CycleCase& c = GetParam();
  InputManagerScene scene(c.delayed ? kDesktop : kDesktopImmediate);
  scene.Frame();  // initialisation

  std::vector<ButtonStates> states;
  for (const bool held : c.held) {
    scene.Frame({{"Player1_Jump", held}});
    states.push_back(scene.Jump());
  }

  EXPECT_EQ(states, c.expected);
  EXPECT_EQ(scene.manager->ThrowButton()->State().CurrentState(), kOff);
}

// In ImmediateHold the press frame already ends in ButtonPressed and the release frame in Off, so
// Down and Up do not show between frames. DelayedHold keeps each of them for one frame: held,
// held, held, released, released gives Down, Pressed, Pressed, Up, Off.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputManagerCycleTest,
    testing::Values(
        CycleCase{"ImmediateHold", false, {true, true, true, false, false}, {kHeld, kHeld, kHeld, kOff, kOff}},
        CycleCase{"DelayedHold", true, {true, true, true, false, false}, {kDown, kHeld, kHeld, kUp, kOff}},
        CycleCase{"ImmediateTap", false, {true, false, false}, {kHeld, kOff, kOff}},
        // The release in the frame after the press wins over the pending press.
        CycleCase{"DelayedTap", true, {true, false, false, false}, {kDown, kUp, kOff, kOff}},
        // And a press in the frame after a release wins over the pending release.
        CycleCase{"DelayedRepress", true, {true, false, true, true, false}, {kDown, kUp, kDown, kHeld, kUp}}),
    [](const testing::TestParamInfo<CycleCase>& info) { return std::string(info.param.name); });

TEST(InputManagerButtonsTest, ImmediateAdvancingPassesThroughButtonDownInThePressFrame) {
  InputManagerScene scene(kDesktopImmediate);
  scene.Frame();

  scene.Frame({{"Player1_Jump", true}});

  // Frame step: Pressed (held), then Down (went down); late step: Pressed.
  EXPECT_EQ(scene.Jump(), kHeld);
  // The end state alone cannot tell whether ButtonDown was skipped or only short-lived, so the
  // state before it is checked too.
  EXPECT_EQ(scene.manager->JumpButton()->State().PreviousState(), kDown);
}

// The length of each list also sets how many frames are stepped after the handler call.
struct MobileCase {
  const char* name;
  bool delayed;
  std::vector<ButtonStates> afterDown;  // after the frames that follow a Down handler call
  std::vector<ButtonStates> afterUp;    // after the frames that follow an Up handler call
};

class InputManagerMobileTest : public testing::TestWithParam<MobileCase> {};

// The platform input is set against the handlers on purpose: the axes are at full throw
// throughout, and Jump is held on the platform once its Up handler has run. If the frame step read
// any of it, Jump would not come to rest at Off, or the movement and shoot axis would leave zero.
TEST_P(InputManagerMobileTest, HandlersDriveTheButtonsAndTheFrameStepReadsNothing) {
  const MobileCase& c = GetParam();
  InputManagerScene scene(c.delayed ? "" : R"(, "DelayedButtonPresses": false)");
  scene.Frame();
  // No mode is forced here, so the test depends on default detection choosing mobile.
  ASSERT_TRUE(scene.manager->IsMobile());

  std::vector<ButtonStates> afterDown;
  scene.Call("JumpButtonDown");
  for (std::size_t i = 0; i < c.afterDown.size(); ++i) {
    // The platform's button and axes are ignored in mobile mode.
    scene.Frame({{"Player1_Jump", false}}, {{"Player1_Horizontal", 1.0F}, {"Player1_ShootAxis", 1.0F}});
    afterDown.push_back(scene.Jump());
  }
  std::vector<ButtonStates> afterUp;
  scene.Call("JumpButtonUp");
  for (std::size_t i = 0; i < c.afterUp.size(); ++i) {
    scene.Frame({{"Player1_Jump", true}});
    afterUp.push_back(scene.Jump());
  }

  EXPECT_EQ(afterDown, c.afterDown);
  EXPECT_EQ(afterUp, c.afterUp);
  EXPECT_EQ(scene.manager->PrimaryMovement(), vorn::Vec2{});
  EXPECT_EQ(scene.manager->ShootAxis(), kOff);
}

// With delayed presses the first frame after the Down handler still shows ButtonDown and the
// second shows ButtonPressed; the release likewise shows ButtonUp for one frame before Off.
// Without the delay, the late step of the first frame completes either change.
INSTANTIATE_TEST_SUITE_P(Cases, InputManagerMobileTest,
                         testing::Values(MobileCase{"Delayed", true, {kDown, kHeld, kHeld}, {kUp, kOff, kOff}},
                                         MobileCase{"Immediate", false, {kHeld, kHeld}, {kOff, kOff}}),
                         [](const testing::TestParamInfo<MobileCase>& info) { return std::string(info.param.name); });

// Guards against a pending press landing on the wrong button. The recreated Jump must stay Off for
// two frames, long enough for a leftover advance to show. The old pointer is only compared, not
// followed.
TEST(InputManagerButtonsTest, RecreatingTheButtonsWhileAnAdvanceIsPendingStartsAfresh) {
  InputManagerScene scene;
  scene.Frame();
  scene.Call("JumpButtonDown");
  scene.Frame();  // the late step leaves a delayed press pending on this button
  InputManager::IMButton* before = scene.manager->JumpButton();

  scene.Call("InitializeButtons");
  scene.Frame();
  scene.Frame();

  EXPECT_NE(scene.manager->JumpButton(), before);
  EXPECT_EQ(scene.Jump(), kOff);
}

// Covers the whole route from scene JSON to handler, both without an argument and with one.
TEST(InputManagerButtonsTest, SceneDataBindsOnScreenControlsToHandlersByName) {
  vorn::World world;
  const vorn::SceneLoadResult result = world.LoadSceneJson(R"({"objects": [
        {"id": "input", "components": [{"type": "InputManager"}]},
        {"id": "jump", "components": [{"type": "UIButton", "label": "Jump",
            "onClick": [{"ref": "input", "component": "InputManager", "method": "JumpButtonDown"}]}]},
        {"id": "stick", "components": [{"type": "UIButton", "label": "Right",
            "onClick": [{"ref": "input", "component": "InputManager", "method": "SetHorizontalMovement",
                         "argument": 0.75}]}]}]})");
  ASSERT_TRUE(result.ok()) << result.error;
  // This step settles mobile mode; before that, SetHorizontalMovement could not be relied on to
  // write.
  world.Step(kFrameStep);
  auto* manager = world.FindObjectOfType<InputManager>();
  const auto buttons = world.FindObjectsOfType<vorn::UIButton>();
  ASSERT_EQ(buttons.size(), 2U);

  for (vorn::UIButton* button : buttons) {
    button->Click();
  }

  // No step follows the clicks, so Jump still reads ButtonDown, just as the handler set it.
  EXPECT_EQ(manager->JumpButton()->State().CurrentState(), kDown);
  EXPECT_FLOAT_EQ(manager->PrimaryMovement().x, 0.75F);
}

// --- Movement and shoot axes -------------------------------------------------

struct SetterCase {
  const char* name;
  const char* fields;
  const char* method;
  // A float for the single-axis setters and a Vec2 for the two whole-vector ones.
  vorn::MethodArg argument;
  vorn::Vec2 primary;
  vorn::Vec2 secondary;
};

class InputManagerSetterTest : public testing::TestWithParam<SetterCase> {};

TEST_P(InputManagerSetterTest, SettersWriteOnlyInTheirMode) {
  const SetterCase& c = GetParam();
  InputManagerScene scene(c.fields);
  scene.Frame();

  // The vectors are read back without another Frame, since a desktop frame would replace them with
  // the platform axes.
  scene.Call(c.method, c.argument);

  EXPECT_EQ(scene.manager->PrimaryMovement(), c.primary);
  EXPECT_EQ(scene.manager->SecondaryMovement(), c.secondary);
}

// Empty on purpose: default detection already ends in mobile mode.
constexpr const char* kMobile = "";
constexpr const char* kMobileInactive = R"(, "InputDetectionActive": false)";

// SetMovement is the exception in this table: it writes in desktop mode and with detection
// inactive, where SetHorizontalMovement leaves the vector at zero. SetSecondaryMovement does not
// share that freedom and is ignored in desktop mode.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputManagerSetterTest,
    testing::Values(
        SetterCase{"HorizontalDesktop", kDesktop, "SetHorizontalMovement", 0.5F, {}, {}},
        SetterCase{"HorizontalMobile", kMobile, "SetHorizontalMovement", 0.5F, {0.5F, 0}, {}},
        SetterCase{"HorizontalMobileInactive", kMobileInactive, "SetHorizontalMovement", 0.5F, {}, {}},
        SetterCase{"VerticalMobile", kMobile, "SetVerticalMovement", 0.5F, {0, 0.5F}, {}},
        SetterCase{"SecondaryHorizontalMobile", kMobile, "SetSecondaryHorizontalMovement", 0.5F, {}, {0.5F, 0}},
        SetterCase{"SecondaryVerticalDesktop", kDesktop, "SetSecondaryVerticalMovement", 0.5F, {}, {}},
        SetterCase{"SecondaryVerticalMobile", kMobile, "SetSecondaryVerticalMovement", 0.5F, {}, {0, 0.5F}},
        SetterCase{"MovementDesktop", kDesktop, "SetMovement", vorn::Vec2{0.5F, 0}, {0.5F, 0}, {}},
        SetterCase{"MovementMobileInactive", kMobileInactive, "SetMovement", vorn::Vec2{0.5F, 0}, {0.5F, 0}, {}},
        SetterCase{"SecondaryMovementDesktop", kDesktop, "SetSecondaryMovement", vorn::Vec2{0.3F, 0.7F}, {}, {}},
        SetterCase{
            "SecondaryMovementMobile", kMobile, "SetSecondaryMovement", vorn::Vec2{0.3F, 0.7F}, {}, {0.3F, 0.7F}}),
    [](const testing::TestParamInfo<SetterCase>& info) { return std::string(info.param.name); });

TEST(InputManagerAxesTest, DesktopFrameReadsTheMovementAxesSmoothedOrRaw) {
  struct Case {
    const char* fields;
    vorn::Vec2 primary;
    vorn::Vec2 secondary;
  };
  // Smoothed axes move toward the raw value at 3 units a second: 0.3 in 0.1 s.
  const std::vector<Case> cases = {
      {kDesktop, {0.3F, -0.3F}, {0.3F, 0.3F}},
      {R"(, "ForcedMode": 2, "SmoothMovement": false)", {1.0F, -1.0F}, {0.5F, 1.0F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    InputManagerScene scene(c.fields);
    scene.Frame();
    // Starts from a value no axis can give, so the checks pass only if the frame overwrites both
    // components.
    scene.manager->SetMovement(vorn::Vec2{9, 9});

    // In 0.1 s a smoothed axis covers at most 0.3, so raw values of 1.0 and 0.5 both read 0.3 and
    // -1.0 reads -0.3. Unsmoothed, the raw values come through unchanged.
    scene.Frame({},
                {{"Player1_Horizontal", 1.0F},
                 {"Player1_Vertical", -1.0F},
                 {"Player1_SecondaryHorizontal", 0.5F},
                 {"Player1_SecondaryVertical", 1.0F}},
                0.1F);

    EXPECT_NEAR(scene.manager->PrimaryMovement().x, c.primary.x, 1e-5F);
    EXPECT_NEAR(scene.manager->PrimaryMovement().y, c.primary.y, 1e-5F);
    EXPECT_NEAR(scene.manager->SecondaryMovement().x, c.secondary.x, 1e-5F);
    EXPECT_NEAR(scene.manager->SecondaryMovement().y, c.secondary.y, 1e-5F);
  }
}

// The primary axis is pushed up and the secondary down, and both must give the same states. A
// reading of 0.4 still counts as pressed and 0.39 does not. The release after ButtonPressed passes
// through ButtonUp, but the last one, coming right after ButtonDown, goes straight to Off.
TEST(InputManagerAxesTest, ShootAxesBecomeButtonsAtTheThreshold) {
  InputManagerScene scene(kDesktop);
  scene.Frame();
  // Frames of one second, so the smoothed axes reach their raw values at once.
  const std::vector<std::pair<float, float>> readings = {{1.0F, -1.0F}, {0.4F, -0.4F}, {0.39F, -0.39F},
                                                         {0.0F, 0.0F},  {1.0F, -1.0F}, {0.0F, 0.0F}};
  std::vector<ButtonStates> primary;
  std::vector<ButtonStates> secondary;
  for (const auto& [shoot, secondaryShoot] : readings) {
    scene.Frame({}, {{"Player1_ShootAxis", shoot}, {"Player1_SecondaryShootAxis", secondaryShoot}}, 1.0F);
    primary.push_back(scene.manager->ShootAxis());
    secondary.push_back(scene.manager->SecondaryShootAxis());
  }

  const std::vector<ButtonStates> expected = {kDown, kHeld, kUp, kOff, kDown, kOff};
  EXPECT_EQ(primary, expected);
  EXPECT_EQ(secondary, expected);
}

// The player's name is built into the button and axis names when they are initialised. Until then,
// input for Player2 reaches nothing, even though PlayerID has already changed.
TEST(InputManagerAxesTest, NewPlayerIdTakesEffectOnlyWhenAxesAndButtonsAreInitialisedAgain) {
  InputManagerScene scene(kDesktopImmediate);
  scene.Frame();
  scene.manager->PlayerID = "Player2";
  const std::vector<std::pair<std::string, float>> player2Axis = {{"Player2_Horizontal", 1.0F}};

  scene.Frame({{"Player2_Jump", true}}, player2Axis, 1.0F);
  EXPECT_EQ(scene.Jump(), kOff);
  EXPECT_EQ(scene.manager->PrimaryMovement().x, 0.0F);

  scene.Call("InitializeAxis");
  scene.Call("InitializeButtons");
  scene.Frame({{"Player2_Jump", true}}, player2Axis, 1.0F);

  EXPECT_EQ(scene.manager->JumpButton()->ButtonID, "Player2_Jump");
  EXPECT_EQ(scene.Jump(), kHeld);
  EXPECT_EQ(scene.manager->PrimaryMovement().x, 1.0F);
}

// With detection off, a held platform button and a full axis change nothing. A handler still sets
// ButtonDown, and the late step must carry it on to ButtonPressed; if that step were frozen too,
// Jump would stay at ButtonDown.
TEST(InputManagerAxesTest, DetectionSwitchedOffFreezesDesktopReadingButNotTheLateStep) {
  InputManagerScene scene(R"(, "ForcedMode": 2, "DelayedButtonPresses": false, "InputDetectionActive": false)");
  scene.Frame();

  scene.Frame({{"Player1_Jump", true}}, {{"Player1_Horizontal", 1.0F}}, 1.0F);
  EXPECT_EQ(scene.Jump(), kOff);
  EXPECT_EQ(scene.manager->PrimaryMovement(), vorn::Vec2{});

  scene.Call("JumpButtonDown");
  scene.Frame();
  EXPECT_EQ(scene.Jump(), kHeld);
}

}  // namespace

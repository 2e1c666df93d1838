/*
 * Feeds touches through a world's input and checks which signals MobileControls raises and what it
 * leaves in horizontal and vertical. The fixture loads a scene with that one component and
 * subscribes to its three signals, each of which appends a line of text to heard. Frame() then
 * plays one frame and returns the lines it produced, so a test compares both the signals and their
 * order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "tests/support/Steps.h"
#include "touch/MobileControls.h"

namespace {

// The position is the same for each touch, so the values the tests expect can come only from
// deltaPosition.
vorn::Touch T(int finger, vorn::TouchPhase phase, vorn::Vec2 delta = {}) {
  vorn::Touch t;
  t.fingerId = finger;
  t.phase = phase;
  t.position = {100, 100};
  t.deltaPosition = delta;
  return t;
}

class MobileControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto r = world.LoadSceneJson(R"({"objects": [{"id": "c", "components": [{"type": "MobileControls"}]}]})");
    // A fatal failure in SetUp keeps the test body from running, so controls is not used when the
    // scene did not load.
    ASSERT_TRUE(r.ok()) << r.error;
    controls = world.FindByFileId("c")->GetComponent<VornRunner::MobileControls>();
    controls->ControllerValue.AddListener([this](vorn::Vec2 v) {
      // The casts drop any fraction, so the tests use whole deltas: {3, -2} is heard as "value
      // 3,-2".
      heard.push_back("value " + std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y)));
    });
    controls->StationaryTouch.AddListener([this] { heard.push_back("stationary"); });
    controls->EndedTouch.AddListener([this] { heard.push_back("ended"); });
  }
  // Touches go in between BeginFrame and EndInput, and the step comes last so that the component
  // sees the finished input. The exchange hands over the lines and leaves heard empty, so nothing
  // carries over into the next call.
  std::vector<std::string> Frame(const std::vector<vorn::Touch>& touches) {
    world.input().BeginFrame(kPhysicsStep);
    for (const vorn::Touch& t : touches) world.input().AddTouch(t);
    world.input().EndInput();
    world.Step(kPhysicsStep);
    return std::exchange(heard, {});
  }
  vorn::World world;
  VornRunner::MobileControls* controls = nullptr;
  std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

struct PhaseCase {
  vorn::TouchPhase phase;
  Heard heard;
};

class MobileControlsPhaseTest : public MobileControlsTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(MobileControlsPhaseTest, EachPhaseRaisesAtMostOneSignal) {
  // Start values that differ from the delta {3, -2} and from zero, so both a stray write and a
  // reset would show in the phases other than Moved.
  controls->horizontal = 7;
  controls->vertical = 8;
  EXPECT_EQ(Frame({T(0, GetParam().phase, {3, -2})}), GetParam().heard);
  if (GetParam().phase != vorn::TouchPhase::Moved) {
    EXPECT_EQ(controls->horizontal, 7);
    EXPECT_EQ(controls->vertical, 8);
  }
}

INSTANTIATE_TEST_SUITE_P(Phases, MobileControlsPhaseTest,
                         ::testing::Values(PhaseCase{vorn::TouchPhase::Began, {}},
                                           PhaseCase{vorn::TouchPhase::Moved, {"value 3,-2"}},
                                           PhaseCase{vorn::TouchPhase::Stationary, {"stationary"}},
                                           PhaseCase{vorn::TouchPhase::Ended, {"ended"}},
                                           PhaseCase{vorn::TouchPhase::Canceled, {}}));

TEST_F(MobileControlsTest, AFrameWithoutTouchesRaisesNothingAndKeepsTheLastDrag) {
  Frame({T(0, vorn::TouchPhase::Moved, {5, 6})});
  EXPECT_TRUE(Frame({}).empty());
  // The drag is held rather than cleared, so a reader of these fields still sees 5 and 6 after the
  // finger is gone.
  EXPECT_EQ(controls->horizontal, 5);
  EXPECT_EQ(controls->vertical, 6);
}

TEST_F(MobileControlsTest, SeveralFingersRaiseOneSignalEachInListOrder) {
  EXPECT_EQ(Frame({T(0, vorn::TouchPhase::Moved, {1, 2}), T(1, vorn::TouchPhase::Stationary),
                   T(2, vorn::TouchPhase::Moved, {-4, 9}), T(3, vorn::TouchPhase::Ended)}),
            (Heard{"value 1,2", "stationary", "value -4,9", "ended"}));
  // The last moving finger wins: finger 2's {-4, 9} overwrites finger 0's {1, 2}, and finger 3
  // ending afterwards leaves it in place.
  EXPECT_EQ(controls->horizontal, -4);
  EXPECT_EQ(controls->vertical, 9);
}

TEST_F(MobileControlsTest, AFingerRaisesNothingWhenItComesDownThenPerFrameWhatItDoes) {
  EXPECT_EQ(Frame({T(0, vorn::TouchPhase::Began)}), Heard{});
  EXPECT_EQ(Frame({T(0, vorn::TouchPhase::Stationary)}), Heard{"stationary"});
  EXPECT_EQ(Frame({T(0, vorn::TouchPhase::Moved, {2, 0})}), Heard{"value 2,0"});
  EXPECT_EQ(Frame({T(0, vorn::TouchPhase::Ended)}), Heard{"ended"});
  EXPECT_EQ(Frame({}), Heard{});
}

TEST_F(MobileControlsTest, ADisabledSourceRaisesNothing) {
  controls->SetEnabled(false);
  // With the component enabled, these two touches would give "value 5,5" and "ended".
  EXPECT_TRUE(Frame({T(0, vorn::TouchPhase::Moved, {5, 5}), T(1, vorn::TouchPhase::Ended)}).empty());
}

}  // namespace

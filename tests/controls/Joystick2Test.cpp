/*
 * Plays scripted touches into a Joystick2 built from scene JSON and checks what it publishes and
 * shows. Tests call Load, which hooks listeners to the stick's two signals, then step an empty
 * Frame, whose tick hides the base and knob, before the touches under test. The listeners append
 * directions to `values` and count shots in `shots`, so the assertions can tell how often a signal
 * fired as well as what it carried. The screen's half width decides whether a touch steers or
 * fires.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "controls/Joystick2.h"
#include "engine/scene/World.h"
#include "tests/support/Steps.h"

namespace {

using vorn::Touch;
using vorn::TouchPhase;
using vorn::Vec2;

// A stick with a 200-pixel base (knob travel 0.7 × 200 = 140 pixels) on a 540-pixel-wide screen.
constexpr const char* kJoystickScene = R"({"objects": [
  {"id": "stick", "name": "Stick", "components": [
    {"type": "Joystick2", "center": {"ref": "base"}, "knob": {"ref": "knob"}}]},
  {"id": "base", "name": "Base", "position": [60, 60, 0], "components": [{"type": "UIRect", "size": [200, 200]}]},
  {"id": "knob", "name": "Knob", "position": [60, 60, 0], "components": [{"type": "UIRect", "size": [80, 80]}]}
]})";

// Leaves the touch's delta at its default, so the expected directions come from positions alone.
Touch At(float x, float y, TouchPhase phase, int finger = 0) {
  Touch t;
  t.fingerId = finger;
  t.position = {x, y};
  t.phase = phase;
  return t;
}

class Joystick2Test : public ::testing::Test {
 protected:
  // Sets the screen size before the first step, since the steering and firing halves depend on its
  // width. Returns void because gtest's fatal assertions require it.
  void Load(float screenWidth = 540) {
    world.input().SetScreenSize({screenWidth, 960});
    auto r = world.LoadSceneJson(kJoystickScene);
    ASSERT_TRUE(r.ok()) << r.error;
    stick = world.FindByFileId("stick")->GetComponent<VornRunner::Joystick2>();
    base = world.FindByFileId("base");
    knob = world.FindByFileId("knob");
    stick->JoystickValue.AddListener([this](Vec2 v) { values.push_back(v); });
    stick->Shoot.AddListener([this] { ++shots; });
  }
  // One call is one engine step; the order of `touches` matters, because the stick treats the
  // first and last finger differently.
  void Frame(const std::vector<Touch>& touches = {}) {
    world.input().BeginFrame(kFrameStep);
    for (const Touch& t : touches) world.input().AddTouch(t);
    world.input().EndInput();
    world.Step(kFrameStep);
  }
  bool Shown() const { return base->activeSelf() && knob->activeSelf(); }

  vorn::World world;
  VornRunner::Joystick2* stick = nullptr;
  vorn::SceneObject* base = nullptr;
  vorn::SceneObject* knob = nullptr;
  std::vector<Vec2> values;
  int shots = 0;
};

TEST_F(Joystick2Test, FirstTickHidesTheStickAndTurnsOnMultiTouch) {
  // Switched off first, so the check below proves that the tick turned it on.
  world.input().SetMultiTouch(false);
  Load();
  EXPECT_TRUE(Shown());
  Frame();
  EXPECT_FALSE(base->activeSelf());
  EXPECT_FALSE(knob->activeSelf());
  EXPECT_TRUE(world.input().MultiTouchEnabled());
  EXPECT_TRUE(stick->touches.empty());
}

struct HalfWidthCase {
  float screenWidth;
  float x;
  bool moves;
  bool fires;
};

class Joystick2HalfWidth : public Joystick2Test, public ::testing::WithParamInterface<HalfWidthCase> {};

TEST_P(Joystick2HalfWidth, LeftOfTheBorderSteersRightOfItFiresOnTheBorderNeither) {
  const HalfWidthCase c = GetParam();
  Load(c.screenWidth);
  Frame();
  Frame({At(c.x, 300, TouchPhase::Began)});
  EXPECT_EQ(Shown(), c.moves);
  if (c.moves) {
    EXPECT_EQ(base->position(), (vorn::Vec3{c.x, 300, 0}));
  }
  // Only y changes, so the touch stays on its side. A steering touch publishes nothing when it
  // begins and one direction here; a firing touch shoots in both frames, hence 2.
  Frame({At(c.x, 420, TouchPhase::Moved)});
  EXPECT_EQ(values.size(), c.moves ? 1u : 0u);
  EXPECT_EQ(shots, c.fires ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Border, Joystick2HalfWidth,
                         ::testing::Values(HalfWidthCase{540, 269.9f, true, false},
                                           HalfWidthCase{540, 270, false, false},
                                           HalfWidthCase{540, 270.1f, false, true},
                                           // an odd width rounds the half down: 541 / 2 = 270
                                           HalfWidthCase{541, 270, false, false},
                                           HalfWidthCase{541, 270.4f, false, true}));

TEST_F(Joystick2Test, KnobStaysWithinReachAndPublishesAUnitDirection) {
  Load();
  Frame();
  Frame({At(100, 300, TouchPhase::Began)});
  Frame({At(100 + 300, 300 + 400, TouchPhase::Moved)});  // 500 pixels away, right of the border
  Frame({At(100 + 30, 300 + 40, TouchPhase::Moved)});    // 50 pixels away, inside the reach
  ASSERT_EQ(values.size(), 1u);                          // the drag on the right half is not movement
  EXPECT_EQ(shots, 1);
  // The offset (150, -200) has length 250, giving the direction (0.6, -0.8); the knob stops at 140
  // times that, (84, -112) from the base.
  Frame({At(100 + 150, 300 - 200, TouchPhase::Moved)});  // 250 pixels away, on the left half
  ASSERT_EQ(values.size(), 2u);
  // From the 50-pixel drag: (30, 40) / 50. The direction has unit length even when the knob is not
  // at full travel.
  EXPECT_NEAR(values[0].x, 0.6f, 1e-5f);
  EXPECT_NEAR(values[0].y, 0.8f, 1e-5f);
  const vorn::Vec3 offset = knob->position() - base->position();
  EXPECT_NEAR(offset.Length(), 140.0f, 1e-3f);
  EXPECT_NEAR(offset.x, 140.0f * 0.6f, 1e-3f);
  EXPECT_NEAR(offset.y, -140.0f * 0.8f, 1e-3f);
  EXPECT_NEAR(std::hypot(values[1].x, values[1].y), 1.0f, 1e-5f);
  EXPECT_EQ(stick->direction, values[1]);

  // x = 250 is still left of the border at 270, so this lift publishes a zero and hides the stick.
  Frame({At(250, 100, TouchPhase::Ended)});
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[2], (Vec2{0, 0}));
  EXPECT_EQ(stick->direction, (Vec2{0, 0}));
  EXPECT_FALSE(Shown());
}

TEST_F(Joystick2Test, StationaryAndCancelledTouchesChangeNothing) {
  Load();
  Frame();
  Frame({At(100, 300, TouchPhase::Began)});
  Frame({At(150, 300, TouchPhase::Moved)});
  Frame({At(150, 300, TouchPhase::Stationary)});
  Frame({At(150, 300, TouchPhase::Canceled)});
  // The one value comes from the move; a cancelled touch, unlike one lifted on the left half,
  // neither publishes zero nor hides the stick.
  EXPECT_EQ(values.size(), 1u);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(stick->direction, (Vec2{1, 0}));
}

TEST_F(Joystick2Test, LiftingOnTheRightHalfLeavesTheStickShownAndFiresEveryFrameThere) {
  Load();
  Frame();
  Frame({At(100, 300, TouchPhase::Began)});
  Frame({At(200, 300, TouchPhase::Moved)});
  Frame({At(400, 300, TouchPhase::Moved)});
  Frame({At(400, 300, TouchPhase::Stationary)});
  Frame({At(400, 300, TouchPhase::Ended)});
  EXPECT_EQ(values.size(), 1u);  // no zero is published
  // The move, the rest and the lift at x = 400 fire once each, whatever the phase.
  EXPECT_EQ(shots, 3);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(stick->direction, (Vec2{1, 0}));
}

struct TwoTouchCase {
  std::string name;
  std::vector<Touch> touches;
  std::size_t values;
  int shots;
};

class Joystick2Touches : public Joystick2Test, public ::testing::WithParamInterface<TwoTouchCase> {};

TEST_P(Joystick2Touches, FirstTouchSteersLastOfTwoFires) {
  Load();
  Frame();
  Frame({At(100, 300, TouchPhase::Began)});
  values.clear();
  Frame(GetParam().touches);
  EXPECT_EQ(values.size(), GetParam().values);
  EXPECT_EQ(shots, GetParam().shots);
}

// RightThenLeft gives nothing, since the first finger is not on the steering half and the last is
// not on the firing half. BothRight fires once, for the last finger only. With three fingers the
// stick reacts to none.
INSTANTIATE_TEST_SUITE_P(
    Fingers, Joystick2Touches,
    ::testing::Values(
        TwoTouchCase{"LeftThenRight", {At(120, 300, TouchPhase::Moved), At(400, 500, TouchPhase::Stationary, 1)}, 1, 1},
        TwoTouchCase{"RightThenLeft", {At(400, 500, TouchPhase::Moved), At(120, 300, TouchPhase::Moved, 1)}, 0, 0},
        TwoTouchCase{"BothLeft", {At(120, 300, TouchPhase::Moved), At(130, 300, TouchPhase::Moved, 1)}, 1, 0},
        TwoTouchCase{"BothRight", {At(400, 300, TouchPhase::Moved), At(450, 300, TouchPhase::Began, 1)}, 0, 1},
        TwoTouchCase{
            "Three",
            {At(120, 300, TouchPhase::Moved), At(400, 500, TouchPhase::Moved, 1), At(450, 500, TouchPhase::Moved, 2)},
            0,
            0}),
    [](const ::testing::TestParamInfo<TwoTouchCase>& info) { return info.param.name; });

}  // namespace

/*
 * Feeds pointer events in window pixels to a TouchTracker and checks, frame by frame, the touches
 * that come out of an InputState. The tracker turns y upward, maps pointer ids to small finger ids
 * and holds events until Apply, which is called between BeginFrame and EndInput. The fixture's
 * tests compare the touches themselves; the last test also hands Apply a World and steps it, to
 * see whether a button's click reaches its target.
 */
#include <gtest/gtest.h>

#include <vector>

#include "android/TouchTracker.h"
#include "engine/core/Input.h"
#include "engine/render/UIElements.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace {

using vorn::TouchPhase;
using vorn::TouchTracker;
using vorn::Vec2;
using Action = TouchTracker::Action;

struct Seen {
  int fingerId;
  TouchPhase phase;
  float x, y, dx, dy;
  bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show a Seen in failure
// messages, so it must stay in the same namespace as the struct.
void PrintTo(const Seen& s, std::ostream* os) {
  *os << "{finger " << s.fingerId << " phase " << static_cast<int>(s.phase) << " at " << s.x << "," << s.y << " by "
      << s.dx << "," << s.dy << "}";
}

class TouchTrackerTest : public ::testing::Test {
 protected:
  void SetUp() override { touches.OnWindowSize({1080, 1920}); }

  // Events sent since the last call show up in this one, and an empty result means no finger is
  // left. Touches keep the order InputState lists them in, so a comparison checks order too.
  std::vector<Seen> Frame() {
    input.BeginFrame(1.0f / 60);
    touches.Apply(input);
    input.EndInput();
    std::vector<Seen> out;
    for (const vorn::Touch& t : input.Touches())
      out.push_back({t.fingerId, t.phase, t.position.x, t.position.y, t.deltaPosition.x, t.deltaPosition.y});
    return out;
  }

  TouchTracker touches;
  vorn::InputState input;
};

TEST_F(TouchTrackerTest, ADragBeginsMovesStandsAndEndsWithYUp) {
  touches.OnPointer(Action::Down, 7, {100, 1820});
  // With a window 1920 high, y 1820 from the top becomes 1920 - 1820 = 100 from the bottom, and
  // pointer 7 is reported as finger 0.
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Began, 100, 100, 0, 0}}));
  EXPECT_TRUE(input.PrimaryHeld());
  touches.OnPointer(Action::Move, 7, {130, 1800});
  touches.OnPointer(Action::Move, 7, {160, 1790});
  // Two moves within a frame give one touch whose delta spans both: x 160 - 100 = 60, y 130 - 100
  // = 30.
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Moved, 160, 130, 60, 30}}));
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Stationary, 160, 130, 0, 0}}));
  touches.OnPointer(Action::Up, 7, {170, 1790});
  // The lift may carry a last movement, here 170 - 160 = 10, and the finger is still listed for
  // this one frame.
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Ended, 170, 130, 10, 0}}));
  EXPECT_FALSE(input.PrimaryHeld());
  EXPECT_EQ(Frame(), std::vector<Seen>{});
}

TEST_F(TouchTrackerTest, ATapBetweenTwoFramesIsNotLost) {
  touches.OnPointer(Action::Down, 0, {500, 920});
  touches.OnPointer(Action::Up, 0, {500, 920});
  // Down and up arrived before the same frame, so the end is held back one frame; otherwise a
  // press or a release would go unseen.
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Began, 500, 1000, 0, 0}}));
  EXPECT_TRUE(input.PrimaryDown());
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Ended, 500, 1000, 0, 0}}));
  EXPECT_TRUE(input.PrimaryUp());
  EXPECT_EQ(Frame(), std::vector<Seen>{});
}

TEST_F(TouchTrackerTest, FingersKeepTheirIdsAndAFreedIdIsReused) {
  touches.OnPointer(Action::Down, 3, {10, 1910});
  touches.OnPointer(Action::Down, 4, {20, 1900});
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Began, 10, 10, 0, 0}, {1, TouchPhase::Began, 20, 20, 0, 0}}));
  touches.OnPointer(Action::Up, 3, {10, 1910});
  touches.OnPointer(Action::Move, 4, {25, 1900});
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Ended, 10, 10, 0, 0}, {1, TouchPhase::Moved, 25, 20, 5, 0}}));
  // Finger id 0 is free once its Ended frame has passed, so pointer 5 takes it. The new touch is
  // listed after finger 1: the order is that of arrival, not of id.
  touches.OnPointer(Action::Down, 5, {30, 1890});
  EXPECT_EQ(Frame(),
            (std::vector<Seen>{{1, TouchPhase::Stationary, 25, 20, 0, 0}, {0, TouchPhase::Began, 30, 30, 0, 0}}));
}

TEST_F(TouchTrackerTest, LosingFocusCancelsEveryFinger) {
  touches.OnPointer(Action::Down, 1, {10, 1910});
  touches.OnPointer(Action::Down, 2, {20, 1910});
  // Lets both fingers be reported as Began first, so that the cancel meets touches the game
  // already knows.
  Frame();
  touches.CancelAll();
  const std::vector<Seen> seen = Frame();
  ASSERT_EQ(seen.size(), 2u);
  for (const Seen& s : seen) EXPECT_EQ(s.phase, TouchPhase::Canceled);
  EXPECT_EQ(Frame(), std::vector<Seen>{});
}

// A button in the lower middle whose click plays a show animation elsewhere (a scene binding).
constexpr const char* kButtonScene = R"({"objects": [
  {"id": "target", "components": [{"type": "UIShowAnimation"}]},
  {"id": "button", "components": [{"type": "UIButton", "anchor": [0.5, 0.1], "size": [200, 80], "label": "Next",
    "onClick": [{"ref": "target", "component": "UIShowAnimation", "method": "Play"}]}]}
]})";

TEST(TouchTrackerButtonTest, AFingerThatGoesDownAndUpOnAButtonClicksIt) {
  struct Case {
    const char* name;
    Vec2 down, up;  // window pixels, y down
    Action lift;
    bool secondFinger;  // the tap is by a second finger while a first one is held elsewhere
    int clicks;
  };
  // On a 540 x 960 window the button covers x 170..370 and, y down, 824..904.
  const Case cases[] = {
      {"tap on it", {270, 864}, {280, 860}, Action::Up, false, 1},
      {"lifted outside", {270, 864}, {270, 500}, Action::Up, false, 0},
      {"canceled by the system", {270, 864}, {270, 864}, Action::Cancel, false, 0},
      {"a second finger", {270, 864}, {270, 864}, Action::Up, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vorn::World world;
    ASSERT_TRUE(world.LoadSceneJson(kButtonScene).ok());
    world.Step(1.0f / 60);
    auto* target = world.FindByFileId("target")->GetComponent<vorn::UIShowAnimation>();
    TouchTracker touches;
    touches.OnWindowSize({540, 960});
    // The held finger lands at x 20, left of the button's 170..370, so a click can come only from
    // pointer 2.
    if (c.secondFinger) touches.OnPointer(Action::Down, 1, {20, 20});
    touches.OnPointer(Action::Down, 2, c.down);
    for (int frame = 0; frame < 3; ++frame) {
      // Frame 0 sees the press and frame 1 the lift; frame 2 has no new event and would expose a
      // click that is counted twice.
      if (frame == 1) touches.OnPointer(c.lift, 2, c.up);
      world.input().BeginFrame(1.0f / 60);
      touches.Apply(world.input(), &world);
      world.input().EndInput();
      world.Step(1.0f / 60);
    }
    EXPECT_EQ(target->playCount(), c.clicks);
  }
}

}  // namespace

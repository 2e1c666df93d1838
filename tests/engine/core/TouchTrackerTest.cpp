// What the touch tracker adds beside the front ends' shared table (tests/input): the pointer is
// the first finger down, a hovering mouse moves it only while no finger is down, and a finger
// beyond the tenth is ignored.
#include "engine/core/TouchTracker.h"

#include <gtest/gtest.h>

#include "engine/core/Input.h"

namespace vorn {
namespace {

using Action = TouchTracker::Action;

class TouchTrackerTest : public ::testing::Test {
 protected:
  std::span<const Touch> Frame() {
    input.BeginFrame(1.0f / 60);
    tracker.Apply(input);
    input.EndInput();
    return input.Touches();
  }
  TouchTracker tracker;
  InputState input;
};

TEST_F(TouchTrackerTest, ThePointerIsTheFirstFingerDownAndHoversOnlyWithoutOne) {
  tracker.OnHover({5, 5});
  Frame();
  EXPECT_EQ(input.PointerPosition(), (Vec2{5, 5}));
  EXPECT_FALSE(input.PrimaryHeld());

  tracker.OnPointer(Action::Down, 3, {10, 10});
  tracker.OnPointer(Action::Down, 4, {90, 90});
  tracker.OnHover({50, 50});  // a mouse beside a finger does not take the pointer
  Frame();
  EXPECT_EQ(input.PointerPosition(), (Vec2{10, 10}));
  EXPECT_TRUE(input.PrimaryDown());

  tracker.OnPointer(Action::Move, 4, {95, 90});
  tracker.OnPointer(Action::Up, 3, {12, 10});
  Frame();
  EXPECT_EQ(input.PointerPosition(), (Vec2{12, 10}));
  EXPECT_TRUE(input.PrimaryUp());

  // The second finger is still down but never becomes the pointer; the next first finger does.
  tracker.OnPointer(Action::Up, 4, {95, 90});
  Frame();
  EXPECT_FALSE(input.PrimaryHeld());
  tracker.OnPointer(Action::Down, 8, {70, 30});
  Frame();
  EXPECT_EQ(input.PointerPosition(), (Vec2{70, 30}));
  EXPECT_TRUE(input.PrimaryDown());
}

TEST_F(TouchTrackerTest, AFingerBeyondTheTenthIsIgnoredAndEventsOfUnknownFingersToo) {
  for (int i = 0; i < 12; ++i) tracker.OnPointer(Action::Down, 100 + i, {float(i), 0});
  tracker.OnPointer(Action::Move, 7, {1, 1});
  tracker.OnPointer(Action::Up, 8, {1, 1});
  const auto touches = Frame();
  ASSERT_EQ(touches.size(), TouchTracker::kMaxFingers);
  for (std::size_t i = 0; i < touches.size(); ++i) {
    EXPECT_EQ(touches[i].fingerId, static_cast<int>(i));
    EXPECT_EQ(touches[i].phase, TouchPhase::Began);
  }
  EXPECT_TRUE(tracker.IsDown(109));
  EXPECT_FALSE(tracker.IsDown(110));
}

TEST_F(TouchTrackerTest, AFingerThatMovedBeforeItsFirstFrameBeginsWhereItWentDown) {
  tracker.OnPointer(Action::Down, 1, {10, 10});
  tracker.OnPointer(Action::Move, 1, {40, 10});
  auto touches = Frame();
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].phase, TouchPhase::Began);
  EXPECT_EQ(touches[0].position, (Vec2{10, 10}));
  touches = Frame();
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].phase, TouchPhase::Moved);
  EXPECT_EQ(touches[0].deltaPosition, (Vec2{30, 0}));
}

}  // namespace
}  // namespace vorn

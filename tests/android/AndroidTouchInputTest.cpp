// The phone's own part of its touches: window pixels with y down become screen pixels with y
// up, the window's size is the screen's, and losing the focus cancels every finger. What a
// finger is (ids, phases, clicks) is the one touch tracker's, tested beside the other front
// ends in tests/input.
#include <gtest/gtest.h>

#include <vector>

#include "android/AndroidTouchInput.h"
#include "engine/core/Input.h"

namespace {

using vorn::AndroidTouchInput;
using vorn::TouchPhase;
using vorn::Vec2;
using Action = AndroidTouchInput::Action;

struct Seen {
  int fingerId;
  TouchPhase phase;
  float x, y, dx, dy;
  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
  *os << "{finger " << s.fingerId << " phase " << static_cast<int>(s.phase) << " at " << s.x << "," << s.y << " by "
      << s.dx << "," << s.dy << "}";
}

class AndroidTouchInputTest : public ::testing::Test {
 protected:
  void SetUp() override { touches.OnWindowSize({1080, 1920}); }

  std::vector<Seen> Frame() {
    input.BeginFrame(1.0f / 60);
    touches.Apply(input);
    input.EndInput();
    std::vector<Seen> out;
    for (const vorn::Touch& t : input.Touches())
      out.push_back({t.fingerId, t.phase, t.position.x, t.position.y, t.deltaPosition.x, t.deltaPosition.y});
    return out;
  }

  AndroidTouchInput touches;
  vorn::InputState input;
};

TEST_F(AndroidTouchInputTest, ADragIsInScreenPixelsWithYUpOnAScreenOfTheWindowsSize) {
  touches.OnPointer(Action::Down, 7, {100, 1820});
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Began, 100, 100, 0, 0}}));
  EXPECT_EQ(input.ScreenSize(), (Vec2{1080, 1920}));
  EXPECT_TRUE(input.MultiTouchEnabled());
  EXPECT_TRUE(input.PrimaryHeld());
  EXPECT_EQ(input.PointerPosition(), (Vec2{100, 100}));
  touches.OnPointer(Action::Move, 7, {130, 1800});
  touches.OnPointer(Action::Move, 7, {160, 1790});
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Moved, 160, 130, 60, 30}}));
  touches.OnPointer(Action::Up, 7, {170, 1790});
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Ended, 170, 130, 10, 0}}));
  EXPECT_FALSE(input.PrimaryHeld());
}

TEST_F(AndroidTouchInputTest, ARotatedWindowFlipsAgainstItsNewHeight) {
  touches.OnWindowSize({1920, 1080});
  touches.OnPointer(Action::Down, 0, {500, 80});
  EXPECT_EQ(Frame(), (std::vector<Seen>{{0, TouchPhase::Began, 500, 1000, 0, 0}}));
  EXPECT_EQ(input.ScreenSize(), (Vec2{1920, 1080}));
}

TEST_F(AndroidTouchInputTest, LosingFocusCancelsEveryFinger) {
  touches.OnPointer(Action::Down, 1, {10, 1910});
  touches.OnPointer(Action::Down, 2, {20, 1910});
  Frame();
  touches.CancelAll();
  const std::vector<Seen> seen = Frame();
  ASSERT_EQ(seen.size(), 2u);
  for (const Seen& s : seen) EXPECT_EQ(s.phase, TouchPhase::Canceled);
  EXPECT_EQ(Frame(), std::vector<Seen>{});
}

}  // namespace

/*
 * Checks how touch callbacks that arrive between frames become the touch list of an InputState.
 * The callbacks carry an outside identifier and CSS pixels with y down; Apply() passes them on
 * once per frame with small finger ids, device pixels with y up, and a phase. Each test alternates
 * callbacks with Frame() and reads the phases frame by frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Input.h"
#include "web/TouchInput.h"

namespace {

using vorn::InputState;
using vorn::Touch;
using vorn::TouchPhase;

// A 360 x 640 CSS-pixel canvas at device-pixel ratio 2: a 720 x 1280 framebuffer.
class TouchInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    touches.SetScale(1280, 2);
    touches.OnScreenSize({720, 1280});
  }
  // Apply() has to run inside the input frame, between BeginFrame and EndInput. The list is copied
  // out, so a result stays valid when the next frame replaces the input's touches.
  std::vector<Touch> Frame() {
    input.BeginFrame(1.0f / 60);
    touches.Apply(input);
    input.EndInput();
    return {input.Touches().begin(), input.Touches().end()};
  }
  vorn::TouchInput touches;
  InputState input;
};

TEST_F(TouchInputTest, AFingerIsTouchZeroInDevicePixelsWithYUp) {
  touches.OnTouchStart(77, 100, 40);
  auto t = Frame();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].fingerId, 0);
  EXPECT_EQ(t[0].phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(t[0].position.x, 200);
  // y is scaled and then flipped against the framebuffer height: 40 CSS pixels are 80 device
  // pixels, so 1280 - 80 = 1200.
  EXPECT_FLOAT_EQ(t[0].position.y, 1280 - 80);
  EXPECT_TRUE(input.PrimaryHeld());

  touches.OnTouchMove(77, 110, 40);
  t = Frame();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(t[0].deltaPosition.x, 20);
  // No callback came since the last frame, yet the finger is still listed, because it is down
  // until its end is reported.
  EXPECT_EQ(Frame()[0].phase, TouchPhase::Stationary);

  touches.OnTouchEnd(77, 110, 40, false);
  t = Frame();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(Frame().empty());
}

TEST_F(TouchInputTest, FurtherFingersGetTheirOwnIdsAndPhases) {
  touches.OnTouchStart(5, 10, 10);
  Frame();
  touches.OnTouchStart(9, 200, 300);
  touches.OnTouchStart(12, 300, 300);
  auto t = Frame();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].fingerId, 0);
  EXPECT_EQ(t[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(t[1].fingerId, 1);
  EXPECT_EQ(t[1].phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(t[1].position.y, 1280 - 600);
  EXPECT_EQ(t[2].fingerId, 2);

  // The second finger is cancelled, the third lifts: each ends once, and its id is free again.
  touches.OnTouchEnd(9, 200, 300, true);
  touches.OnTouchMove(12, 310, 300);
  t = Frame();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[1].phase, TouchPhase::Canceled);
  EXPECT_EQ(t[2].phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(t[2].deltaPosition.x, 20);
  touches.OnTouchStart(40, 50, 50);
  t = Frame();
  ASSERT_EQ(t.size(), 3u);
  // Identifier 40 should take id 1, freed by the cancelled finger, as 0 and 2 are still held. The
  // search goes by id because its place in the list is not part of what is checked.
  const Touch* reused = nullptr;
  for (const Touch& touch : t)
    if (touch.fingerId == 1) reused = &touch;
  ASSERT_NE(reused, nullptr);
  EXPECT_EQ(reused->phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(reused->position.x, 100);
}

TEST_F(TouchInputTest, ATapBetweenTwoFramesBeginsAndEndsOnConsecutiveFrames) {
  touches.OnTouchStart(1, 10, 10);
  Frame();
  touches.OnTouchStart(2, 100, 100);
  // Start and end both arrive before the next frame. Began is reported first and Ended is held
  // back one frame, so a quick tap is not lost; finger 1 stays down throughout, hence the sizes 2,
  // 2 and 1.
  touches.OnTouchEnd(2, 100, 100, false);
  auto t = Frame();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[1].phase, TouchPhase::Began);
  t = Frame();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[1].phase, TouchPhase::Ended);
  EXPECT_EQ(Frame().size(), 1u);
}

}  // namespace

// The window's frame rate readout: counted over half-second periods, with the slowest frame,
// and switched on and off by F.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/WindowInput.h"
#include "engine/draw/FpsCounter.h"

namespace vorn {
namespace {

TEST(FpsCounterTest, ReportsEachHalfSecondWithItsSlowestFrame) {
  FpsCounter fps;
  double now = 10;
  fps.Frame(now);
  for (int i = 0; i < 20; ++i) fps.Frame(now += 1.0 / 60);
  EXPECT_EQ(fps.text(), "") << "nothing before the first period ends";
  for (int i = 0; i < 10; ++i) fps.Frame(now += 1.0 / 60);
  EXPECT_NEAR(fps.fps(), 60, 0.5f);
  EXPECT_NEAR(fps.slowestMs(), 16.7f, 0.1f);
  EXPECT_EQ(std::string(fps.text()), "60 fps  16.7 ms max");
  // A period with one stall of 0.1 s among 30 ms frames.
  fps.Frame(now += 0.1);
  for (int i = 0; i < 14; ++i) fps.Frame(now += 0.03);
  EXPECT_NEAR(fps.slowestMs(), 100, 0.01f);
  EXPECT_NEAR(fps.fps(), 15 / 0.52, 0.1f);
  const std::string shown(fps.text());
  // The text stays as it is until the next period ends.
  fps.Frame(now += 0.03);
  EXPECT_EQ(std::string(fps.text()), shown);
}

TEST(FpsCounterTest, FKeySwitchesTheReadout) {
  WindowInput input;
  EXPECT_FALSE(input.fpsShown());
  input.OnKey(static_cast<int>(Key::F), true);
  EXPECT_TRUE(input.fpsShown());
  input.OnKey(static_cast<int>(Key::F), true);  // held: no repeat toggling
  EXPECT_TRUE(input.fpsShown());
  input.OnKey(static_cast<int>(Key::F), false);
  input.OnKey(static_cast<int>(Key::F), true);
  EXPECT_FALSE(input.fpsShown());
  input.SetFpsShown(true);
  EXPECT_TRUE(input.fpsShown());
}

}  // namespace
}  // namespace vorn

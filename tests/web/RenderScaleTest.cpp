// The browser's render scale: the pixel budget and density cap, the steps down while frames are
// slow and back up once they keep up, and a fixed density.
#include "web/RenderScale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorn {
namespace {

constexpr double kFrame60 = 1.0 / 60;

// Runs `seconds` of frames of `frame` seconds each; returns how often the density changed.
int Play(RenderScale& scale, double frame, double seconds) {
  int changes = 0;
  for (double t = 0; t < seconds; t += frame) changes += scale.OnFrame(frame);
  return changes;
}

struct ScreenCase {
  const char* name;
  double cssWidth, cssHeight, ratio;
  double density;  // expected
};

class RenderScaleScreenTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(RenderScaleScreenTest, TheBufferStaysWithinTheBudgetAndTheDensityCap) {
  const ScreenCase& c = GetParam();
  RenderScale scale{RenderScale::Options{}};
  scale.SetScreen(c.cssWidth, c.cssHeight, c.ratio);
  EXPECT_NEAR(scale.density(), c.density, 1e-3);
  const double pixels = std::round(c.cssWidth * scale.density()) * std::round(c.cssHeight * scale.density());
  EXPECT_LE(pixels, 1.5e6 * 1.01);
  EXPECT_LE(scale.density(), c.ratio);
}

INSTANTIATE_TEST_SUITE_P(Screens, RenderScaleScreenTest,
                         ::testing::Values(ScreenCase{"PhoneAt3x", 390, 844, 3, 2},           // 780×1688, 1.3 MP
                                           ScreenCase{"SmallPhoneAt2x", 360, 640, 2, 2},      // the device's own 2×
                                           ScreenCase{"TabletAt2x", 820, 1180, 2, 1.2451},    // the budget rules
                                           ScreenCase{"DesktopAt1x", 1280, 720, 1, 1},        // never above the device
                                           ScreenCase{"BigMonitor", 2560, 1440, 1, 0.6379}),  // 1.5 MP of 3.7
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RenderScaleTest, SlowFramesLowerItAStepASecondAndQuickOnesRaiseItAgain) {
  RenderScale scale{RenderScale::Options{}};
  scale.SetScreen(390, 844, 3);
  EXPECT_EQ(Play(scale, kFrame60, 10), 0) << "60 fps at the top: nothing to do";
  EXPECT_EQ(scale.step(), 0);

  // 30 fps: a step down each second, to the lowest.
  EXPECT_EQ(Play(scale, 1.0 / 30, 1.05), 1);
  EXPECT_NEAR(scale.density(), 2 * RenderScale::kSteps[1], 1e-9);
  Play(scale, 1.0 / 30, 20);
  EXPECT_EQ(scale.step(), static_cast<int>(RenderScale::kSteps.size()) - 1);
  const double lowest = scale.density();
  EXPECT_GE(lowest, 0.8);

  // A stall (a hidden page) says nothing about drawing, and starts the next second afresh.
  EXPECT_FALSE(scale.OnFrame(5));
  // 60 fps again: one step up after the wait.
  EXPECT_EQ(Play(scale, kFrame60, RenderScale::kRaiseWait - 0.5), 0);
  EXPECT_EQ(Play(scale, kFrame60, 1.5), 1);
  EXPECT_GT(scale.density(), lowest);
}

TEST(RenderScaleTest, ARaiseThatProvesTooMuchWaitsLongerNextTime) {
  RenderScale scale{RenderScale::Options{}};
  scale.SetScreen(390, 844, 3);
  Play(scale, 1.0 / 30, 1.05);
  ASSERT_EQ(scale.step(), 1);
  // (A stall between the phases starts each on a second of its own.)
  scale.OnFrame(5);
  ASSERT_EQ(Play(scale, kFrame60, RenderScale::kRaiseWait + 0.5), 1);
  ASSERT_EQ(scale.step(), 0);
  scale.OnFrame(5);
  ASSERT_EQ(Play(scale, 1.0 / 30, 1.05), 1) << "the raise was too much";
  scale.OnFrame(5);
  EXPECT_EQ(Play(scale, kFrame60, 2 * RenderScale::kRaiseWait - 0.5), 0);
  EXPECT_EQ(Play(scale, kFrame60, 2), 1);
  EXPECT_EQ(scale.step(), 0);
}

TEST(RenderScaleTest, EvenFramesOfHalfASecondAndMoreLowerIt) {
  RenderScale scale{RenderScale::Options{}};
  scale.SetScreen(390, 844, 3);
  EXPECT_EQ(Play(scale, 0.9, 4), 2) << "a second (and a bit) each time";
  EXPECT_EQ(scale.step(), 2);
}

TEST(RenderScaleTest, AFixedDensityStaysWhateverTheFramesAndNeverPassesTheDevice) {
  RenderScale::Options options;
  options.fixedDensity = 1.5;
  RenderScale scale{options};
  scale.SetScreen(390, 844, 3);
  EXPECT_EQ(Play(scale, 1.0 / 10, 10), 0);
  EXPECT_DOUBLE_EQ(scale.density(), 1.5);
  options.fixedDensity = 4;
  RenderScale sharp{options};
  sharp.SetScreen(390, 844, 3);
  EXPECT_DOUBLE_EQ(sharp.density(), 3);
}

}  // namespace
}  // namespace vorn

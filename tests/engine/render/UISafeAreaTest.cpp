// Screen-space UI inside the screen's safe area: anchors are fractions of the area inside the
// insets, so a corner element clears a notch and a home bar, and taps find it where it is drawn.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/render/UIElements.h"
#include "engine/scene/World.h"

namespace vorn {
namespace {

struct InsetCase {
  const char* name;
  SafeInsets insets;
  Vec2 anchor;
  Vec2 centre;  // expected, pixels (y up)
};

// UI pixels are those of the 540×960 reference screen: on this 1170×2532 phone one is 1170 / 540
// screen pixels.
constexpr float kUI = 1170.0f / 540;

class UISafeAreaTest : public ::testing::TestWithParam<InsetCase> {};

TEST_P(UISafeAreaTest, AnchorsAreFractionsOfTheSafeArea) {
  const InsetCase& c = GetParam();
  World world;
  const auto loaded = world.LoadSceneJson(R"({"objects": [{"id": "b", "position": [10, -20, 0],
      "components": [{"type": "UIButton", "size": [100, 60]}]}]})");
  ASSERT_TRUE(loaded.ok()) << loaded.error;
  world.input().SetScreenSize({1170, 2532});
  world.input().SetSafeInsets(c.insets);
  UIButton& button = *world.FindByFileId("b")->GetComponent<UIButton>();
  button.anchor = c.anchor;
  const Vec2 centre = button.ScreenCenter();
  EXPECT_FLOAT_EQ(centre.x, c.centre.x);
  EXPECT_FLOAT_EQ(centre.y, c.centre.y);
  EXPECT_TRUE(button.Contains(centre));
  EXPECT_FALSE(button.Contains({centre.x, centre.y + 31 * kUI}));
}

// A phone in portrait: 47 CSS px of notch and 34 of home bar at 3×.
constexpr SafeInsets kPortrait{0, 0, 141, 102};
constexpr SafeInsets kLandscape{141, 141, 0, 63};

INSTANTIATE_TEST_SUITE_P(
    Cases, UISafeAreaTest,
    ::testing::Values(
        InsetCase{"NoInsetsTheWholeScreen", {}, {0.06f, 0.955f}, {0.06f * 1170 + 10 * kUI, 0.955f * 2532 - 20 * kUI}},
        InsetCase{"TopCornerBelowTheNotch", kPortrait, {0, 1}, {10 * kUI, 2532 - 141 - 20 * kUI}},
        InsetCase{"BottomAboveTheHomeBar", kPortrait, {0.5f, 0}, {585 + 10 * kUI, 102 - 20 * kUI}},
        InsetCase{
            "CentreOfTheSafeArea", kPortrait, {0.5f, 0.5f}, {585 + 10 * kUI, 102 + (2532 - 243) * 0.5f - 20 * kUI}},
        InsetCase{"LandscapeSidesClear", kLandscape, {1, 0}, {1170 - 141 + 10 * kUI, 63 - 20 * kUI}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn

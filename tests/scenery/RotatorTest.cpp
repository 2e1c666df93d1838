#include <gtest/gtest.h>

#include <string>

#include "engine/scene/World.h"
#include "scenery/Rotator.h"
#include "scenery/WheelController.h"

namespace {

void ExpectNear(vorn::Vec3 actual, vorn::Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4F);
  EXPECT_NEAR(actual.y, expected.y, 1e-4F);
  EXPECT_NEAR(actual.z, expected.z, 1e-4F);
}

// Loads one tilted object with the given component and runs one second in quarter steps.
vorn::SceneObject& SpinOneSecond(vorn::World& world, const std::string& component) {
  const vorn::SceneLoadResult result = world.LoadSceneJson(
      R"({"objects": [{"id": "spinner", "rotation": [30, 20, 45], "components": [)" + component + "]}]}");
  EXPECT_TRUE(result.ok()) << result.error;
  for (int i = 0; i < 4; ++i) {
    world.Step(0.25F);
  }
  return *world.FindByFileId("spinner");
}

TEST(RotatorTest, QuarterTurnPerSecondAboutItsOwnUpAxisWhateverItsTilt) {
  const vorn::Quat tilt = vorn::Quat::Euler(30, 20, 45);
  vorn::World world;

  const vorn::SceneObject& spinner = SpinOneSecond(world, R"({"type": "Rotator", "speed": 90})");

  ExpectNear(spinner.up(), tilt * vorn::Vec3::Up());
  // A quarter turn about up takes forward to where right was.
  ExpectNear(spinner.forward(), tilt * vorn::Vec3::Right());
}

struct WheelCase {
  const char* name;
  const char* fields;
  vorn::Vec3 expectedRight;  // in the object's starting axes
  vorn::Vec3 expectedForward;
};

class WheelControllerTest : public testing::TestWithParam<WheelCase> {};

TEST_P(WheelControllerTest, SpinsAboutItsOwnAxesOnlyWhileRotating) {
  const WheelCase& c = GetParam();
  const vorn::Quat tilt = vorn::Quat::Euler(30, 20, 45);
  vorn::World world;

  const vorn::SceneObject& wheel = SpinOneSecond(world, std::string(R"({"type": "WheelController")") + c.fields + "}");

  ExpectNear(wheel.right(), tilt * c.expectedRight);
  ExpectNear(wheel.forward(), tilt * c.expectedForward);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WheelControllerTest,
    testing::Values(
        // 0.5 * 360 degrees a second about its own x: a half turn, forward flips.
        WheelCase{"AboutX", R"(, "isRotating": true, "rotateDirection": [0.5, 0, 0], "rotateSpeed": 360)",
                  vorn::Vec3::Right(), vorn::Vec3{0, 0, -1}},
        // A quarter turn about its own z takes right to where up was.
        WheelCase{"AboutZ", R"(, "isRotating": true, "rotateDirection": [0, 0, 1], "rotateSpeed": 90)",
                  vorn::Vec3::Up(), vorn::Vec3::Forward()},
        WheelCase{"NotRotating", R"(, "isRotating": false, "rotateDirection": [0, 0, 1], "rotateSpeed": 90)",
                  vorn::Vec3::Right(), vorn::Vec3::Forward()}),
    [](const testing::TestParamInfo<WheelCase>& info) { return std::string(info.param.name); });

}  // namespace

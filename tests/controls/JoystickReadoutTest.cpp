/*
 * Checks that signal bindings written in scene JSON reach the readout: touches drive a Joystick2,
 * whose two signals call the readout's methods, which write the two texts.
 */
#include <gtest/gtest.h>

#include "controls/JoystickReadout.h"
#include "engine/scene/World.h"
#include "tests/support/Steps.h"

namespace {

// The touch stick's signals wired by scene data to a readout of two texts.
TEST(JoystickReadoutTest, BoundStickSignalsShowDirectionAndShotCount) {
  vorn::World world;
  auto r = world.LoadSceneJson(R"({"objects": [
    {"id": "stick", "name": "Stick", "components": [
      {"type": "Joystick2", "center": {"ref": "base"}, "knob": {"ref": "knob"},
       "JoystickValue": [{"ref": "hud", "component": "JoystickReadout", "method": "ShowDirection"}],
       "Shoot": [{"ref": "hud", "component": "JoystickReadout", "method": "CountShot"}]}]},
    {"id": "base", "name": "Base", "components": [{"type": "UIRect", "size": [200, 200]}]},
    {"id": "knob", "name": "Knob", "components": [{"type": "UIRect", "size": [80, 80]}]},
    {"id": "hud", "name": "Hud", "components": [
      {"type": "JoystickReadout", "directionText": {"ref": "dir"}, "shotText": {"ref": "count"}}]},
    {"id": "dir", "name": "Direction", "components": [{"type": "UIText"}]},
    {"id": "count", "name": "Shots", "components": [{"type": "UIText"}]}
  ]})");
  ASSERT_TRUE(r.ok()) << r.error;
  auto frame = [&](std::initializer_list<vorn::Touch> touches) {
    world.input().BeginFrame(kFrameStep);
    for (const vorn::Touch& t : touches) world.input().AddTouch(t);
    world.input().EndInput();
    world.Step(kFrameStep);
  };
  auto* dir = world.FindByFileId("dir")->GetComponent<vorn::UIText>();
  auto* count = world.FindByFileId("count")->GetComponent<vorn::UIText>();
  // The stick publishes nothing on an untouched frame, so these starting lines do not come from
  // its signals.
  frame({});
  EXPECT_EQ(dir->text, "stick +0.00 +0.00");
  EXPECT_EQ(count->text, "shots 0");
  frame({{0, {100, 100}, {}, vorn::TouchPhase::Began}});
  // Finger 0 goes from y = 100 to 50, so the direction is (0, -50) / 50 = (0, -1). Finger 1, on
  // the right half, fires the first shot.
  frame({{0, {100, 50}, {0, -50}, vorn::TouchPhase::Moved}, {1, {400, 300}, {}, vorn::TouchPhase::Began}});
  // A resting finger on the right half fires again, making 2, while the resting left one leaves
  // the direction as it was.
  frame({{0, {100, 50}, {}, vorn::TouchPhase::Stationary}, {1, {400, 300}, {}, vorn::TouchPhase::Stationary}});
  EXPECT_EQ(dir->text, "stick +0.00 -1.00");
  EXPECT_EQ(count->text, "shots 2");
}

}  // namespace

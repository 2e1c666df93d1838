/*
 * Feeds a Joystick one pointer position and a held flag per frame and checks the directions, shots
 * and knob placement that follow. The stick publishes a direction in frames where the pointer is
 * left of the border, pressed or not, and fires where it is on the border or right of it. Load
 * must come before Frame, as it creates the scene and attaches the listeners that fill `values`
 * and `shots`.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "controls/Joystick.h"
#include "engine/scene/World.h"
#include "tests/support/Steps.h"

namespace {

using vorn::Vec2;

class JoystickTest : public ::testing::Test {
 protected:
  // `range` scales the knob's reach by the base's 100-pixel width: 0.5 gives 50 pixels.
  void Load(float range) {
    auto r = world.LoadSceneJson(R"({"objects": [
      {"id": "stick", "name": "Stick", "components": [
        {"type": "Joystick", "center": {"ref": "base"}, "knob": {"ref": "knob"}, "range": )" +
                                 std::to_string(range) + R"(}]},
      {"id": "base", "name": "Base", "components": [{"type": "UIRect", "size": [100, 100]}]},
      {"id": "knob", "name": "Knob", "components": [{"type": "UIRect", "size": [40, 40]}]}
    ]})");
    ASSERT_TRUE(r.ok()) << r.error;
    stick = world.FindByFileId("stick")->GetComponent<VornRunner::Joystick>();
    base = world.FindByFileId("base");
    knob = world.FindByFileId("knob");
    stick->JoystickValue.AddListener([this](Vec2 v) { values.push_back(v); });
    stick->Shoot.AddListener([this] { ++shots; });
  }
  void Frame(Vec2 pointer, bool held) {
    world.input().BeginFrame(kFrameStep);
    world.input().SetPointer(pointer, held);
    world.input().EndInput();
    world.Step(kFrameStep);
  }

  vorn::World world;  // 540 pixels wide: the border is at x = 270
  VornRunner::Joystick* stick = nullptr;
  vorn::SceneObject* base = nullptr;
  vorn::SceneObject* knob = nullptr;
  std::vector<Vec2> values;
  int shots = 0;
};

TEST_F(JoystickTest, PressDragAndReleaseOnTheLeftHalf) {
  Load(0.5f);
  Frame({100, 200}, false);
  EXPECT_FALSE(base->activeSelf());
  EXPECT_FALSE(knob->activeSelf());
  ASSERT_EQ(values.size(), 1u);  // published even with nothing pressed

  Frame({100, 200}, true);
  EXPECT_TRUE(base->activeSelf());
  EXPECT_TRUE(knob->activeSelf());
  EXPECT_EQ(base->position(), (vorn::Vec3{100, 200, 0}));
  EXPECT_EQ(knob->position(), (vorn::Vec3{100, 200, 0}));

  // The offset (-120, 160) divided by its length 200 is (-0.6, 0.8); times the reach of 50 it puts
  // the knob at (-30, 40) from the base.
  Frame({100 - 120, 200 + 160}, true);  // 200 pixels away; the reach is 0.5 × 100
  EXPECT_NEAR(knob->position().x, 100 - 30, 1e-3f);
  EXPECT_NEAR(knob->position().y, 200 + 40, 1e-3f);
  EXPECT_NEAR(stick->direction.x, -0.6f, 1e-5f);
  EXPECT_NEAR(stick->direction.y, 0.8f, 1e-5f);

  Frame({100 - 120, 200 + 160}, false);
  EXPECT_FALSE(base->activeSelf());
  EXPECT_EQ(stick->direction, (Vec2{0, 0}));
  // One value per frame, so index 2 is the drag and index 3 the release.
  ASSERT_EQ(values.size(), 4u);
  EXPECT_NEAR(std::hypot(values[2].x, values[2].y), 1.0f, 1e-5f);
  EXPECT_EQ(values[3], (Vec2{0, 0}));
  EXPECT_EQ(shots, 0);
}

TEST_F(JoystickTest, DefaultRangeKeepsTheKnobOnTheBase) {
  Load(0);
  Frame({100, 200}, true);
  // A range of 0 gives no reach, so a drag of (80, 60) neither moves the knob nor yields a
  // direction.
  Frame({180, 260}, true);
  EXPECT_EQ(knob->position(), base->position());
  EXPECT_EQ(values.back(), (Vec2{0, 0}));
}

TEST_F(JoystickTest, PointerFromTheBorderRightwardsFiresEveryFrameAndPublishesNothing) {
  Load(0.5f);
  Frame({270, 200}, false);
  Frame({400, 200}, true);
  Frame({500, 200}, false);
  EXPECT_EQ(shots, 3);
  EXPECT_TRUE(values.empty());
  Frame({269.5f, 200}, false);
  EXPECT_EQ(shots, 3);
  EXPECT_EQ(values.size(), 1u);
}

}  // namespace

/*
 * Checks how UserControl turns pointer movement into a view rotation and a press into a bullet.
 * Movement adds to running yaw and pitch angles; these are averaged over a window of recent
 * frames, wrapped and clamped, and applied on top of the starting rotation. A press casts a ray
 * from the view and sends a bullet from the muzzle toward the point it hit, or toward the last
 * such point on a miss. Each test feeds pointer input for a frame before stepping the world, since
 * the step reads that input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/UserControl.h"
#include "engine/scene/SceneDump.h"
#include "engine/scene/World.h"
#include "tests/support/Steps.h"

namespace {

struct ClampCase {
  float angle, min, max, expected;
};

class UserControlClampAngle : public ::testing::TestWithParam<ClampCase> {};

// Whole turns are dropped with the sign kept, and the limits come after: -400 becomes -40, while
// 350 within -60..60 stays 350 and ends at 60, not at -10.
TEST_P(UserControlClampAngle, WrapsToThePartOfATurnThenClamps) {
  const ClampCase c = GetParam();
  EXPECT_FLOAT_EQ(UserControl::ClampAngle(c.angle, c.min, c.max), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, UserControlClampAngle,
                         ::testing::Values(ClampCase{370, -360, 360, 10}, ClampCase{-400, -360, 360, -40},
                                           ClampCase{90, -60, 60, 60}, ClampCase{-90, -60, 60, -60},
                                           ClampCase{30, -60, 60, 30}, ClampCase{720, -10, 10, 0},
                                           ClampCase{-370, -360, 360, -10}, ClampCase{350, -60, 60, 60},
                                           ClampCase{5, 0, 0, 0}));

// Angle between two rotations, degrees.
float Between(vorn::Quat a, vorn::Quat b) { return vorn::Quat::Angle(a, b); }

class UserControlTest : public ::testing::Test {
 protected:
  // The eye starts turned by (10, 20, 0), so a view that replaced the starting rotation instead of
  // adding to it would fail. Non-empty fields must begin with a comma.
  void Load(const std::string& lookFields, const std::string& extraObjects = "") {
    auto r = world.LoadSceneJson(R"({"objects": [
      {"id": "eye", "name": "Eye", "rotation": [10, 20, 0], "components": [{"type": "UserControl")" +
                                 lookFields + R"(}]})" + extraObjects + "]}");
    ASSERT_TRUE(r.ok()) << r.error;
    eye = world.FindByFileId("eye");
    // Taken before the first frame, as the later angles are measured against it.
    start = eye->localRotation();
  }
  // One frame with the pointer moved by `delta` pixels ("Mouse X"/"Mouse Y" = 0.1 per pixel).
  void Frame(vorn::Vec2 delta = {}, bool press = false) {
    // The pointer position carries over from frame to frame, so a frame without a delta is one
    // without movement.
    pointer += delta;
    world.input().BeginFrame(kFrameStep);
    world.input().SetPointer(pointer, press);
    world.input().EndInput();
    world.Step(kFrameStep);
  }
  float Yaw() const {
    // the turn applied on top of the start rotation, about the up axis
    const vorn::Quat local = start.Inverse() * eye->localRotation();
    float degrees = 0;
    vorn::Vec3 axis;
    local.ToAngleAxis(degrees, axis);
    // A turn the other way may come back as a positive angle about the downward axis; the sign of
    // y turns it into a negative yaw.
    return degrees * (axis.y < 0 ? -1.0f : 1.0f);
  }

  vorn::World world;
  vorn::SceneObject* eye = nullptr;
  vorn::Quat start;
  vorn::Vec2 pointer{100, 100};
};

TEST_F(UserControlTest, WithoutLimitsTheViewNeverLeavesItsStartingRotation) {
  Load("");
  // Leaving the limits out does not free the view: it is held in place, however far the pointer
  // moves.
  for (int i = 0; i < 30; ++i) Frame({40, -25});
  EXPECT_LT(Between(eye->localRotation(), start), 1e-3f);
}

TEST_F(UserControlTest, OneFrameOfPointerMovementIsSpreadOverNineteenFrames) {
  Load(R"(, "_maxX": [-360, 360], "_maxY": [-60, 60])");
  for (int i = 0; i < 25; ++i) Frame();  // fill the window with still frames
  // 38 pixels = 3.8 units × 15 degrees = 57 degrees of yaw, 3 per frame of the window
  std::vector<float> yaws;
  Frame({38, 0});
  yaws.push_back(Yaw());
  for (int i = 0; i < 20; ++i) {
    Frame();
    yaws.push_back(Yaw());
  }
  // After k + 1 frames that many of the window's 19 values are 57 and the others 0, so the mean is
  // 3 * (k + 1). Later it stays at 57, because the window holds accumulated angles and not
  // movements.
  for (int k = 0; k < 19; ++k)
    EXPECT_NEAR(yaws[static_cast<std::size_t>(k)], 3.0f * static_cast<float>(k + 1), 1e-2f) << k;
  EXPECT_NEAR(yaws[19], 57.0f, 1e-2f);
  EXPECT_NEAR(yaws[20], 57.0f, 1e-2f);
}

TEST_F(UserControlTest, YawTurnsAboutUpAndPitchLooksUpBeforeIt) {
  Load(R"(, "_maxX": [-360, 360], "_maxY": [-60, 60], "frameCounter": 2)");
  Frame();
  Frame({60, 20});  // 90 degrees of yaw, 30 of pitch, applied at once with a one-value window
  // Read from the right, the pitch acts first and the yaw then turns about the start's own up
  // axis; swapping them would tilt that axis. The pitch axis is -x, so positive angles look up.
  const vorn::Quat expected =
      start * vorn::Quat::AngleAxis(90, vorn::Vec3::Up()) * vorn::Quat::AngleAxis(30, vorn::Vec3{-1, 0, 0});
  EXPECT_LT(Between(eye->localRotation(), expected), 1e-2f);
}

TEST_F(UserControlTest, InputPastALimitCountsAndAFullTurnWraps) {
  Load(R"(, "_maxX": [-360, 360], "_maxY": [-60, 60], "frameCounter": 2)");
  Frame();
  // Undoes the starting rotation and measures how far the forward vector rises above the
  // horizontal, which makes the result independent of yaw.
  auto pitch = [&] {
    const vorn::Vec3 f = start.Inverse() * eye->localRotation() * vorn::Vec3::Forward();
    return std::atan2(f.y, std::hypot(f.x, f.z)) * 57.29578f;
  };
  // One pixel is worth 0.1 * 15 = 1.5 degrees. The running angle is kept unclamped, so it goes 90,
  // 60, 30 while the view shows 60, 60, 30: the way back past the limit must be undone first.
  Frame({0, 60});  // 90 degrees up: held at 60
  EXPECT_NEAR(pitch(), 60.0f, 1e-2f);
  Frame({0, -20});  // back to 60 accumulated: still 60
  EXPECT_NEAR(pitch(), 60.0f, 1e-2f);
  Frame({0, -20});  // 30
  EXPECT_NEAR(pitch(), 30.0f, 1e-2f);
  // Adds 340 degrees to the 30 already there.
  Frame({0, 226.6667f});  // 370 accumulated shows as 10
  EXPECT_NEAR(pitch(), 10.0f, 2e-2f);
}

TEST_F(UserControlTest, AWindowOfOneFrameFollowsTheNewestValue) {
  // The setting 1 gives the same one-value window as 2 does above, so 20 pixels show as 30 degrees
  // in the same frame.
  Load(R"(, "_maxX": [-360, 360], "_maxY": [-60, 60], "frameCounter": 1)");
  Frame();
  Frame({20, 0});
  EXPECT_NEAR(Yaw(), 30.0f, 1e-2f);
  Frame();
  EXPECT_NEAR(Yaw(), 30.0f, 1e-2f);
}

}  // namespace

namespace {

// An eye at (0, 1, 0) looking along +z with a muzzle below it, a wall 10 units ahead and a
// bullet template that flies slowly.
constexpr const char* kRange = R"({"objects": [
  {"id": "eye", "name": "Eye", "position": [0, 1, 0], "components": [
    {"type": "UserControl", "_maxX": [-90, 90], "_maxY": [-60, 60],
     "_bullet": {"ref": "bullet"}, "_gunNozzle": {"ref": "nozzle"}}],
   "children": [{"id": "nozzle", "name": "Nozzle", "position": [0, -0.2, 0.5]}]},
  {"id": "wall", "name": "Wall", "tag": "Wall", "position": [0, 1, 10],
   "components": [{"type": "BoxCollider", "size": [4, 4, 1]}]},
  {"id": "templates", "name": "Templates", "active": false, "children": [
    {"id": "bullet", "name": "Bullet", "components": [
      {"type": "LaserBullet", "_wallTags": "Wall", "_speed": 1}, {"type": "SphereCollider", "radius": 0.05}]}]}
]})";

class UserControlFireTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto r = world.LoadSceneJson(kRange);
    ASSERT_TRUE(r.ok()) << r.error;
  }
  // The pointer stays put, so the view keeps looking along +z and only the button changes.
  void Frame(bool press) {
    world.input().BeginFrame(0.02f);
    world.input().SetPointer({100, 100}, press);
    world.input().EndInput();
    world.Step(0.02f);
  }
  // Leaves out the template, which has a parent, and bullets that are already destroyed but still
  // listed.
  std::vector<vorn::SceneObject*> Bullets() const {
    std::vector<vorn::SceneObject*> out;
    for (vorn::SceneObject* o : world.Objects())
      if (o->name() == "Bullet" && !o->parent() && !o->destroyed()) out.push_back(o);
    return out;
  }
  // Reads the target from the dumped fields of the first component, so LaserBullet must stay first
  // in the template.
  vorn::Vec3 TargetOf(const vorn::SceneObject& bullet) const {
    const nlohmann::json f = vorn::DumpObject(bullet)["components"][0]["fields"]["targetPos"];
    return {f[0].get<float>(), f[1].get<float>(), f[2].get<float>()};
  }
  vorn::World world;
};

TEST_F(UserControlFireTest, APressFiresFromTheMuzzleTowardThePointTheRayHit) {
  // A frame with the button up comes first, because a shot needs the change from up to down.
  Frame(false);
  Frame(true);
  std::vector<vorn::SceneObject*> b = Bullets();
  ASSERT_EQ(b.size(), 1u);
  // The ray leaves the eye at height 1 and meets the wall's near face at 10 - 0.5 = 9.5.
  EXPECT_LT(vorn::Distance(TargetOf(*b[0]), {0, 1, 9.5f}), 1e-3f);
  Frame(true);  // held, not pressed again
  EXPECT_EQ(Bullets().size(), 1u);
  // The muzzle is at (0, 0.8, 0.5), and at speed 1 the bullet has flown a single step of 0.02
  // toward its target.
  EXPECT_LT(vorn::Distance(b[0]->position(), vorn::MoveTowards({0, 0.8f, 0.5f}, {0, 1, 9.5f}, 0.02f)), 1e-4f);
}

TEST_F(UserControlFireTest, AMissAfterAHitReusesThePointAMissBeforeAnyHitRemovesTheBullet) {
  // With the wall off from the start no ray has hit anything yet, so the aim point is still zero
  // and LaserBullet removes itself on receiving it.
  world.FindByFileId("wall")->SetActive(false);
  Frame(false);
  Frame(true);
  EXPECT_TRUE(Bullets().empty());  // aimed at the zero point: gone at once

  world.FindByFileId("wall")->SetActive(true);
  Frame(false);
  Frame(true);
  ASSERT_EQ(Bullets().size(), 1u);

  world.FindByFileId("wall")->SetActive(false);
  Frame(false);
  Frame(true);
  std::vector<vorn::SceneObject*> b = Bullets();
  ASSERT_EQ(b.size(), 2u);
  // The second bullet in the list is the newer one. The slow first bullet is still in flight,
  // which is why two are expected.
  EXPECT_LT(vorn::Distance(TargetOf(*b[1]), {0, 1, 9.5f}), 1e-3f);
}

}  // namespace

/*
 * Feeds simulated touches to a walking character and checks its turning, its walking and how walls
 * stop it. A frame fills the input first and then steps the world, where the wall sensing reports
 * to the movement component on the same object. Its canMove flag takes over the last report, so it
 * is true when a wall is within reach, and walking needs it to be false. It also starts out true,
 * which is why most tests run an empty frame before dragging: the first clear report enables the
 * walk. The last test runs the same behaviour in the sandbox scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/scene/World.h"
#include "player/PlayerLevelBounds.h"
#include "player/PlayerMovement.h"
#include "tests/support/Steps.h"

namespace {

vorn::ProjectSettings Project() {
  vorn::ProjectSettings p;
  p.fixedDeltaTime = kPhysicsStep;
  p.layerNames[8] = "Runner";
  p.layerNames[9] = "LevelManager";
  return p;
}

// A walker with a touch source; `extra` adds objects (walls).
std::string Scene(const std::string& boundsFields, const std::string& extra = "", float yaw = 0) {
  // Both text arguments are pasted into the JSON as they are, so non-empty bounds fields and extra
  // objects must each begin with a comma.
  return R"({"objects": [
    {"id": "touch", "name": "Touch", "components": [{"type": "MobileControls"}]},
    {"id": "walker", "name": "Walker", "layer": 8, "position": [0, 1, 0], "rotation": [0, )" +
         std::to_string(yaw) + R"(, 0], "components": [
      {"type": "CharacterController", "radius": 0.3, "height": 1.8},
      {"type": "PlayerLevelBounds")" +
         boundsFields + R"(},
      {"type": "PlayerMovement", "controller": {"ref": "walker", "component": "CharacterController"},
       "mobileControls": {"ref": "touch"}}]})" +
         extra + "]}";
}

// Only the delta and the finger vary between drags; the position stays the same.
vorn::Touch Drag(vorn::Vec2 delta, int finger = 0) {
  vorn::Touch t;
  t.fingerId = finger;
  t.position = {200, 200};
  t.deltaPosition = delta;
  t.phase = vorn::TouchPhase::Moved;
  return t;
}

class PlayerMovementTest : public ::testing::Test {
 protected:
  void Load(const std::string& json) {
    world.reset();  // one world at a time: the old one must go before the new one is current
    world = std::make_unique<vorn::World>(Project());
    auto r = world->LoadSceneJson(json);
    ASSERT_TRUE(r.ok()) << r.error;
    walker = world->FindByFileId("walker");
    movement = walker->GetComponent<VornRunner::PlayerMovement>();
  }
  // Touches have to be added between BeginFrame and EndInput, before the step that reads them.
  // They belong to one frame, so a held drag is passed again on each call.
  void Frame(const std::vector<vorn::Touch>& touches = {}) {
    world->input().BeginFrame(kPhysicsStep);
    for (const vorn::Touch& t : touches) world->input().AddTouch(t);
    world->input().EndInput();
    world->Step(kPhysicsStep);
  }
  float Yaw() const { return walker->eulerAngles().y; }
  // Height is dropped so that vertical motion has no part in the walked distances.
  vorn::Vec3 Ground() const { return {walker->position().x, 0, walker->position().z}; }

  std::unique_ptr<vorn::World> world;
  vorn::SceneObject* walker = nullptr;
  VornRunner::PlayerMovement* movement = nullptr;
};

TEST_F(PlayerMovementTest, CreationWiresTheWallSensingOnItsOwnObject) {
  Load(Scene(R"(, "checkForward": true)"));
  ASSERT_TRUE(movement->playerlevelBounds);
  EXPECT_EQ(&movement->playerlevelBounds->object(), walker);
  EXPECT_TRUE(movement->canMove);
  Frame();
  EXPECT_FALSE(movement->canMove);  // the first clear report
}

struct DragCase {
  vorn::Vec2 drag;
  bool counts;
  vorn::Vec3 way;  // the walking direction when it counts
};

class PlayerMovementDeadZone : public PlayerMovementTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(PlayerMovementDeadZone, SmallDragsDoNothingCountedOnesTurnAndWalkToTheTargetHeading) {
  const DragCase c = GetParam();
  Load(Scene(R"(, "checkForward": true)"));
  Frame();
  const vorn::Vec3 before = Ground();
  Frame({Drag(c.drag)});
  const vorn::Vec3 moved = Ground() - before;
  if (!c.counts) {
    EXPECT_EQ(moved, vorn::Vec3{});
    EXPECT_NEAR(Yaw(), 0.0f, 1e-4f);
    // The smoothing state is still untouched, so an ignored drag does not even begin a turn.
    EXPECT_EQ(movement->turnSmoothVelocity, 0.0f);
    return;
  }
  // the full walking step goes along the target heading while the body is still turning
  EXPECT_NEAR(moved.Length(), 5 * kPhysicsStep, 1e-4f);
  EXPECT_LT(vorn::Distance(moved.Normalized(), c.way), 1e-4f);
  EXPECT_NE(movement->turnSmoothVelocity, 0.0f);
}

// A drag counts once either axis reaches 0.1, whatever its total length: (0.09, -0.09) is about
// 0.127 long and is still ignored, while (0.1, 0) counts. Screen x maps to world x and screen y to
// world z.
INSTANTIATE_TEST_SUITE_P(Drags, PlayerMovementDeadZone,
                         ::testing::Values(DragCase{{0.05f, 0.05f}, false, {}}, DragCase{{0.09f, -0.09f}, false, {}},
                                           DragCase{{0.1f, 0}, true, {1, 0, 0}}, DragCase{{0, -10}, true, {0, 0, -1}},
                                           DragCase{{-0.1f, 0.05f}, true, vorn::Vec3{-2, 0, 1}.Normalized()},
                                           DragCase{{300, 300}, true, vorn::Vec3{1, 0, 1}.Normalized()}));

TEST_F(PlayerMovementTest, TheWalkPerCallIsSpeedTimesFrameTimeWhateverTheDragLength) {
  for (float length : {0.5f, 4.0f, 250.0f}) {
    Load(Scene(R"(, "checkForward": true)"));
    Frame();
    // Ten frames of 0.1 units come to 1 unit for each of the three lengths.
    for (int i = 0; i < 10; ++i) Frame({Drag({0, length})});
    EXPECT_NEAR(Ground().z, 10 * 5 * kPhysicsStep, 1e-3f) << length;
    EXPECT_NEAR(Ground().x, 0, 1e-4f) << length;
  }
}

TEST_F(PlayerMovementTest, TwoMovingFingersGiveTwoTurnStepsAndTwoWalks) {
  Load(Scene(R"(, "checkForward": true)"));
  Frame();
  // Each moving touch is handled on its own, so one frame covers 0.2 units; the different lengths
  // 5 and 7 make no difference.
  Frame({Drag({0, 5}, 0), Drag({0, 7}, 1)});
  EXPECT_NEAR(Ground().z, 2 * 5 * kPhysicsStep, 1e-4f);
}

TEST_F(PlayerMovementTest, WithoutWallReportsItOnlyTurns) {
  // Without checkForward no report arrives, so canMove keeps its initial true and the walk never
  // starts.
  Load(Scene(""));
  Frame();
  for (int i = 0; i < 60; ++i) Frame({Drag({10, 0})});
  EXPECT_EQ(Ground(), vorn::Vec3{});
  EXPECT_NEAR(Yaw(), 90.0f, 0.5f);
  EXPECT_TRUE(movement->canMove);
}

TEST_F(PlayerMovementTest, TurnsTheShortWayRoundThroughZero) {
  Load(Scene(R"(, "checkForward": true)", "", 350));
  Frame();
  // Sine goes to x and cosine to y because headings are measured from +z toward +x.
  const vorn::Vec2 toTen{std::sin(10 * vorn::kDeg2Rad) * 10, std::cos(10 * vorn::kDeg2Rad) * 10};
  bool crossedZero = false;
  float previous = Yaw();
  for (int i = 0; i < 40; ++i) {
    Frame({Drag(toTen)});
    const float yaw = Yaw();
    // Measured from the start, yaw 355 gives 5 and yaw 4 gives 14. A turn the long way round would
    // go negative and fail the lower limit.
    const float offset = vorn::DeltaAngle(350, yaw);  // 0..20 on the short way
    EXPECT_GE(offset, -1e-3f) << i;
    EXPECT_LE(offset, 20 + 1e-3f) << i;
    if (previous > 300 && yaw < 60) crossedZero = true;
    previous = yaw;
  }
  EXPECT_TRUE(crossedZero);
  EXPECT_NEAR(vorn::DeltaAngle(Yaw(), 10), 0.0f, 0.05f);
}

TEST_F(PlayerMovementTest, AWallWithinReachAheadStopsTheWalkButNotTheTurn) {
  // a wall whose near face is 2 units ahead of the pivot
  Load(Scene(R"(, "checkForward": true)", R"(,
    {"id": "wall", "name": "Wall", "layer": 9, "position": [0, 1, 2.5], "components": [
      {"type": "BoxCollider", "size": [6, 3, 1]}]})"));
  Frame();
  // Sixty frames would cover 6 units on open ground, so only the wall can end the walk near 1.2.
  for (int i = 0; i < 60; ++i) Frame({Drag({0, 10})});
  EXPECT_TRUE(movement->canMove);
  // it stops as soon as the 0.8 ray reaches the face, one walking step at most past that point
  EXPECT_GE(Ground().z, 2.0f - 0.8f - 1e-3f);
  EXPECT_LE(Ground().z, 2.0f - 0.8f + 5 * kPhysicsStep + 1e-3f);
  const float stoppedAt = Ground().z;
  // The ray turns with the body: from 0.75 units away, a 0.8 ray loses the face after about 20
  // degrees. The walk then follows the drag's heading, not the body's, so z stays put.
  for (int i = 0; i < 30; ++i) Frame({Drag({10, 0})});  // turning toward +x: the way ahead clears
  EXPECT_GT(Ground().x, 0.5f);
  EXPECT_NEAR(Ground().z, stoppedAt, 1e-4f);
}

}  // namespace

namespace {

// The sandbox demo: a drag straight up the screen walks the figure north until the wall
// sensing reports the yard's wall within reach.
TEST(PlayerMovementSandboxTest, ADragNorthWalksToTheYardWallAndStops) {
  auto project = vorn::ProjectSettings::Load(VORN_CONTENT_DIR "/project.json");
  ASSERT_TRUE(project) << project.error;
  vorn::World world(*project);
  auto r = world.LoadSceneFile(*project->SceneFile("sandbox"));
  ASSERT_TRUE(r.ok()) << r.error;
  vorn::SceneObject* walker = world.FindByFileId("walker");
  ASSERT_NE(walker, nullptr);
  // At 0.1 units a frame, 400 frames allow 40 units, far more than the final z of about 7.2, so
  // the run ends with the walker held at the wall.
  for (int i = 0; i < 400; ++i) {
    world.input().BeginFrame(kPhysicsStep);
    world.input().AddTouch(Drag({0, 6}));
    world.input().EndInput();
    world.Step(kPhysicsStep);
  }
  // the wall's inner face is at z = 8; the ray reaches 0.8 from the pivot
  EXPECT_NEAR(walker->position().z, 8.0f - 0.8f, 0.1f);
  EXPECT_NEAR(walker->position().x, 0.0f, 1e-3f);
  // True here means the wall is being reported, not that the walker is free to go.
  EXPECT_TRUE(walker->GetComponent<VornRunner::PlayerMovement>()->canMove);
}

}  // namespace

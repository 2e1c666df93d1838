/*
 * Checks how drags steer a character, using a scene with one steered object and reading back its
 * steering values, position and heading. The fixture loads the scene and runs one step; a test
 * then stores a drag, steps the world and looks at the result. Plain drags slide the object along
 * x, while the rotate field makes it turn on the spot instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/Quat.h"
#include "engine/scene/World.h"
#include "player/PlayerController.h"
#include "player/PlayerHorizontalMovement.h"
#include "tests/support/Steps.h"

namespace {

class PlayerHorizontalMovementTest : public ::testing::Test {
 protected:
  // Extra fields are pasted straight after the component's type, so a non-empty value has to begin
  // with a comma.
  void Load(const std::string& steerFields = "") {
    const std::string scene =
        R"({"objects": [{"id": "p", "components": [{"type": "PlayerController"}, {"type": "PlayerHorizontalMovement")" +
        steerFields + "}]}]}";
    auto r = world.LoadSceneJson(scene);
    ASSERT_TRUE(r.ok()) << r.error;
    runner = world.FindByFileId("p");
    steer = runner->GetComponent<VornRunner::PlayerHorizontalMovement>();
    world.Step(kPhysicsStep);  // first ticks
  }
  vorn::World world;
  vorn::SceneObject* runner = nullptr;
  VornRunner::PlayerHorizontalMovement* steer = nullptr;
};

// At the default scale 2 pixels give 0.2, while 10 and -10 are held at 0.4 and -0.4. A wall
// refuses only drags toward its own side: with a left wall -3 gives 0, but 3 still gives 0.3.
struct Drag {
  float x;
  bool wallLeft;
  bool wallRight;
  float changeDirX;
};

class PlayerHorizontalMovementDragTest : public PlayerHorizontalMovementTest,
                                         public ::testing::WithParamInterface<Drag> {};

TEST_P(PlayerHorizontalMovementDragTest, ClampsScalesAndRefusesWalledSides) {
  const Drag c = GetParam();
  Load();
  steer->isCollidingLeft = c.wallLeft;
  steer->isCollidingRight = c.wallRight;
  steer->ChangePositionX(c.x);
  EXPECT_TRUE(steer->IsHorizontalMoving());
  EXPECT_FLOAT_EQ(steer->ChangeDirX(), c.changeDirX);
  // -0 compares equal to 0, so the value check above cannot tell them apart; the sign bit can.
  EXPECT_FALSE(std::signbit(steer->ChangeDirX()) && steer->ChangeDirX() == 0) << "no negative zero";
}

INSTANTIATE_TEST_SUITE_P(Drags, PlayerHorizontalMovementDragTest,
                         ::testing::Values(Drag{10, false, false, 0.4f}, Drag{-10, false, false, -0.4f},
                                           Drag{2, false, false, 0.2f}, Drag{0, false, false, 0},
                                           Drag{-3, true, false, 0}, Drag{3, true, false, 0.3f},
                                           Drag{3, false, true, 0}, Drag{-3, false, true, -0.3f}));

TEST_F(PlayerHorizontalMovementTest, SlidesAlongItsOwnXUntilTheFingerStops) {
  Load();
  steer->ChangePositionX(10);  // clamped to 4 pixels: 0.4 units a second
  for (int i = 0; i < 10; ++i) world.Step(kPhysicsStep);
  EXPECT_NEAR(runner->position().x, 0.4f * 10 * kPhysicsStep, 1e-5);
  steer->StopHorizontalMovement();
  world.Step(kPhysicsStep);
  EXPECT_NEAR(runner->position().x, 0.4f * 10 * kPhysicsStep, 1e-5);
  EXPECT_FLOAT_EQ(steer->ChangeDirX(), 0.4f);  // stopping keeps the value
}

TEST_F(PlayerHorizontalMovementTest, AWallSetAfterTheDragRefusesTheLeftOverValue) {
  Load();
  steer->ChangePositionX(-4);
  // The flag is raised after -0.4 was stored, so the step that applies the value has to check the
  // wall too.
  steer->isCollidingLeft = true;
  for (int i = 0; i < 5; ++i) world.Step(kPhysicsStep);
  EXPECT_EQ(runner->position(), vorn::Vec3{});
  EXPECT_FLOAT_EQ(steer->ChangeDirX(), -0.4f);
}

TEST_F(PlayerHorizontalMovementTest, NotPermittedDoesNothing) {
  // Rotate is on so that a permitted drag would turn the character; an unchanged rotation then
  // shows the flag blocking it.
  Load(R"(, "abilityPermitted": false, "rotate": true)");
  steer->ChangePositionX(4);
  world.Step(kPhysicsStep);
  EXPECT_EQ(runner->position(), vorn::Vec3{});
  EXPECT_EQ(runner->rotation(), vorn::Quat::Identity());
}

// Sizes 0.1 apart snap to the larger axis and zero the other; sizes 0.05 apart count as the
// diagonal. There y becomes x times the sign of y: -0.5 and 0.45 give y = -0.5, and the next frame
// gives 0.5.
struct Turn {
  float x, y;  // steering values before the turn
  float snappedX, snappedY;
  bool logsOk;
  vorn::Vec3 facing;  // world direction the character faces afterwards
  float nextY;        // changeDirY after a second frame without a new drag
};

class PlayerHorizontalMovementTurnTest : public PlayerHorizontalMovementTest,
                                         public ::testing::WithParamInterface<Turn> {};

TEST_P(PlayerHorizontalMovementTurnTest, SnapsToAnAxisOrTheDiagonalAndFacesIt) {
  const Turn c = GetParam();
  // pixels map 1:1 to steering values and the turn completes in one frame
  Load(R"(, "rotate": true, "positionChangeModifier": 1, "maxHorizontalSpeed": 100, "rotationSpeed": 100000)");
  // No row expects a heading of 200 degrees, so even the row with both values 0 needs a real turn
  // to face +z.
  runner->SetRotation(vorn::Quat::Euler(0, 200, 0));
  steer->ChangePositionX(c.x);
  steer->ChangePositionY(c.y);
  // The step inside Load ran with both values at 0, the case whose row expects "ok", so its log
  // must not count here.
  world.events().Clear();
  world.Step(kPhysicsStep);
  EXPECT_FLOAT_EQ(steer->ChangeDirX(), c.snappedX);
  EXPECT_FLOAT_EQ(steer->ChangeDirY(), c.snappedY);
  EXPECT_EQ(world.events().HasLog("ok", "info"), c.logsOk);
  const vorn::Vec3 f = runner->forward();
  EXPECT_NEAR(f.x, c.facing.x, 1e-4);
  EXPECT_NEAR(f.y, c.facing.y, 1e-4);
  EXPECT_NEAR(f.z, c.facing.z, 1e-4);
  EXPECT_EQ(runner->position(), vorn::Vec3{}) << "turning never moves the character";
  // The snapped values are kept; on the diagonal the sign rule is applied again each frame, so
  // with a negative x the side of y alternates while the finger holds still.
  world.Step(kPhysicsStep);
  EXPECT_FLOAT_EQ(steer->ChangeDirX(), c.snappedX);
  EXPECT_FLOAT_EQ(steer->ChangeDirY(), c.nextY);
}

const float kDiag = std::sqrt(0.5f);
INSTANTIATE_TEST_SUITE_P(Directions, PlayerHorizontalMovementTurnTest,
                         ::testing::Values(Turn{0.3f, 0.2f, 0.3f, 0, false, {1, 0, 0}, 0},
                                           Turn{0.2f, 0.3f, 0, 0.3f, false, {0, 0, 1}, 0.3f},
                                           Turn{-0.5f, 0.45f, -0.5f, -0.5f, true, {-kDiag, 0, -kDiag}, 0.5f},
                                           Turn{0.5f, -0.45f, 0.5f, -0.5f, true, {kDiag, 0, -kDiag}, -0.5f},
                                           Turn{0, 0, 0, 0, true, {0, 0, 1}, 0}));

struct TurnRate {
  float x;        // pixels, 1:1 to the steering value
  float degrees;  // turned in one 0.02 s frame at 100 degrees a second
};

class PlayerHorizontalMovementTurnRateTest : public PlayerHorizontalMovementTest,
                                             public ::testing::WithParamInterface<TurnRate> {};

TEST_P(PlayerHorizontalMovementTurnRateTest, AStrongDragTurnsAt800ForOneFrameOnly) {
  Load(R"(, "rotate": true, "positionChangeModifier": 1, "maxHorizontalSpeed": 100)");
  steer->ChangePositionX(GetParam().x);
  world.Step(kPhysicsStep);
  EXPECT_NEAR(runner->eulerAngles().y, GetParam().degrees, 1e-3);
  EXPECT_EQ(steer->rotationSpeed, 100) << "the scene value is back after the step";
}

// The limit lies above 3.69 and no higher than 3.7. Below it a frame turns 100 * 0.02 = 2 degrees,
// from 3.7 on 800 * 0.02 = 16.
INSTANTIATE_TEST_SUITE_P(Rates, PlayerHorizontalMovementTurnRateTest,
                         ::testing::Values(TurnRate{3, 2}, TurnRate{3.69f, 2}, TurnRate{3.7f, 16}, TurnRate{5, 16}));

}  // namespace

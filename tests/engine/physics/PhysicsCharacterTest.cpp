// The character mover: free moves, stopping at walls, sliding along them, passing triggers.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/CharacterController.h"

// In the fixture's namespace, so its helpers need no using-declarations that would reach the
// other test files compiled in the same batch.
namespace physics_test {

namespace {

using vorn::Vec3;

struct MoveCase {
  const char* name;
  Vec3 displacement;
  Vec3 expected;  // where the controller's object ends
  bool touched;
};

class PhysicsCharacter : public ::testing::TestWithParam<MoveCase> {};

// A 1 m x 2 m capsule at the origin; a solid wall whose face is at x = 2; a trigger wall whose
// face is at z = -1.
TEST_P(PhysicsCharacter, MovesStopsAndSlides) {
  const MoveCase& c = GetParam();
  vorn::World world{physics_test::Project()};
  Box(world, "Wall", {2.5f, 0, 0}, {1, 10, 40}, false);
  Box(world, "Mist", {0, 0, -1.5f}, {40, 10, 1}, true);
  vorn::SceneObject& runner = world.CreateObject("Runner");
  auto* controller = runner.AddComponent<vorn::CharacterController>();
  controller->radius = 0.5f;
  controller->height = 2;
  controller->skinWidth = 0.02f;
  world.Step(0.02f);

  EXPECT_EQ(controller->Move(c.displacement), c.touched);
  const Vec3 p = runner.position();
  EXPECT_NEAR(p.x, c.expected.x, 0.03f);
  EXPECT_NEAR(p.y, c.expected.y, 0.03f);
  EXPECT_NEAR(p.z, c.expected.z, 0.03f);
  EXPECT_LE(p.x, 1.5f) << "never inside the wall";
}

INSTANTIATE_TEST_SUITE_P(Moves, PhysicsCharacter,
                         ::testing::Values(MoveCase{"FreeMove", {0.5f, 0, 3}, {0.5f, 0, 3}, false},
                                           MoveCase{"StopsAtWall", {4, 0, 0}, {1.48f, 0, 0}, true},
                                           MoveCase{"SlidesAlongWall", {3, 0, 3}, {1.48f, 0, 3}, true},
                                           MoveCase{"SlidesAtAShallowAngle", {6, 0, 1}, {1.48f, 0, 1}, true},
                                           MoveCase{"PassesThroughTriggers", {0, 0, -4}, {0, 0, -4}, false}),
                         [](const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

TEST(PhysicsCharacterSteps, RunnerKeepsAgainstTheWallStepAfterStep) {
  vorn::World world{physics_test::Project()};
  Box(world, "Wall", {2.5f, 0, 0}, {1, 10, 40}, false);
  vorn::SceneObject& runner = world.CreateObject("Runner");
  auto* controller = runner.AddComponent<vorn::CharacterController>();
  for (int i = 0; i < 50; ++i) {
    controller->Move({0.3f, 0, 0.3f});
    world.Step(0.02f);
  }
  EXPECT_NEAR(runner.position().x, 1.5f - controller->skinWidth, 0.03f);
  EXPECT_NEAR(runner.position().z, 15, 0.1f);
}

TEST(PhysicsCharacterSteps, InactiveControllerJustMoves) {
  vorn::World world{physics_test::Project()};
  Box(world, "Wall", {2.5f, 0, 0}, {1, 10, 40}, false);
  vorn::SceneObject& runner = world.CreateObject("Runner");
  auto* controller = runner.AddComponent<vorn::CharacterController>();
  controller->SetEnabled(false);
  EXPECT_FALSE(controller->Move({4, 0, 0}));
  EXPECT_NEAR(runner.position().x, 4, 1e-5f);
}

}  // namespace

}  // namespace physics_test

/*
 * Places a wall ahead of a character and checks what its forward sensing reports. The scene text
 * is built from a distance, a layer and a yaw; the fixture loads it and collects each report
 * through a listener, so a test can compare the whole sequence. One report comes per physics tick
 * while forward checking is on, true for a wall and false for a clear way. Further cases cover the
 * layer mask and the flag that switches the character off.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "player/PlayerLevelBounds.h"
#include "tests/support/Steps.h"

namespace {

// Leaving the name off layer 9 keeps a wall there in place but gives the sensing no layer to look
// up.
vorn::ProjectSettings Project(bool withLevelManagerLayer = true) {
  vorn::ProjectSettings p;
  p.fixedDeltaTime = kPhysicsStep;
  if (withLevelManagerLayer) p.layerNames[9] = "LevelManager";
  p.layerNames[13] = "Obstacle";
  return p;
}

// A character at the origin turned by `yaw`, and a 0.2-thick wall whose near face is
// `distance` from the pivot along the character's forward axis.
std::string Scene(const std::string& fields, float distance, int wallLayer, float yaw = 0) {
  // The box is centred on its position, so half its 0.2 depth is added: a distance of 0.5 puts the
  // centre at 0.6. With a yaw of 90 that point becomes x = 0.6, z = 0.
  const float centre = distance + 0.1f;
  const vorn::Vec3 at = vorn::Quat::Euler(0, yaw, 0) * vorn::Vec3{0, 0, centre};
  return R"({"objects": [
    {"id": "runner", "name": "Runner", "rotation": [0, )" +
         std::to_string(yaw) + R"(, 0],
     "components": [{"type": "PlayerLevelBounds")" +
         fields + R"(}]},
    {"id": "wall", "name": "Wall", "layer": )" +
         std::to_string(wallLayer) + R"(, "position": [)" + std::to_string(at.x) + ", 0, " + std::to_string(at.z) +
         R"(], "rotation": [0, )" + std::to_string(yaw) +
         R"(, 0], "components": [{"type": "BoxCollider", "size": [3, 3, 0.2]}]}
  ]})";
}

class PlayerLevelBoundsTest : public ::testing::Test {
 protected:
  void Load(const std::string& json, bool withLayer = true) {
    world.reset();  // one world at a time: the old one must go before the new one is current
    world = std::make_unique<vorn::World>(Project(withLayer));
    auto r = world->LoadSceneJson(json);
    ASSERT_TRUE(r.ok()) << r.error;
    runner = world->FindByFileId("runner");
    bounds = runner->GetComponent<VornRunner::PlayerLevelBounds>();
    // Attached after loading but before the first step, so the report of the first tick is caught
    // as well.
    bounds->forwardBoundColliding.AddListener([this](bool hit) { reports.push_back(hit); });
  }
  std::unique_ptr<vorn::World> world;
  vorn::SceneObject* runner = nullptr;
  VornRunner::PlayerLevelBounds* bounds = nullptr;
  std::vector<bool> reports;
};

struct ReachCase {
  float distance;
  int layer;
  float yaw;
  bool hit;
};

class PlayerLevelBoundsReach : public PlayerLevelBoundsTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(PlayerLevelBoundsReach, ReportsAWallWithinReachOfThePivotOnTheWallLayerOnly) {
  const ReachCase c = GetParam();
  Load(Scene(R"(, "checkForward": true)", c.distance, c.layer, c.yaw));
  // One call covering three physics steps runs three ticks, hence the three equal reports expected
  // below.
  world->Step(kPhysicsStep * 3);
  EXPECT_EQ(reports, std::vector<bool>(3, c.hit));
  EXPECT_TRUE(runner->activeSelf());
}

// The reach ends between 0.75 and 0.85. The yaw rows show the check following the character's
// facing, and the last two show that a near wall on layer 0 or 13 is ignored.
INSTANTIATE_TEST_SUITE_P(Walls, PlayerLevelBoundsReach,
                         ::testing::Values(ReachCase{0.5f, 9, 0, true}, ReachCase{1.0f, 9, 0, false},
                                           ReachCase{0.75f, 9, 0, true}, ReachCase{0.85f, 9, 0, false},
                                           ReachCase{0.5f, 9, 90, true}, ReachCase{0.5f, 9, -135, true},
                                           ReachCase{0.5f, 0, 0, false}, ReachCase{0.5f, 13, 0, false}));

TEST_F(PlayerLevelBoundsTest, MaskIsTheLevelManagerLayersBit) {
  Load(Scene(R"(, "checkForward": true)", 0.5f, 9));
  world->Step(kPhysicsStep);
  EXPECT_EQ(bounds->levelManagerLayerMask, 1 << 9);
}

TEST_F(PlayerLevelBoundsTest, WithoutALevelManagerLayerTheMaskIsZeroAndNothingIsAWall) {
  Load(Scene(R"(, "checkForward": true)", 0.5f, 9), false);
  world->Step(kPhysicsStep * 2);
  EXPECT_EQ(bounds->levelManagerLayerMask, 0);
  // A zero mask matches no layer, yet a false report is still sent on both ticks.
  EXPECT_EQ(reports, (std::vector<bool>{false, false}));
}

struct FlagsCase {
  const char* fields;
  std::vector<bool> reports;
  bool activeAfter;
};

class PlayerLevelBoundsFlags : public PlayerLevelBoundsTest, public ::testing::WithParamInterface<FlagsCase> {};

TEST_P(PlayerLevelBoundsFlags, ForwardCheckGatesTheReportAndTheSelfDeactivation) {
  Load(Scene(GetParam().fields, 0.5f, 9));
  for (int i = 0; i < 3; ++i) world->Step(kPhysicsStep);
  EXPECT_EQ(reports, GetParam().reports);
  EXPECT_EQ(runner->activeSelf(), GetParam().activeAfter);
}

// The side flags neither cause nor add reports. With forward checking and killOnTopBounds
// together, the first tick reports true and deactivates the runner, so the two later steps add
// nothing.
INSTANTIATE_TEST_SUITE_P(Flags, PlayerLevelBoundsFlags,
                         ::testing::Values(FlagsCase{"", {}, true}, FlagsCase{R"(, "killOnTopBounds": true)", {}, true},
                                           FlagsCase{R"(, "checkLeft": true, "checkRight": true)", {}, true},
                                           FlagsCase{
                                               R"(, "checkForward": true, "killOnTopBounds": true)", {true}, false},
                                           FlagsCase{R"(, "checkForward": true, "checkLeft": true, "checkRight": true)",
                                                     {true, true, true},
                                                     true}));

}  // namespace

/*
 * Moves a runner through two trigger boxes and checks which checkpoint the level manager holds
 * afterwards. Each route loads the same scene, sets the runner's layer, places it at one stop
 * after another and steps the world at each, so that physics can report what it enters before the
 * manager is read. Of the layers tried, only 8 registers a checkpoint. A separate test leaves the
 * manager without its tag and expects nothing to be registered.
 */
#include "level/CheckPoint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "level/LevelManager.h"

namespace VornRunner {
namespace {

// A level manager, checkpoints A at z = 5 and B at z = 10, and a runner whose
// layer each case sets. The runner is moved from stop to stop, leaving each
// checkpoint between two stops.
constexpr const char* kCheckPointScene = R"({"objects": [
    {"id": "manager", "name": "LevelManager", "tag": "LevelManager", "layer": 9,
     "components": [{"type": "LevelManager", "currentLevel": "Level 1", "nextLevel": "Day 2"}]},
    {"id": "a", "name": "Checkpoint A", "layer": 15, "position": [0, 0, 5],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 2, 1]}, {"type": "CheckPoint"}]},
    {"id": "b", "name": "Checkpoint B", "layer": 15, "position": [0, 0, 10],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 2, 1]}, {"type": "CheckPoint"}]},
    {"id": "runner", "name": "Runner", "position": [0, 0, 0],
     "components": [{"type": "SphereCollider", "radius": 0.3}, {"type": "Rigidbody", "isKinematic": true}]}
]})";

struct RouteCase {
  // Becomes part of the gtest name, so it must be unique and made of letters and digits.
  const char* name;
  int layer;
  // The boxes are 1 deep along z and the runner's radius is 0.3. With a box centred on its object,
  // A reaches from 4.5 to 5.5, so a runner at 3 or 7 is clear of it.
  std::vector<float> stops;  // z positions, each held for a few physics steps
  const char* restartPoint;  // file id of the registered checkpoint, or "" for none
};

class CheckPointTest : public ::testing::TestWithParam<RouteCase> {
 protected:
  static vorn::ProjectSettings Project() {
    vorn::ProjectSettings p;
    // Equal to the time passed to Step below, so that the world advances by one physics step per
    // call.
    p.fixedDeltaTime = 0.02f;
    return p;
  }
  vorn::World world{Project()};
};

TEST_P(CheckPointTest, TheLastCheckpointTheRunnerEnteredIsTheRestartPoint) {
  const RouteCase& c = GetParam();
  ASSERT_TRUE(world.LoadSceneJson(kCheckPointScene).ok());
  vorn::SceneObject& runner = *world.FindByFileId("runner");
  // Set before the first step, so the runner never meets a trigger on another layer.
  runner.SetLayer(c.layer);
  LevelManager& manager = *world.FindByFileId("manager")->GetComponent<LevelManager>();

  for (float z : c.stops) {
    // Puts the runner straight at the stop, so a route has to list a stop inside each box it means
    // to enter.
    runner.SetPosition({0, 0, z});
    for (int i = 0; i < 3; ++i) world.Step(0.02f);
  }

  const std::string expected = c.restartPoint;
  // An empty id means that no checkpoint may have registered, so both the query and the reference
  // itself must say so.
  if (expected.empty()) {
    EXPECT_FALSE(manager.HasCheckPoint());
    EXPECT_FALSE(manager.checkPoint);
  } else {
    ASSERT_TRUE(manager.HasCheckPoint());
    // Checks which object was registered as well as where the restart happens; for "b" that is (0,
    // 0, 10).
    EXPECT_EQ(manager.checkPoint->object().fileId(), expected);
    EXPECT_EQ(manager.GetLastCheckPoint(), world.FindByFileId(expected)->position());
  }
}

// The last entry wins, not the farthest one: the route 5, 7, 10, 7, 5, 3 goes through A, B and A
// again, and ends with "a". Entering the same checkpoint twice leaves it registered.
INSTANTIATE_TEST_SUITE_P(Routes, CheckPointTest,
                         ::testing::Values(RouteCase{"AThenB", 8, {5, 7, 10, 12}, "b"},
                                           RouteCase{"AThenBThenABehindIt", 8, {5, 7, 10, 7, 5, 3}, "a"},
                                           RouteCase{"SameCheckpointTwice", 8, {5, 3, 5, 3}, "a"},
                                           RouteCase{"AllyCloneIsIgnored", 10, {5, 7, 10, 12}, ""},
                                           RouteCase{"EnemyCloneIsIgnored", 11, {5, 7, 10, 12}, ""},
                                           RouteCase{"DefaultLayerIsIgnored", 0, {5, 7, 10, 12}, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The checkpoint finds its level manager only through the tag.
TEST(CheckPointWithoutTaggedLevelManager, EnteringRegistersNothing) {
  vorn::World world;
  // The manager has its usual name and component but no tag. The runner is on layer 8 and starts
  // at the checkpoint's own position, so neither layer nor distance keeps it from registering.
  ASSERT_TRUE(world
                  .LoadSceneJson(R"({"objects": [
        {"id": "manager", "name": "LevelManager", "components": [{"type": "LevelManager"}]},
        {"id": "a", "name": "Checkpoint A", "position": [0, 0, 5],
         "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "CheckPoint"}]},
        {"id": "runner", "name": "Runner", "layer": 8, "position": [0, 0, 5],
         "components": [{"type": "SphereCollider", "radius": 0.3}]}
    ]})")
                  .ok());
  for (int i = 0; i < 5; ++i) world.Step(0.02f);
  EXPECT_FALSE(world.FindByFileId("manager")->GetComponent<LevelManager>()->HasCheckPoint());
  // The missing manager is passed over without a log entry.
  EXPECT_TRUE(world.events().OfKind("log").empty());
}

}  // namespace
}  // namespace VornRunner

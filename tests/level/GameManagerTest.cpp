/*
 * Checks that one GameManager serves the whole game, whichever scene is loaded. Instance is called
 * with no manager in the world, with one from a scene, and after its object was destroyed. Points
 * and level names set on one manager serve as marks that show which of them survived.
 */
#include "level/GameManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/World.h"
#include "tests/level/LevelTestSupport.h"

namespace VornRunner {
namespace {

using testing::LevelWorldTest;

class GameManagerTest : public LevelWorldTest {};

TEST_F(GameManagerTest, InstanceInASceneWithoutOneCreatesAPersistingGameManager) {
  ASSERT_TRUE(world.LoadSceneFile(VORN_TEST_DATA_DIR "/level/flow/scenes/day1.json").ok());
  // Makes sure that the manager found below was created by Instance and did not come from the
  // scene.
  ASSERT_EQ(world.FindObjectOfType<GameManager>(), nullptr);

  GameManager& manager = GameManager::Instance();
  EXPECT_EQ(manager.object().name(), "GameManager");
  EXPECT_EQ(manager.currentLevel, "Day 1");
  EXPECT_EQ(manager.currentPoints, 0);
  EXPECT_EQ(&GameManager::Instance(), &manager);
  manager.currentPoints = 5;

  // The load waits for the end of the next frame, so the first step swaps the scene and the second
  // runs Day 2.
  world.LoadScene("Day 2");
  Frames(2);

  ASSERT_EQ(world.sceneName(), "Day 2");
  EXPECT_EQ(world.FindObjectsOfType<GameManager>().size(), 1u);
  EXPECT_EQ(&GameManager::Instance(), &manager);
  EXPECT_EQ(manager.currentPoints, 5);
}

TEST_F(GameManagerTest, TheFirstRegisteredWinsAndALaterOneRemovesItsOwnObject) {
  ASSERT_TRUE(world
                  .LoadSceneJson(R"({"objects": [
        {"id": "first", "name": "First Manager", "components": [{"type": "GameManager", "currentLevel": "Day 2"}]}
    ]})")
                  .ok());
  GameManager& first = GameManager::Instance();
  ASSERT_EQ(first.object().name(), "First Manager");

  world.LoadScene("Day 3");
  Frames(1);
  // A level scene that brings its own manager: it destroys itself in its creation step.
  ASSERT_TRUE(world
                  .LoadSceneJson(R"({"objects": [
        {"id": "second", "name": "Second Manager", "children": [{"id": "part", "name": "Part"}],
         "components": [{"type": "GameManager", "currentLevel": "Day 3", "currentPoints": 9}]}
    ]})")
                  .ok());
  // The object is already marked as destroyed before a step has run, yet it can still be found
  // until the frame ends.
  EXPECT_TRUE(world.FindByFileId("second")->destroyed());
  EXPECT_EQ(&GameManager::Instance(), &first);
  Frames(1);

  EXPECT_EQ(world.FindByFileId("second"), nullptr);
  // The removal takes the children of the manager's object along.
  EXPECT_EQ(world.FindByFileId("part"), nullptr);
  EXPECT_EQ(&GameManager::Instance(), &first);
  // Nothing is copied from the rejected manager: its Day 3 and 9 points are gone with it.
  EXPECT_EQ(first.currentLevel, "Day 2");
  EXPECT_EQ(first.currentPoints, 0);
}

TEST_F(GameManagerTest, AManagerWhoseObjectIsDestroyedIsReplacedOnDemand) {
  GameManager& first = GameManager::Instance();
  first.currentPoints = 5;
  world.Destroy(first.object());
  // Destruction is carried out in this step, so `first` must not be used from here on.
  Frames(1);

  GameManager& second = GameManager::Instance();
  EXPECT_EQ(second.object().name(), "GameManager");
  // The replacement starts afresh; the 5 points are not carried over.
  EXPECT_EQ(second.currentPoints, 0);
  EXPECT_EQ(world.FindObjectsOfType<GameManager>().size(), 1u);
}

}  // namespace
}  // namespace VornRunner

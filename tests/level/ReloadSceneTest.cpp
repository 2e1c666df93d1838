#include "level/ReloadScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/UIElements.h"
#include "engine/scene/Project.h"
#include "engine/scene/World.h"

namespace {

// Two listed scenes; each has a ReloadScene on object "loader" with the given sceneName.
vorn::ProjectSettings TwoScenes() {
  vorn::ProjectSettings project;
  project.contentDir = VORN_TEST_DATA_DIR "/level/reload";
  project.scenes = {{"First", "first.json"}, {"Second", "second.json"}};
  return project;
}

std::vector<std::string> Loads(vorn::World& world) {
  std::vector<std::string> out;
  for (const auto& e : world.events().OfKind("scene")) out.push_back(e["name"]);
  return out;
}

struct ReloadCase {
  const char* start;     // scene loaded first
  const char* expected;  // scene loaded by Reload
};

class ReloadSceneTest : public ::testing::TestWithParam<ReloadCase> {};

TEST_P(ReloadSceneTest, ReloadLoadsItsSceneAtTheEndOfTheFrame) {
  vorn::World world(TwoScenes());
  world.LoadScene(GetParam().start);
  world.Step(1.0f / 60);
  ASSERT_EQ(world.sceneName(), GetParam().start);

  auto* loader = world.FindByFileId("loader")->GetComponent<VornRunner::ReloadScene>();
  ASSERT_NE(loader, nullptr);
  loader->Reload();
  EXPECT_EQ(world.sceneName(), GetParam().start) << "the load waits for the end of the frame";
  world.Step(1.0f / 60);
  EXPECT_EQ(world.sceneName(), GetParam().expected);
  EXPECT_EQ(Loads(world), (std::vector<std::string>{GetParam().start, GetParam().expected}));
}

// "First" names "Second"; "Second" leaves the name empty and so reloads itself.
INSTANTIATE_TEST_SUITE_P(Scenes, ReloadSceneTest,
                         ::testing::Values(ReloadCase{"First", "Second"}, ReloadCase{"Second", "Second"}));

TEST(ReloadSceneBinding, AButtonBoundInSceneDataReloadsTheLevel) {
  vorn::World world(TwoScenes());
  world.LoadScene("Second");
  world.Step(1.0f / 60);
  vorn::SceneObject* loader = world.FindByFileId("loader");
  ASSERT_NE(loader, nullptr);
  const vorn::ObjectId before = loader->id();
  world.FindByFileId("retry")->GetComponent<vorn::UIButton>()->Click();
  world.Step(1.0f / 60);
  // A fresh copy of the level: the old objects are gone.
  EXPECT_FALSE(world.IsAlive(before));
  ASSERT_NE(world.FindByFileId("loader"), nullptr);
  EXPECT_EQ(Loads(world), (std::vector<std::string>{"Second", "Second"}));
}

}  // namespace

/*
 * Checks that a generator picks one of its candidate objects and places a single active copy of it
 * at the generator's own position and rotation. Copies are told apart from scene objects by the
 * marker in their file ids. The draw is repeated over fixed seeds to show that every candidate can
 * come up.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "scenery/RandomGenerator.h"

namespace {

constexpr const char* kGeneratorScene = R"({"objects": [
    {"id": "tree", "name": "Tree", "active": false, "position": [40, 0, 0]},
    {"id": "rock", "name": "Rock", "active": false, "position": [-40, 0, 0]},
    {"id": "bush", "name": "Bush", "active": false},
    {"id": "spot", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "RandomGenerator",
                     "possibleObjects": [{"ref": "tree"}, {"ref": "rock"}, {"ref": "bush"}]}]}]})";

// The copies spawned from templates (file ids "template#n").
std::vector<vorn::SceneObject*> Copies(const vorn::World& world) {
  std::vector<vorn::SceneObject*> copies;
  for (vorn::SceneObject* o : world.Objects()) {
    if (o->fileId().find('#') != std::string::npos) {
      copies.push_back(o);
    }
  }
  return copies;
}

TEST(RandomGeneratorTest, PlacesOneActiveCopyOfACandidateAtItsOwnPose) {
  std::set<std::string> chosen;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    // Seeded before the world exists, so the draw made while stepping is the same on every run.
    vorn::Random::Seed(seed);
    vorn::World world;
    const vorn::SceneLoadResult result = world.LoadSceneJson(kGeneratorScene);
    ASSERT_TRUE(result.ok()) << result.error;
    world.Step(1.0F / 60);
    // A second step would reveal a generator that spawns again; the count must stay at one.
    world.Step(1.0F / 60);

    const auto copies = Copies(world);
    ASSERT_EQ(copies.size(), 1U) << "seed " << seed;
    const vorn::SceneObject& copy = *copies[0];
    EXPECT_EQ(copy.position(), (vorn::Vec3{1, 2, 3}));
    EXPECT_NEAR(copy.eulerAngles().y, 90.0F, 1e-3F);
    // The templates are inactive, so the copy has to be switched on when it is placed.
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(copy.parent(), nullptr);
    chosen.insert(copy.name());
    EXPECT_EQ(world.FindByFileId("spot")->position(), (vorn::Vec3{1, 2, 3}));
  }
  // Every candidate, the last one included, can be drawn.
  EXPECT_EQ(chosen, (std::set<std::string>{"Tree", "Rock", "Bush"}));
}

TEST(RandomGeneratorTest, WithoutCandidatesPlacesNothing) {
  vorn::World world;
  const vorn::SceneLoadResult result = world.LoadSceneJson(R"({"objects": [
        {"id": "spot", "components": [{"type": "RandomGenerator"}]},
        {"id": "unwired", "components": [{"type": "RandomGenerator", "possibleObjects": [null]}]}]})");
  ASSERT_TRUE(result.ok()) << result.error;

  world.Step(1.0F / 60);

  EXPECT_TRUE(Copies(world).empty());
  // Both an absent list and a list holding only null must leave just the two generator objects.
  EXPECT_EQ(world.Objects().size(), 2U);
}

}  // namespace

/*
 * Calls DecreaseObjectScale directly and checks, after each call, that the object's local scale
 * and the component's currentScale hold the same hand-worked value. One test sets the floor in
 * code, the other loads a scene without one and so checks the default. In both, the world takes
 * one step before the first call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "effects/ScaleDecrease.h"
#include "engine/scene/World.h"

namespace {

using vorn::Vec3;
using VornRunner::ScaleDecrease;

struct Case {
  const char* name;
  Vec3 start;
  Vec3 floor;
  float decrease;
  std::vector<Vec3> steps;  // the local scale after each call
};

// The step is decrease times the starting x and stays the same between calls: 10 * 0.25 = 2.5, so
// x goes 10, 7.5, 5, 2.5, while y and z start at 2 and go to -0.5.
TEST(ScaleDecreaseTest, ShrinksEveryAxisByAFractionOfTheStartingXUntilXReachesTheFloor) {
  const Case cases[] = {
      {"one step", {10, 5, 5}, {3, 3, 3}, 0.1f, {{9, 4, 4}}},
      {"y and z may pass 0 first",
       {10, 2, 2},
       {3, 3, 3},
       0.25f,
       {{7.5f, -0.5f, -0.5f}, {5, -3, -3}, {2.5f, -5.5f, -5.5f}, {2.5f, -5.5f, -5.5f}}},
      {"the last step may go below the floor", {4, 4, 4}, {3, 3, 3}, 0.5f, {{2, 2, 2}, {2, 2, 2}}},
      {"already at the floor", {3, 3, 3}, {3, 3, 3}, 0.5f, {{3, 3, 3}}},
  };
  for (const Case& c : cases) {
    vorn::World world;
    vorn::SceneObject& o = world.CreateObject("Box");
    o.SetLocalScale(c.start);
    auto* d = o.AddComponent<ScaleDecrease>();
    d->minScale = c.floor;
    world.Step(0.02f);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      d->DecreaseObjectScale(c.decrease);
      EXPECT_EQ(o.localScale(), c.steps[i]) << c.name << ", call " << i + 1;
      EXPECT_EQ(d->currentScale, c.steps[i]) << c.name;
    }
  }
}

TEST(ScaleDecreaseTest, FloorDefaultsToThree) {
  vorn::World world;
  auto r = world.LoadSceneJson(R"({"objects": [
    {"id": "box", "name": "Box", "scale": [3.5, 1, 1], "components": [{"type": "ScaleDecrease"}]}]})");
  ASSERT_TRUE(r.ok()) << r.error;
  world.Step(0.02f);
  auto* d = world.FindByFileId("box")->GetComponent<ScaleDecrease>();
  d->DecreaseObjectScale(0.2f);  // 3.5 → 2.8
  d->DecreaseObjectScale(0.2f);  // at or below 3: no further step
  // The step is 3.5 * 0.2 = 0.7, so a third value of 2.1 here would mean the floor was not
  // honoured.
  EXPECT_FLOAT_EQ(d->currentScale.x, 2.8f);
}

}  // namespace

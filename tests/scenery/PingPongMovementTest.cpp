/*
 * Checks a back-and-forth swing along world x against offsets worked out for whole seconds, while
 * the test itself moves the object in y and z between steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "scenery/PingPongMovement.h"

namespace {

using VornRunner::PingPongMovement;

// The offset is speed times time, folded back and forth between 0 and length. With speed 3 and
// length 1, the products 0, 3, 6 and 9 fold to 0, 1, 0 and 1.
struct SwingCase {
  const char* name;
  float speed;
  float length;
  std::vector<float> offsets;  // x - start at game time 0, 1, 2, ...
};

class PingPongMovementTest : public testing::TestWithParam<SwingCase> {};

TEST_P(PingPongMovementTest, SwingsAlongWorldXAndLeavesYAndZAlone) {
  const SwingCase& c = GetParam();
  vorn::World world;
  const vorn::SceneLoadResult result = world.LoadSceneJson(
      R"({"objects": [{"id": "swing", "position": [3, 1, 5], "rotation": [0, 45, 0],
            "components": [{"type": "PingPongMovement", "speed": )" +
      std::to_string(c.speed) + R"(, "length": )" + std::to_string(c.length) + "}]}]}");
  ASSERT_TRUE(result.ok()) << result.error;
  vorn::SceneObject& swing = *world.FindByFileId("swing");

  std::vector<float> offsets;
  for (std::size_t second = 0; second < c.offsets.size(); ++second) {
    // The first step has no duration, so the offset at time 0 can be sampled.
    world.Step(second == 0 ? 0.0F : 1.0F);  // game time 0, then whole seconds
    const vorn::Vec3 p = swing.position();
    offsets.push_back(p.x - 3);
    EXPECT_FLOAT_EQ(p.y, 1.0F + static_cast<float>(second)) << "y is not the swing's";
    EXPECT_FLOAT_EQ(p.z, 5.0F - static_cast<float>(second)) << "z is not the swing's";
    // The next step must keep these changes, so y rises and z falls by 1 each round. Writing back
    // the starting y and z would fail the checks above.
    swing.SetPosition({p.x, p.y + 1, p.z - 1});  // something else moves y and z
  }

  ASSERT_EQ(offsets.size(), c.offsets.size());
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    EXPECT_NEAR(offsets[i], c.offsets[i], 1e-5F) << "t = " << i;
  }
  EXPECT_EQ(world.FindObjectOfType<PingPongMovement>()->startingPosition, (vorn::Vec3{3, 1, 5}));
}

INSTANTIATE_TEST_SUITE_P(Cases, PingPongMovementTest,
                         testing::Values(SwingCase{"SpeedOneLengthTwo", 1, 2, {0, 1, 2, 1, 0, 1}},
                                         SwingCase{"FastShortSwing", 3, 1, {0, 1, 0, 1}},
                                         SwingCase{"NoLengthStaysAtTheStart", 2, 0, {0, 0, 0}}),
                         [](const testing::TestParamInfo<SwingCase>& info) { return std::string(info.param.name); });

}  // namespace

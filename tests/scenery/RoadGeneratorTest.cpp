/*
 * Runs a generator against an inactive template piece and checks where the laid copies end up. A
 * single World::Step lays the road, so the tests step first and then read the pieces, the measured
 * piece length and the generator's own position field, which has by then moved on to where the
 * next piece would start. The second test lays more road by invoking the method by name and
 * expects it to go on from that stored position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "scenery/RoadGenerator.h"

namespace {

using vorn::Vec3;
using VornRunner::RoadGenerator;

// The laid copies of the template "piece", in creation order.
std::vector<vorn::SceneObject*> Pieces(const vorn::World& world) {
  std::vector<vorn::SceneObject*> pieces;
  for (vorn::SceneObject* o : world.Objects()) {
    // rfind with position 0 is a prefix test. The template's own id is "piece" without the "#", so
    // it is not counted among the copies.
    if (o->fileId().rfind("piece#", 0) == 0) {
      pieces.push_back(o);
    }
  }
  return pieces;
}

// An inactive road piece 10 units long (a box scaled along z) and a generator.
std::string RoadScene(int size, const std::string& start, const std::string& pieceExtra = "") {
  // pieceExtra puts a second "rotation" key into the same object, and the expected lengths need
  // the later key to win: at the 30 degrees given first, the z extent would be 10 * cos 30 + 4 *
  // sin 30, about 10.66, not 10.
  return R"({"objects": [
        {"id": "piece", "name": "Road", "active": false, "position": [50, 0, 50], "rotation": [0, 30, 0],
         "scale": [4, 0.2, 10])" +
         pieceExtra + R"(, "components": [{"type": "MeshRenderer", "shape": "box"}]},
        {"id": "generator", "position": [7, 7, 7], "components": [{"type": "RoadGenerator",
            "roadPrefab": {"ref": "piece"}, "size": )" +
         std::to_string(size) + R"(, "position": )" + start + "}]}]}";
}

struct RoadCase {
  const char* name;
  int size;
  const char* start;
  // Size + 1 entries, each one piece length after the last; finalZ is one more length on. For size
  // 2 from z 0: 0, 10, 20, then 30.
  std::vector<float> pieceZ;
  float finalZ;
};

class RoadGeneratorTest : public testing::TestWithParam<RoadCase> {};

TEST_P(RoadGeneratorTest, LaysSizePlusOnePiecesEndToEndAtTheFirstTick) {
  const RoadCase& c = GetParam();
  vorn::World world;
  const vorn::SceneLoadResult result = world.LoadSceneJson(RoadScene(c.size, c.start, R"(, "rotation": [0, 0, 0])"));
  ASSERT_TRUE(result.ok()) << result.error;
  world.Step(1.0F / 60);
  const auto* generator = world.FindObjectOfType<RoadGenerator>();
  // Read after the step, so z is already the road's end; x serves as the reference below. The
  // object itself stands at x 7 and the template at x 50, so a piece placed from either would
  // fail.
  const Vec3 start = generator->position;

  const auto pieces = Pieces(world);

  ASSERT_EQ(pieces.size(), c.pieceZ.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_NEAR(pieces[i]->position().z, c.pieceZ[i], 1e-4F) << i;
    EXPECT_EQ(pieces[i]->position().x, start.x);
    EXPECT_TRUE(pieces[i]->activeInHierarchy());
    EXPECT_EQ(pieces[i]->parent(), nullptr);
    EXPECT_NEAR(vorn::Quat::Angle(pieces[i]->rotation(), vorn::Quat::Identity()), 0.0F, 1e-3F);
  }
  EXPECT_NEAR(generator->RoadSize(), 10.0F, 1e-4F);
  EXPECT_NEAR(generator->position.z, c.finalZ, 1e-4F);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoadGeneratorTest,
                         testing::Values(RoadCase{"OnePiece", 0, "[0, 0, 0]", {0}, 10},
                                         RoadCase{"ThreePieces", 2, "[0, 0, 0]", {0, 10, 20}, 30},
                                         RoadCase{"FromAnOffset", 1, "[-2, 1, 5]", {5, 15}, 25},
                                         RoadCase{"NegativeSizeLaysNothing", -1, "[0, 0, 3]", {}, 3}),
                         [](const testing::TestParamInfo<RoadCase>& info) { return std::string(info.param.name); });

TEST(RoadGeneratorCallTest, AnotherCallContinuesTheRoadAndThePieceLengthIsItsWorldExtent) {
  vorn::World world;
  // Turned 90 degrees about y, the piece's 4-unit x side lies along z.
  const vorn::SceneLoadResult result = world.LoadSceneJson(RoadScene(1, "[0, 0, 0]", R"(, "rotation": [0, 90, 0])"));
  ASSERT_TRUE(result.ok()) << result.error;
  world.Step(1.0F / 60);
  auto* generator = world.FindObjectOfType<RoadGenerator>();
  ASSERT_NEAR(generator->RoadSize(), 4.0F, 1e-4F);

  // Size 0 asks for one more piece. The first two lie at 0 and 4, so the third goes to 8 and the
  // position moves to 12.
  generator->size = 0;
  generator->type().FindMethod("GenerateRoad")->invoke(*generator, {});

  const auto pieces = Pieces(world);
  ASSERT_EQ(pieces.size(), 3U);
  EXPECT_NEAR(pieces[2]->position().z, 8.0F, 1e-4F);
  EXPECT_NEAR(generator->position.z, 12.0F, 1e-4F);
}

}  // namespace

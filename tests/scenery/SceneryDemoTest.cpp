/*
 * Plays the shipped demo scene for one simulated second with scripted input and checks the outcome
 * of its parts together. Starting poses are saved before the loop, since the movers can only be
 * judged against them, and the rest is read from the world afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "scenery/RoadGenerator.h"
#include "scenery/RoundedQuadMesh.h"
#include "toolkit/InputManager.h"

namespace {

// The scenery demo as the runner plays it: the road is laid, the movers move and
// the input manager reads the desktop's keys.
TEST(SceneryDemoTest, RoadIsLaidTheMoversMoveAndTheInputManagerReadsTheKeys) {
  auto project = vorn::ProjectSettings::Load(VORN_CONTENT_DIR "/project.json");
  ASSERT_TRUE(project) << project.error;
  vorn::World world(*project);
  const vorn::SceneLoadResult result = world.LoadSceneFile(VORN_CONTENT_DIR "/scenes/scenery-demo.json");
  ASSERT_TRUE(result.ok()) << result.error;
  const vorn::Vec3 barrierStart = world.FindByFileId("barrier")->position();
  const vorn::Vec3 sailsForward = world.FindByFileId("millSails")->forward();

  for (int frame = 0; frame < 30; ++frame) {
    // Input is set between BeginFrame and EndInput, and Step comes last so that components see the
    // finished frame. Jump is held from frame 10 on, long enough to have gone from just down to
    // pressed by the end.
    world.input().BeginFrame(1.0F / 30);
    world.input().SetAxisRaw("Player1_Horizontal", 1.0F);
    world.input().SetButton("Player1_Jump", frame >= 10);
    world.input().EndInput();
    world.Step(1.0F / 30);
  }

  std::vector<float> pieceZ;
  for (vorn::SceneObject* o : world.Objects()) {
    if (o->fileId().rfind("roadPiece#", 0) == 0) {
      EXPECT_TRUE(o->activeInHierarchy());
      pieceZ.push_back(o->position().z);
    }
  }
  // Ten pieces of length 10 start at z 0 to 90, which leaves the generator at 100.
  ASSERT_EQ(pieceZ.size(), 10U);
  for (std::size_t i = 0; i < pieceZ.size(); ++i) {
    EXPECT_NEAR(pieceZ[i], 10.0F * static_cast<float>(i), 1e-3F);
  }
  EXPECT_NEAR(world.FindObjectOfType<VornRunner::RoadGenerator>()->position.z, 100.0F, 1e-3F);

  EXPECT_GT(world.FindByFileId("barrier")->position().x, barrierStart.x);
  // The dot product of two unit vectors is the cosine of the angle between them; below 0.99 means
  // a turn of more than about 8 degrees.
  EXPECT_LT(vorn::Vec3::Dot(world.FindByFileId("millSails")->forward(), sailsForward), 0.99F);
  const auto* sign = world.FindObjectOfType<VornRunner::RoundedQuadMesh>();
  // Two sides of 4 * 8 + 1 = 33 vertices.
  EXPECT_EQ(sign->object().GetComponent<vorn::MeshFilter>()->mesh().vertices.size(), 66U);
  auto* belt = world.FindByFileId("belt")->GetComponent<vorn::MeshRenderer>();
  EXPECT_GT(belt->material().GetTextureOffset("_MainTex").y, 0.0F);

  const auto* input = world.FindObjectOfType<InputManager>();
  EXPECT_FALSE(input->IsMobile());
  EXPECT_FLOAT_EQ(input->PrimaryMovement().x, 1.0F);
  EXPECT_EQ(input->JumpButton()->State().CurrentState(), VornInput::ButtonStates::ButtonPressed);
}

}  // namespace

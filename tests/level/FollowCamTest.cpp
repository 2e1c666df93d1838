/*
 * Checks how a camera closes in on a goal made of the player's position plus an offset. The
 * fixture loads a two-object scene, and the tests set the smoothing, step the world by hand and
 * compare positions. The share of the way covered in a frame is cameraSmooth times the frame time,
 * held at 1, so most expected values can be worked out by hand. Other tests swap the offset for
 * the finish view, stop time or remove the player.
 */
#include "level/FollowCam.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/scene/World.h"

namespace VornRunner {
namespace {

// The camera starts at (0, 10, 0) tilted down; the player stands at (2, 0, 20).
constexpr const char* kFollowCamScene = R"({"objects": [
    {"id": "player", "name": "Player", "position": [2, 0, 20]},
    {"id": "camera", "name": "Main Camera", "position": [0, 10, 0], "rotation": [30, 0, 0],
     "components": [{"type": "FollowCam", "player": {"ref": "player"}, "offset": [1, 2, -4]}]}
]})";

class FollowCamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.LoadSceneJson(kFollowCamScene).ok());
    // Both pointers refer to objects inside the world, so they are good only while this scene's
    // camera exists.
    camera = world.FindByFileId("camera");
    cam = camera->GetComponent<FollowCam>();
  }
  static void ExpectNear(vorn::Vec3 actual, vorn::Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
  }
  vorn::World world;
  vorn::SceneObject* camera = nullptr;
  FollowCam* cam = nullptr;
};

// fractionLeft is (1 - cameraSmooth * dt) raised to the number of frames.
struct EaseCase {
  const char* name;
  float cameraSmooth;
  float dt;
  int frames;
  float fractionLeft;  // of the way from the start to the goal (3, 2, 16)
};

class FollowCamEaseTest : public FollowCamTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(FollowCamEaseTest, ClosesTheFractionOfTheRemainingDistanceEachFrame) {
  const EaseCase& c = GetParam();
  cam->cameraSmooth = c.cameraSmooth;
  // The scene tilts the camera by 30 degrees, so a follow step that also turned it would show up
  // here.
  const vorn::Quat rotation = camera->rotation();
  for (int i = 0; i < c.frames; ++i) world.Step(c.dt);

  const vorn::Vec3 start{0, 10, 0};
  // Player (2, 0, 20) plus offset (1, 2, -4).
  const vorn::Vec3 goal{3, 2, 16};
  ExpectNear(camera->position(), goal + (start - goal) * c.fractionLeft);
  EXPECT_EQ(camera->rotation(), rotation);
}

INSTANTIATE_TEST_SUITE_P(Easing, FollowCamEaseTest,
                         ::testing::Values(EaseCase{"NoSmoothingNeverMoves", 0, 0.1f, 50, 1},
                                           EaseCase{"QuarterOfTheWayPerFrame", 1, 0.25f, 1, 0.75f},
                                           EaseCase{"TwoQuarterFrames", 1, 0.25f, 2, 0.5625f},
                                           EaseCase{"TenthsAtTwoPerSecond", 2, 0.05f, 3, 0.729f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FollowCamTest, LandsExactlyOnTheGoalWhenTheStepReachesOne) {
  // With a frame of 0.5 s the raw steps are 1, 1.5 and 50. Without the limit at 1 the last two
  // would overshoot the goal.
  for (float smooth : {2.0f, 3.0f, 100.0f}) {
    // Back to the start, or the later rounds would begin on the goal and prove nothing.
    camera->SetPosition({0, 10, 0});
    cam->cameraSmooth = smooth;
    world.Step(0.5f);
    EXPECT_EQ(camera->position(), (vorn::Vec3{3, 2, 16})) << smooth;
  }
}

TEST_F(FollowCamTest, FollowsAMovingPlayer) {
  cam->cameraSmooth = 10;
  vorn::SceneObject& player = *world.FindByFileId("player");
  player.SetPosition({-1, 0, 40});
  world.Step(0.1f);
  // The step is 10 * 0.1 = 1, so one frame reaches (-1, 0, 40) + (1, 2, -4).
  EXPECT_EQ(camera->position(), (vorn::Vec3{0, 2, 36}));
}

TEST_F(FollowCamTest, StandsStillWhileTimeIsStopped) {
  cam->cameraSmooth = 1;
  world.SetTimeScale(0);
  for (int i = 0; i < 10; ++i) world.Step(0.1f);
  EXPECT_EQ(camera->position(), (vorn::Vec3{0, 10, 0}));
}

struct FinishCase {
  const char* name;
  vorn::Vec3 offset;
  int calls;
  vorn::Vec3 after;
};

class FollowCamFinishTest : public FollowCamTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FollowCamFinishTest, TakesTheFinishHeightAndDistanceAndKeepsTheSideways) {
  const FinishCase& c = GetParam();
  cam->offset = c.offset;
  // Height and distance are replaced, not added, so a second call changes nothing.
  for (int i = 0; i < c.calls; ++i) cam->Finished();
  EXPECT_EQ(cam->offset, c.after);
  // finishOffset itself keeps its sideways 0 even where the offset has 1.
  EXPECT_EQ(cam->finishOffset, (vorn::Vec3{0, 3, -6}));
}

INSTANTIATE_TEST_SUITE_P(Finish, FollowCamFinishTest,
                         ::testing::Values(FinishCase{"Centred", {0, 2, -4}, 1, {0, 3, -6}},
                                           FinishCase{"SidewaysKept", {1, 2, -4}, 1, {1, 3, -6}},
                                           FinishCase{"TwiceIsOnce", {1, 2, -4}, 2, {1, 3, -6}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FollowCamTest, FinishViewIsWhereTheCameraGoes) {
  cam->cameraSmooth = 4;
  cam->Finished();  // the scene's offset (1, 2, -4) becomes (1, 3, -6)
  world.Step(0.25f);
  // The step is 4 * 0.25 = 1, landing on (2, 0, 20) + (1, 3, -6).
  EXPECT_EQ(camera->position(), (vorn::Vec3{3, 3, 14}));
}

TEST_F(FollowCamTest, WithoutAPlayerTheCameraStays) {
  world.Destroy(*world.FindByFileId("player"));
  world.Step(0.25f);  // removed at the end of this frame
  // With a player left, this smoothing would reach the goal in a single frame, so a camera at its
  // start point shows that nothing is followed.
  cam->cameraSmooth = 4;
  for (int i = 0; i < 3; ++i) world.Step(0.25f);
  EXPECT_EQ(camera->position(), (vorn::Vec3{0, 10, 0}));
}

}  // namespace
}  // namespace VornRunner

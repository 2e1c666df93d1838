/*
 * Loads small scenes in which a feedback bundle refers to other objects by id, then plays it and
 * looks at the effects it reaches. One bundle has particle systems alone and must start no
 * routine; the other has a camera shake alone and needs a routine to end it. Each scene is stepped
 * once before Play.
 */
#include <gtest/gtest.h>

#include "effects/CameraShake.h"
#include "effects/VornFeedback.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"

namespace {

using VornRunner::VornFeedback;

// P1 child is not in the bundle's list, so its play count can rise only through its parent P1. A
// count of exactly 1 also rules out a system being started twice.
TEST(VornFeedbackTest, PlayAndStopReachEverySystemWithItsChildren) {
  vorn::World world;
  auto r = world.LoadSceneJson(R"({"objects": [
    {"id": "fx", "name": "Fx", "components": [
      {"type": "VornFeedback", "particleSystems": [{"ref": "p1", "component": "ParticleSystem"},
                                                   {"ref": "p2", "component": "ParticleSystem"}]}],
     "children": [
       {"id": "p1", "name": "P1", "components": [{"type": "ParticleSystem"}],
        "children": [{"id": "p1c", "name": "P1 child", "components": [{"type": "ParticleSystem"}]}]},
       {"id": "p2", "name": "P2", "components": [{"type": "ParticleSystem", "looping": true}]}]}
  ]})");
  ASSERT_TRUE(r.ok()) << r.error;
  world.Step(0.02f);
  auto ps = [&](const char* id) { return world.FindByFileId(id)->GetComponent<vorn::ParticleSystem>(); };
  auto* fx = world.FindByFileId("fx")->GetComponent<VornFeedback>();
  fx->Play();
  EXPECT_EQ(ps("p1")->playCount(), 1);
  EXPECT_EQ(ps("p1c")->playCount(), 1) << "children play with their parent system";
  EXPECT_EQ(ps("p2")->playCount(), 1);
  world.Step(0.02f);
  // The count is read just before Stop with no world step between, so ageing particles cannot
  // change it and a difference could come only from Stop.
  const int alive = ps("p2")->particleCount();
  fx->Stop();
  EXPECT_FALSE(ps("p2")->isEmitting());
  EXPECT_EQ(ps("p2")->particleCount(), alive) << "stopping does not clear live particles";
  EXPECT_EQ(world.RoutineCount(), 0u) << "no camera shake, no routine";
}

// The bundle lists no particle systems, which shows that the shake does not depend on them.
TEST(VornFeedbackTest, ShakeOnlyBundleRunsItsRoutineOnItself) {
  vorn::World world;
  auto r = world.LoadSceneJson(R"({"objects": [
    {"id": "shaker", "name": "Shaker", "components": [{"type": "CameraShake"}]},
    {"id": "fx", "name": "Fx", "components": [{"type": "VornFeedback", "cameraShake": {"ref": "shaker"}}]}
  ]})");
  ASSERT_TRUE(r.ok()) << r.error;
  world.Step(0.02f);
  auto* fx = world.FindByFileId("fx")->GetComponent<VornFeedback>();
  auto* shaker = world.FindByFileId("shaker")->GetComponent<VornRunner::CameraShake>();
  fx->Play();
  EXPECT_TRUE(shaker->shake);
  // deactivating the camera shake's object does not stop the request: the bundle owns it
  shaker->object().SetActive(false);
  // Twenty steps of 0.02 make 0.4 s, long enough for the request to run out and clear the flag
  // even though the shaker's object is inactive.
  for (int i = 0; i < 20; ++i) world.Step(0.02f);
  EXPECT_FALSE(shaker->shake);
}

}  // namespace

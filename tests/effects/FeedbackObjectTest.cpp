/*
 * Spawns copies of feedback templates through a FeedbackObject and checks where they appear, how
 * long they stay and what their removal does to a running shake. InstantiateFeedback makes one
 * active root copy of each listed template at the spawner's position. Each copy is removed after
 * the longest particle lifetime found in its own bundle, and that removal depends on the spawner
 * staying active. Frames last 0.1 s, and the checks fall one frame after each expected removal.
 */
#include <gtest/gtest.h>

#include "effects/CameraShake.h"
#include "effects/FeedbackObject.h"
#include "effects/VornFeedback.h"
#include "engine/scene/World.h"

namespace {

using VornRunner::FeedbackObject;
using VornRunner::VornFeedback;

// Three inactive templates with longest lifetimes of 0.5 s, 1 s (a range up to 1) and 1.5 s,
// and one, not spawned, whose range is written high-first.
constexpr const char* kFeedbackScene = R"({"objects": [
  {"id": "shaker", "name": "Shaker", "components": [{"type": "CameraShake", "ShakeDuration": 2}]},
  {"id": "t1", "name": "T1", "active": false, "components": [
    {"type": "VornFeedback", "particleSystems": [{"ref": "t1", "component": "ParticleSystem"}]},
    {"type": "ParticleSystem", "startLifetime": 0.5}]},
  {"id": "t2", "name": "T2", "active": false, "components": [
    {"type": "VornFeedback", "particleSystems": [{"ref": "t2", "component": "ParticleSystem"}]},
    {"type": "ParticleSystem", "startLifetime": [0.2, 1.0]}]},
  {"id": "t3", "name": "T3", "active": false, "components": [
    {"type": "VornFeedback", "cameraShake": {"ref": "shaker"},
     "particleSystems": [{"ref": "t3a", "component": "ParticleSystem"}, {"ref": "t3b", "component": "ParticleSystem"}]}],
   "children": [{"id": "t3a", "name": "A", "components": [{"type": "ParticleSystem", "startLifetime": 0.25}]},
                {"id": "t3b", "name": "B", "components": [{"type": "ParticleSystem", "startLifetime": 1.5}]}]},
  {"id": "t4", "name": "T4", "active": false, "components": [
    {"type": "VornFeedback", "particleSystems": [{"ref": "t4", "component": "ParticleSystem"}]},
    {"type": "ParticleSystem", "startLifetime": [2, 0.5]}]},
  {"id": "spawner", "name": "Spawner", "position": [4, 0, 7], "components": [
    {"type": "FeedbackObject", "feedback": [{"ref": "t1"}, {"ref": "t2"}, {"ref": "t3"}]}]}
]})";

class FeedbackObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto r = world.LoadSceneJson(kFeedbackScene);
    ASSERT_TRUE(r.ok()) << r.error;
    world.Step(0.1f);
    spawner = world.FindByFileId("spawner")->GetComponent<FeedbackObject>();
  }
  // A destroyed object is no longer found by its id, so a null result is taken as removed.
  bool Alive(const char* id) const { return world.FindByFileId(id) != nullptr; }
  vorn::World world;
  FeedbackObject* spawner = nullptr;
};

TEST_F(FeedbackObjectTest, LongestLifetimeOfABundle) {
  struct Case {
    const char* id;
    float expected;
  } cases[] = {{"t1", 0.5f}, {"t2", 1.0f}, {"t3", 1.5f}, {"t4", 2.0f}};
  // A range counts with its larger end, whichever is written first: [0.2, 1.0] gives 1 and [2,
  // 0.5] gives 2. For t3 the maximum is taken over two systems, 0.25 and 1.5. The templates are
  // inactive, so the search must not depend on being in play.
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(FeedbackObject::FindMaximumLifeTime(*world.FindByFileId(c.id)->GetComponent<VornFeedback>()),
                    c.expected)
        << c.id;
}

TEST_F(FeedbackObjectTest, EachCopyPlaysAtTheSpawnerAndGoesAfterItsOwnLifetime) {
  spawner->InstantiateFeedback();
  for (const char* id : {"t1#1", "t2#1", "t3#1"}) {
    vorn::SceneObject* copy = world.FindByFileId(id);
    ASSERT_NE(copy, nullptr) << id;
    EXPECT_TRUE(copy->activeInHierarchy()) << id;
    // The templates have no position of their own, so (4, 0, 7) can only come from the spawner.
    EXPECT_EQ(copy->position(), (vorn::Vec3{4, 0, 7})) << id;
    EXPECT_EQ(copy->parent(), nullptr) << id;
  }
  // Objects below a copied root get the same numbered suffix, which is how the child's particle
  // system is found.
  EXPECT_GE(world.FindByFileId("t3b#1")->GetComponent<vorn::ParticleSystem>()->playCount(), 1);
  // After 0.6 s the 0.5 s copy is due and the 1 s copy is not. The extra 0.1 s keeps the check
  // clear of rounding in the summed frame times.
  for (int i = 0; i < 6; ++i) world.Step(0.1f);  // 0.6 s
  EXPECT_FALSE(Alive("t1#1"));
  EXPECT_TRUE(Alive("t2#1"));
  for (int i = 0; i < 5; ++i) world.Step(0.1f);  // 1.1 s
  EXPECT_FALSE(Alive("t2#1"));
  EXPECT_TRUE(Alive("t3#1"));
  for (int i = 0; i < 5; ++i) world.Step(0.1f);  // 1.6 s
  EXPECT_FALSE(Alive("t3#1"));
  EXPECT_TRUE(Alive("t1") && Alive("t2") && Alive("t3")) << "templates stay";
}

// Only t3 is tied to the shaker. Its copy lives for 1.5 s while the shake waits 2 s, so the
// routine is lost with the copy half a second before it would clear the flag.
TEST_F(FeedbackObjectTest, ACopyRemovedBeforeItsShakeEndsLeavesTheShakeOn) {
  auto* shaker = world.FindByFileId("shaker")->GetComponent<VornRunner::CameraShake>();
  spawner->InstantiateFeedback();
  EXPECT_TRUE(shaker->shake);
  for (int i = 0; i < 30; ++i) world.Step(0.1f);  // 3 s: past the 2 s wait
  EXPECT_FALSE(Alive("t3#1"));
  EXPECT_TRUE(shaker->shake) << "the removal at 1.5 s stopped the shake's routine";
}

TEST_F(FeedbackObjectTest, DeactivatedSpawnerLeavesItsCopies) {
  spawner->InstantiateFeedback();
  spawner->object().SetActive(false);
  // 3 s is twice the longest lifetime, so copies that are still there were not merely waiting for
  // their turn.
  for (int i = 0; i < 30; ++i) world.Step(0.1f);
  EXPECT_TRUE(Alive("t1#1") && Alive("t2#1") && Alive("t3#1"));
}

}  // namespace

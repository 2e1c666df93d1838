/*
 * Loads one object with a DestroyOnStart component and counts the frames until it switches itself
 * off. Load only creates the scene, so FramesUntilGone, which does the stepping, also counts the
 * first frame. The object is deactivated and not destroyed, which keeps fx usable for a second
 * activation.
 */
#include <gtest/gtest.h>

#include "effects/DestroyOnStart.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace {

// 0.25 has an exact binary form, so four steps add up to exactly 1 s and frame counts can be
// compared for equality.
constexpr float kQuarterSecond = 0.25f;

class DestroyOnStartTest : public ::testing::Test {
 protected:
  void Load(int wait) {
    auto r = world.LoadSceneJson(R"({"objects": [{"id": "fx", "name": "Fx", "components": [
      {"type": "DestroyOnStart", "waitBeforeDestroy": )" +
                                 std::to_string(wait) + "}]}]}");
    ASSERT_TRUE(r.ok()) << r.error;
    fx = world.FindByFileId("fx");
  }
  // Frames until the object is out of play, at most `limit`.
  int FramesUntilGone(int limit = 40) {
    for (int i = 1; i <= limit; ++i) {
      world.Step(kQuarterSecond);
      if (!fx->activeSelf()) return i;
    }
    // -1 means that the object was still active after limit frames.
    return -1;
  }
  vorn::World world;
  vorn::SceneObject* fx = nullptr;
};

TEST_F(DestroyOnStartTest, DeactivatesAfterOneSecondByDefault) {
  // Written out here because Load always sets waitBeforeDestroy, and this case needs the field
  // absent.
  auto r =
      world.LoadSceneJson(R"({"objects": [{"id": "fx", "name": "Fx", "components": [{"type": "DestroyOnStart"}]}]})");
  ASSERT_TRUE(r.ok()) << r.error;
  fx = world.FindByFileId("fx");
  EXPECT_EQ(FramesUntilGone(), 4);
  EXPECT_FALSE(fx->destroyed()) << "deactivated, not destroyed";
}

TEST_F(DestroyOnStartTest, WaitsItsWholeSeconds) {
  Load(3);
  EXPECT_EQ(FramesUntilGone(), 12);
}

TEST_F(DestroyOnStartTest, EachActivationStartsAFreshFullWait) {
  Load(1);
  world.Step(kQuarterSecond);
  world.Step(kQuarterSecond);  // halfway
  fx->SetActive(false);
  world.Step(kQuarterSecond);
  world.Step(kQuarterSecond);
  world.Step(kQuarterSecond);  // past the first activation's deadline
  fx->SetActive(true);
  // Half of the wait had passed before the deactivation. A resumed wait would end after 2 frames;
  // the full 4 show that it began again.
  EXPECT_EQ(FramesUntilGone(), 4);
  fx->SetActive(true);  // like a pool handing it out again
  EXPECT_EQ(FramesUntilGone(), 4);
}

TEST_F(DestroyOnStartTest, FrozenTimeHoldsTheRemoval) {
  Load(1);
  vorn::Time::SetTimeScale(0);
  EXPECT_EQ(FramesUntilGone(20), -1);
  vorn::Time::SetTimeScale(1);
  // The 20 frozen frames count for nothing, so the whole second is still to come.
  EXPECT_EQ(FramesUntilGone(), 4);
}

}  // namespace

/*
 * Runs scale pulses on a box and compares its scale frame by frame with values worked out by hand.
 * The lerper supplies the routine, but a component on a separate driver object runs it, so the
 * pulse's life hangs on the driver while its progress shows on the box. The lerper's isLerping
 * flag links the two: it is set while a pulse runs and turns further requests away. Load must come
 * first in each test, since it fills the pointers that Pulse uses.
 */
#include <gtest/gtest.h>

#include "effects/ScaleLerper.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "tests/support/Steps.h"

namespace {

using vorn::Vec3;
using VornRunner::ScaleLerper;

class ScaleLerperTest : public ::testing::Test {
 protected:
  // The argument is JSON text spliced into the scene, not a parsed vector, so it has to be a valid
  // array such as "[4, 4, 4]".
  void Load(const char* maxScale) {
    auto r = world.LoadSceneJson(std::string(R"({"objects": [
      {"id": "box", "name": "Box", "scale": [2, 2, 2], "components": [
        {"type": "ScaleLerper", "duration": 1, "speed": 2, "maxScale": )") +
                                 maxScale + R"(}]},
      {"id": "driver", "name": "Driver", "components": []}
    ]})");
    ASSERT_TRUE(r.ok()) << r.error;
    box = world.FindByFileId("box");
    lerper = box->GetComponent<ScaleLerper>();
    driver = world.FindByFileId("driver")->AddComponent<vorn::SceneComponent>();
    world.Step(kEighthStep);  // first tick: minScale = (2, 2, 2)
  }
  // StartRoutine runs the routine up to its first wait at once, so the box has already moved when
  // this returns.
  void Pulse(Vec3 a, Vec3 b) { driver->StartRoutine(lerper->RepeatLerp(a, b, lerper->duration)); }

  vorn::World world;
  vorn::SceneObject* box = nullptr;
  ScaleLerper* lerper = nullptr;
  vorn::SceneComponent* driver = nullptr;
};

TEST_F(ScaleLerperTest, PulseSwellsOverTimeOverSpeedThenSnapsBack) {
  Load("[4, 4, 4]");
  EXPECT_EQ(lerper->minScale, (Vec3{2, 2, 2}));
  Pulse(lerper->minScale, lerper->maxScale);  // 1 / 2 = 0.5 s: progress 0.25 a frame
  EXPECT_TRUE(lerper->isLerping());
  EXPECT_EQ(box->localScale(), (Vec3{2.5f, 2.5f, 2.5f})) << "the first pass runs within the start";
  // From 2 to 4 at progress 0.5, 0.75 and 1 gives 3, 3.5 and 4; the full size lasts one frame
  // before the return to 2.
  const float expected[] = {3, 3.5f, 4, 2};
  for (float e : expected) {
    world.Step(kEighthStep);
    EXPECT_EQ(box->localScale(), (Vec3{e, e, e}));
  }
  EXPECT_FALSE(lerper->isLerping());
}

TEST_F(ScaleLerperTest, ASecondPulseWhileOneRunsIsDropped) {
  Load("[4, 4, 4]");
  Pulse(lerper->minScale, lerper->maxScale);
  Pulse(lerper->maxScale, lerper->minScale);  // back the other way, in the same call
  // Had the reverse pulse run, its first quarter from 4 towards 2 would have left 3.5 here.
  EXPECT_EQ(box->localScale(), (Vec3{2.5f, 2.5f, 2.5f}));
  world.Step(kEighthStep);
  Pulse(lerper->maxScale, lerper->minScale);
  EXPECT_EQ(box->localScale(), (Vec3{3, 3, 3})) << "a request mid-pulse changes nothing";
  for (int i = 0; i < 3; ++i) world.Step(kEighthStep);
  EXPECT_EQ(box->localScale(), (Vec3{2, 2, 2}));
  // Zero routines shows that the refused requests ended too and did not wait for their turn.
  EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST_F(ScaleLerperTest, DefaultMaxScaleShrinksToNothingAndSnapsBack) {
  Load("[0, 0, 0]");
  // The scale goes 1.5 at the start, then 1, 0.5 and 0 over the next three steps.
  Pulse(lerper->minScale, lerper->maxScale);
  for (int i = 0; i < 3; ++i) world.Step(kEighthStep);
  EXPECT_EQ(box->localScale(), (Vec3{0, 0, 0}));
  world.Step(kEighthStep);
  EXPECT_EQ(box->localScale(), (Vec3{2, 2, 2}));
}

TEST_F(ScaleLerperTest, FrozenTimeHoldsThePulse) {
  Load("[4, 4, 4]");
  Pulse(lerper->minScale, lerper->maxScale);
  vorn::Time::SetTimeScale(0);
  for (int i = 0; i < 20; ++i) world.Step(kEighthStep);
  EXPECT_EQ(box->localScale(), (Vec3{2.5f, 2.5f, 2.5f}));
  EXPECT_TRUE(lerper->isLerping());
  // The time scale is static and outlives this world, so it must go back to 1 or later tests in
  // the same process would run frozen.
  vorn::Time::SetTimeScale(1);
}

TEST_F(ScaleLerperTest, AnOwnerLeavingPlayMidPulseBlocksEveryLaterPulse) {
  Load("[4, 4, 4]");
  Pulse(lerper->minScale, lerper->maxScale);
  // Switching the driver off ends its routine and switching it on does not resume it. The flag is
  // therefore never cleared, and the next request is refused.
  driver->object().SetActive(false);
  driver->object().SetActive(true);
  world.Step(kEighthStep);
  Pulse(lerper->minScale, lerper->maxScale);
  // Eight steps are twice the four that a pulse needs, so a pulse that had been accepted would
  // have shown.
  for (int i = 0; i < 8; ++i) world.Step(kEighthStep);
  EXPECT_EQ(box->localScale(), (Vec3{2.5f, 2.5f, 2.5f})) << "stopped where it was";
  EXPECT_TRUE(lerper->isLerping());
}

}  // namespace

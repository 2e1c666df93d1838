/*
 * Feeds hand-made touches to a world frame by frame and checks how far the referenced line has
 * moved at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "crowd/DrawLine.h"
#include "engine/scene/World.h"

namespace {

TEST(DrawLineTest, MovesTheLineForwardByTheScreenXOfEachFingerThatMovesSideways) {
  vorn::World world;
  // The quarter turn about y makes the line's forward world +x, so movement along world z would
  // show up as an error.
  auto r = world.LoadSceneJson(R"({"objects": [
    {"id": "line", "rotation": [0, 90, 0]},
    {"id": "drawer", "components": [{"type": "DrawLine", "line": {"ref": "line"}}]}]})");
  ASSERT_TRUE(r.ok()) << r.error;
  vorn::SceneObject* line = world.FindByFileId("line");
  struct Finger {
    float screenX, dx;
  };
  const std::vector<std::vector<Finger>> frames = {{{100, 0.7f}},   // the dead zone itself does not count
                                                   {{100, 0.71f}},  // +100 m along the line's own forward (world +x)
                                                   {{20, -2}, {5, 0.1f}},  // only the first finger counts: +20
                                                   {}};
  for (const auto& fingers : frames) {
    world.input().BeginFrame(0.02f);
    for (const Finger& f : fingers) {
      vorn::Touch t;
      t.phase = vorn::TouchPhase::Moved;
      t.position = {f.screenX, 400};
      // The vertical 5 is there in the dead-zone frame too, and must not count as movement.
      t.deltaPosition = {f.dx, 5};
      world.input().AddTouch(t);
    }
    world.input().EndInput();
    world.Step(0.02f);
  }
  // 0 + 100 + 20 + 0 = 120; the leftward -2 still adds its screen x.
  EXPECT_NEAR(line->position().x, 120, 1e-3);
  EXPECT_NEAR(line->position().z, 0, 1e-3);
}

}  // namespace

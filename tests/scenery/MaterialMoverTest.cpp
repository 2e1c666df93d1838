/*
 * Checks that a belt's texture offset grows with game time on the object's own material, and that
 * an object with no renderer is stepped without effect. The scenes are loaded from inline JSON and
 * driven by explicit time steps.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "scenery/MaterialMover.h"

namespace {

TEST(MaterialMoverTest, ScrollsTheOwnMaterialsMainTextureVerticallyWithGameTime) {
  vorn::World world;
  const vorn::SceneLoadResult result = world.LoadSceneJson(R"({"objects": [
        {"id": "belt", "components": [{"type": "MeshRenderer", "material": {"shader": "scroll"}},
                                      {"type": "MaterialMover"}]}]})");
  ASSERT_TRUE(result.ok()) << result.error;
  auto* renderer = world.FindObjectOfType<vorn::MeshRenderer>();
  // Taken before the first step, because scrolling gives the renderer a material of its own and
  // the shared one must be compared afterwards.
  const vorn::MaterialPtr shared = renderer->sharedMaterial;

  const float steps[] = {0.5F, 0.5F, 1.5F};
  // The steps add up to 0.5, 1 and 2.5 seconds; half of each is the expected offset.
  const float expected[] = {0.25F, 0.5F, 1.25F};  // half a texture height per second
  for (int i = 0; i < 3; ++i) {
    world.Step(steps[i]);
    const vorn::Vec2 offset = renderer->material().GetTextureOffset("_MainTex");
    EXPECT_EQ(offset.x, 0.0F);
    EXPECT_NEAR(offset.y, expected[i], 1e-5F);
  }
  EXPECT_EQ(world.FindObjectOfType<VornRunner::MaterialMover>()->rend.Get(), renderer);
  EXPECT_TRUE(renderer->hasOwnMaterial());
  EXPECT_EQ(shared->GetTextureOffset("_MainTex"), (vorn::Vec2{0, 0})) << "the shared material stays";
}

TEST(MaterialMoverTest, AnObjectWithoutARendererScrollsNothing) {
  vorn::World world;
  const vorn::SceneLoadResult result = world.LoadSceneJson(R"({"objects": [
        {"id": "bare", "components": [{"type": "MaterialMover", "scrollSpeed": 2}]}]})");
  ASSERT_TRUE(result.ok()) << result.error;

  world.Step(1.0F);
  world.Step(1.0F);

  EXPECT_EQ(world.FindObjectOfType<VornRunner::MaterialMover>()->rend.Get(), nullptr);
}

}  // namespace

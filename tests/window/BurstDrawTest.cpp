// The shared bursts in the frame's draw list: the same quads, fading the same way, as the
// particle system whose burst they show.
#include <gtest/gtest.h>

#include <vector>

#include "engine/draw/DrawList.h"
#include "engine/render/BurstEmitter.h"
#include "engine/render/ParticleSpread.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"

namespace vorn {
namespace {

constexpr float kBurstFrame = 1.0f / 60;

// The draw list's quads after `frames` frames of one burst: played by the system itself, or
// emitted into the scene's burst buffer in the system's look.
std::vector<ParticleInstance> BurstQuads(bool shared, int frames) {
  World world;
  const auto r =
      world.LoadSceneJson(R"({"objects": [{"id": "cam", "position": [0, 3, -8], "components": [{"type": "Camera"}]},
    {"id": "fx", "position": [0, 1, 2], "components": [{"type": "ParticleSystem", "burstCount": 12,
      "startLifetime": [0.4, 0.8], "startSize": [0.2, 0.5], "startColor": [0.4, 0.7, 1, 1]}]}]})");
  EXPECT_TRUE(r.ok()) << r.error;
  world.Step(kBurstFrame);
  auto* system = world.FindByFileId("fx")->GetComponent<ParticleSystem>();
  ParticleSpread::Seed(5);
  if (shared) {
    BurstEmitter& bursts = BurstEmitter::Of(world);
    bursts.Reserve(64);
    bursts.Emit(system->object().position(), BurstLook::Of(*system));
  } else {
    system->Play();
  }
  for (int i = 0; i < frames; ++i) world.Step(kBurstFrame);
  DrawList list;
  list.Build(world, {540, 960});
  return {list.particles().begin(), list.particles().end()};
}

TEST(BurstDrawTest, SharedBurstsAreTheSameQuadsAsTheSystemsOwn) {
  for (int frames : {0, 20, 40}) {
    const auto own = BurstQuads(false, frames), shared = BurstQuads(true, frames);
    ASSERT_EQ(shared.size(), own.size()) << frames;
    for (std::size_t i = 0; i < own.size(); ++i) {
      for (int k = 0; k < 3; ++k) EXPECT_EQ(shared[i].position[k], own[i].position[k]) << frames << ", " << i;
      EXPECT_EQ(shared[i].size, own[i].size);
      for (int k = 0; k < 4; ++k) EXPECT_EQ(shared[i].color[k], own[i].color[k]);
    }
  }
  EXPECT_EQ(BurstQuads(true, 0).size(), 12u);
  EXPECT_LT(BurstQuads(true, 40).size(), 12u) << "the short-lived ones are gone";
}

}  // namespace
}  // namespace vorn

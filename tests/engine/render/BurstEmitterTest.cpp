// The shared burst buffer: a burst lives like a particle system's play, a full buffer gives the
// oldest places to the new particles without allocating, and seeded bursts repeat exactly.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/BurstEmitter.h"
#include "engine/render/ParticleSpread.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"
#include "tests/support/Steps.h"

namespace vorn {
namespace {

// Each test gets a fresh world with one ParticleSystem as the reference and a BurstEmitter of 16
// places, twice the system's burst of 8, so two bursts fill it and a third has to replace.
class BurstEmitterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto loaded = world.LoadSceneJson(R"({"objects": [
      {"id": "fx", "position": [1, 2, 3], "components": [{"type": "ParticleSystem", "burstCount": 8,
        "startLifetime": [0.3, 0.6], "startSize": [0.2, 0.5], "startSpeed": [1, 3], "gravity": 2,
        "startColor": [1, 0.5, 0.25, 1]}]},
      {"id": "bursts", "components": [{"type": "BurstEmitter", "capacity": 16}]}]})");
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    world.Step(kFrameStep);
    system = world.FindByFileId("fx")->GetComponent<ParticleSystem>();
    bursts = &BurstEmitter::Of(world);
    // Of must find the component the scene declares: with another emitter the capacity of 16 that
    // the tests count on might not hold.
    ASSERT_EQ(bursts, world.FindByFileId("bursts")->GetComponent<BurstEmitter>()) << "the scene's own";
  }
  World world;
  ParticleSystem* system = nullptr;
  BurstEmitter* bursts = nullptr;
};

TEST_F(BurstEmitterTest, ABurstEmitsMovesFadesAndEndsAsTheSystemsPlay) {
  ParticleSpread::Seed(99);
  system->Play();
  // Both bursts draw from ParticleSpread, so the seed is set again before the second; otherwise it
  // would continue the sequence and get other lifetimes, sizes and velocities.
  ParticleSpread::Seed(99);
  bursts->Emit(system->object().position(), BurstLook::Of(*system));
  int frames = 0;
  while (system->particleCount() > 0 || bursts->particleCount() > 0) {
    const auto& old = system->particles();
    const auto now = bursts->particles();
    // A size mismatch ends the test here, before the loop below could index past the shorter list.
    ASSERT_EQ(old.size(), now.size()) << "frame " << frames;
    for (std::size_t i = 0; i < old.size(); ++i) {
      EXPECT_EQ(now[i].position, old[i].position) << "frame " << frames << ", particle " << i;
      EXPECT_EQ(now[i].velocity, old[i].velocity);
      EXPECT_EQ(now[i].age, old[i].age);
      EXPECT_EQ(now[i].lifetime, old[i].lifetime);
      EXPECT_EQ(now[i].size, old[i].size);
      EXPECT_EQ(now[i].color, old[i].color);
    }
    world.Step(kFrameStep);
    ++frames;
  }
  // 18 frames for 0.3 s means 60 a second; 0.6 s is then 36 frames, and the upper bound leaves one
  // more.
  EXPECT_GE(frames, 18) << "0.3 s at least";
  EXPECT_LE(frames, 37) << "0.6 s at most";
}

TEST_F(BurstEmitterTest, AFullBufferGivesTheOldestPlacesToTheNewWithoutAllocating) {
  BurstLook look = BurstLook::Of(*system);
  // Ten seconds outlasts the few frames of this test, so a particle can vanish only by losing its
  // place, not by age.
  look.startLifetime = 10;
  const Rgba red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 1};
  bursts->Emit({0, 0, 0}, look, red);
  world.Step(kFrameStep);
  const BurstEmitter::Particle* buffer = bursts->particles().data();
  bursts->Emit({0, 0, 0}, look, green);
  world.Step(kFrameStep);
  bursts->Emit({0, 0, 0}, look, blue);  // 24 for 16 places: red goes
  world.Step(kFrameStep);
  auto colours = [&] {
    std::vector<Rgba> out;
    for (const BurstEmitter::Particle& p : bursts->particles()) out.push_back(p.color);
    return out;
  };
  std::vector<Rgba> expected(8, green);
  expected.insert(expected.end(), 8, blue);
  EXPECT_EQ(colours(), expected) << "oldest first";
  // more than a whole buffer in one frame: the newest 16 stay
  bursts->Emit({0, 0, 0}, look, red);
  bursts->Emit({0, 0, 0}, look, white);
  bursts->Emit({0, 0, 0}, look, green);
  // 16 held and 24 new make 40 for 16 places: everything held goes, and so does the red burst of
  // this same frame.
  world.Step(kFrameStep);
  expected.assign(8, white);
  expected.insert(expected.end(), 8, green);
  EXPECT_EQ(colours(), expected);
  EXPECT_EQ(bursts->particles().data(), buffer) << "the same buffer throughout";
  EXPECT_EQ(bursts->capacity, 16);
}

TEST_F(BurstEmitterTest, SeededBurstsRepeatExactly) {
  auto run = [&](uint32_t seed) {
    bursts->Clear();
    ParticleSpread::Seed(seed);
    const BurstLook look = BurstLook::Of(*system);
    std::vector<BurstEmitter::Particle> out;
    for (int frame = 0; frame < 12; ++frame) {
      // Bursts at frames 0, 5 and 10 make 24 particles, and none dies within these 12 frames, so
      // the comparison also covers replaced places.
      if (frame % 5 == 0) bursts->Emit({static_cast<float>(frame), 0, 0}, look);
      world.Step(kFrameStep);
    }
    // Copied out because particles() shows the emitter's own buffer, which the next run clears and
    // fills again.
    out.assign(bursts->particles().begin(), bursts->particles().end());
    return out;
  };
  const auto first = run(7), again = run(7), other = run(8);
  ASSERT_EQ(first.size(), again.size());
  ASSERT_FALSE(first.empty());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].position, again[i].position) << i;
    EXPECT_EQ(first[i].lifetime, again[i].lifetime) << i;
  }
  // Without this, a run that ignored its seed would pass the checks above.
  EXPECT_NE(first[0].position, other[0].position);
}

}  // namespace
}  // namespace vorn

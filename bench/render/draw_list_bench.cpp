// Building one frame's draw list: 5,000, 10,000 or 20,000 running clones, 20 trails of 200 points and
// 20 particle systems of 100 particles, with an overlay text; then the shipped horde level.
// Reports the CPU time of a build and the heap allocations of a steady-state frame (which must
// be 0).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/draw/DrawList.h"
#include "engine/draw/FontAtlas.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/UIElements.h"
#include "engine/scene/World.h"
#include "support/AllocationCounter.h"

namespace {

constexpr int kTrails = 20;
constexpr int kSystems = 20;

// Times one build a frame, the world advanced before each outside the timing, and reports the
// heap allocations of the builds and what the last one drew.
template <class Advance>
void TimeBuilds(benchmark::State& state, vorn::World& world, vorn::DrawList& list, Advance&& advance) {
  uint64_t allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    advance();
    state.ResumeTiming();
    const uint64_t before = vorn::bench::AllocationCount();
    list.Build(world, {540, 960});
    allocations += vorn::bench::AllocationCount() - before;
    ++frames;
    benchmark::DoNotOptimize(list.batches().data());
  }
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["figures"] = static_cast<double>(list.figureCount());
  state.counters["instances"] = static_cast<double>(list.instanceCount());
}

void BM_DrawListBuild(benchmark::State& state) {
  const int clonesCount = static_cast<int>(state.range(0));
  vorn::World world;
  const auto loaded = world.LoadSceneJson(R"({"objects": [
    {"id": "cam", "position": [0, 8, -12], "rotation": [25, 0, 0], "components": [{"type": "Camera"}, {"type": "VirtualCamera"}]},
    {"id": "ground", "scale": [3, 1, 20], "components": [{"type": "MeshRenderer", "shape": "plane", "material": {"color": [0.3, 0.3, 0.3, 1]}}]},
    {"id": "clone", "active": false, "components": [{"type": "SkinnedMeshRenderer", "material": {"color": [0.2, 0.4, 1, 1]}}, {"type": "Animator"}]},
    {"id": "trail", "active": false, "components": [{"type": "TrailRenderer", "time": 100, "maxPoints": 200, "minVertexDistance": 0.01}]},
    {"id": "fx", "active": false, "components": [{"type": "ParticleSystem", "playOnAwake": true, "looping": true, "burstCount": 100,
                                                  "startLifetime": 1000, "startSpeed": 0, "maxParticles": 100}]},
    {"id": "counter", "components": [{"type": "UIText", "anchor": [0.5, 0.9], "text": "+5000"}]}
  ]})");
  if (!loaded.ok()) {
    state.SkipWithError(loaded.error.c_str());
    return;
  }
  std::vector<vorn::SceneObject*> clones, trails;
  for (int i = 0; i < clonesCount; ++i) {
    auto& c = world.Spawn(*world.FindByFileId("clone"),
                          {static_cast<float>(i % 50) * 0.6f - 15, 0, static_cast<float>(i / 50) * 0.8f},
                          vorn::Quat::Identity());
    c.SetActive(true);
    clones.push_back(&c);
  }
  for (int i = 0; i < kTrails; ++i) {
    auto& t = world.Spawn(*world.FindByFileId("trail"), {static_cast<float>(i) - 10, 0, 0}, vorn::Quat::Identity());
    t.SetActive(true);
    trails.push_back(&t);
  }
  for (int i = 0; i < kSystems; ++i)
    world.Spawn(*world.FindByFileId("fx"), {static_cast<float>(i) - 10, 1, 10}, vorn::Quat::Identity()).SetActive(true);
  vorn::FontAtlas font;
  std::string error;
  font.Load(vorn::FontAtlas::DefaultFontPath(), error);
  vorn::DrawList list;
  list.SetFont(&font);

  // Fill the trails, then let every clone run: the world moves them between builds.
  int frame = 0;
  auto advance = [&] {
    ++frame;
    for (std::size_t i = 0; i < trails.size(); ++i)
      trails[i]->SetPosition({std::sin(static_cast<float>(frame) * 0.1f) + static_cast<float>(i) - 10, 0,
                              static_cast<float>(frame) * 0.1f});
    for (vorn::SceneObject* c : clones) c->Translate({0, 0, 0.1f});
    world.Step(1.0f / 60);
  };
  for (int i = 0; i < 220; ++i) advance();
  list.Build(world, {540, 960});

  TimeBuilds(state, world, list, advance);
  state.counters["shadows"] = static_cast<double>(list.shadows().size());
  state.counters["batches"] = static_cast<double>(list.batches().size());
  state.counters["ribbon_vertices"] = static_cast<double>(list.ribbons().size());
  state.counters["particles"] = static_cast<double>(list.particles().size());
}
BENCHMARK(BM_DrawListBuild)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// The shipped horde level from two seconds on, for five seconds (the same frames for every build
// of the code): its clones stand under the horde's blocks and rows,
// among the level's other objects, and the world steps between builds.
void BM_DrawListHorde(benchmark::State& state) {
  auto project = vorn::ProjectSettings::Load(std::string(VORN_CONTENT_DIR) + "/project.json");
  if (!project) {
    state.SkipWithError(project.error.c_str());
    return;
  }
  vorn::World world(*project);
  world.events().KeepRecords(false);
  const auto loaded = world.LoadSceneFile(*project->SceneFile("horde"));
  if (!loaded.ok()) {
    state.SkipWithError(loaded.error.c_str());
    return;
  }
  constexpr float kDt = 1.0f / 60;
  for (int i = 0; i < 120; ++i) world.Step(kDt);
  vorn::DrawList list;
  list.Build(world, {540, 960});
  TimeBuilds(state, world, list, [&] { world.Step(kDt); });
}
BENCHMARK(BM_DrawListHorde)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();

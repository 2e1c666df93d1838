// A real level, "Day 1", left to itself after a first swipe: spawners send enemy groups, the opposing runner
// chases pick-ups, clones trade and damage the player's fortress. Reports the frame cost and
// the heap allocations per frame once the pools and buffers have grown to their working size.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "support/FrameLoop.h"

namespace {

void BM_DayOneFrame(benchmark::State& state) {
  auto project = vorn::ProjectSettings::Load(std::string(VORN_CONTENT_DIR) + "/project.json");
  if (!project) {
    state.SkipWithError(project.error.c_str());
    return;
  }
  vorn::Random::Seed(1);
  vorn::World world(*project);
  world.SetAndroidBridge(vorn::MakeRecordingAndroidBridge(world.events()));
  // As on the phone, and in the runner without --events: nobody reads the records, none are kept
  // (log lines and bridge calls are then not built at all).
  world.events().KeepRecords(false);
  const auto loaded = world.LoadSceneFile(*project->SceneFile("Day 1"));
  if (!loaded.ok()) {
    state.SkipWithError(loaded.error.c_str());
    return;
  }
  constexpr float kDt = 1.0f / 60;
  // One swipe starts the run (the enemy's spawners wait for it), then the level is left to itself.
  for (int i = 0; i < 1200; ++i) {
    world.input().BeginFrame(kDt);
    if (i < 10) world.input().AddTouch({0, {270, 300}, {3, 0}, vorn::TouchPhase::Moved});
    world.input().EndInput();
    world.Step(kDt);  // warm up: pools handed out, groups in play
  }
  vorn::bench::RunCountedFrames(state, [&] { world.Step(kDt); });
  state.counters["objects"] = static_cast<double>(world.Objects().size());
}
BENCHMARK(BM_DayOneFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();

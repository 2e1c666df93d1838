// The trail measurement of LineController, run every frame while a runner's trail is on: copy
// the trail's points into the controller's own buffer, add up the distances, resize the board.
// It must cost one pass over the points and allocate nothing per frame.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "crowd/LineController.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/World.h"
#include "support/AllocationCounter.h"
#include "support/FrameLoop.h"

namespace {

constexpr float kDt = 1.0f / 60;

// A runner whose trail holds `points` points and never gets long enough to turn into clones.
struct TrailRig {
  explicit TrailRig(int points) {
    const std::string scene = R"({"objects": [
      {"id": "board", "components": [{"type": "ParticleSystem", "startSize": 1.2, "burstCount": 0}]},
      {"id": "runner", "components": [
        {"type": "TrailRenderer", "time": 100000, "minVertexDistance": 0.01, "maxPoints": )" +
                              std::to_string(points) + R"(},
        {"type": "LineController", "maxTrailLength": 1000000000,
         "board": {"ref": "board", "component": "ParticleSystem"}}]}]})";
    if (!world.LoadSceneJson(scene).ok()) throw std::runtime_error("trail bench scene");
    runner = world.FindByFileId("runner");
    line = runner->GetComponent<VornRunner::LineController>();
    trail = runner->GetComponent<vorn::TrailRenderer>();
    // Lay the trail: a zig-zag, one point a frame, until the renderer is full.
    for (int i = 0; i <= points + 1; ++i) Advance();
  }
  void Advance() {
    ++step;
    runner->SetPosition({(step % 2) ? 0.3f : -0.3f, 0, 0.2f * static_cast<float>(step)});
    world.Step(kDt);
  }
  vorn::World world;
  vorn::SceneObject* runner = nullptr;
  VornRunner::LineController* line = nullptr;
  vorn::TrailRenderer* trail = nullptr;
  int step = 0;
};

// The measurement alone, as the frame step calls it.
void BM_TrailMeasure(benchmark::State& state) {
  TrailRig rig(static_cast<int>(state.range(0)));
  if (rig.line->recordedPositions() != state.range(0)) state.SkipWithError("trail not full");
  uint64_t allocations = 0;
  int64_t calls = 0;
  for (auto _ : state) {
    const uint64_t before = vorn::bench::AllocationCount();
    rig.line->CheckLength();
    allocations += vorn::bench::AllocationCount() - before;
    ++calls;
    benchmark::DoNotOptimize(rig.line->lineLength);
  }
  state.counters["points"] = static_cast<double>(rig.line->recordedPositions());
  state.counters["ns_per_point"] = benchmark::Counter(static_cast<double>(calls) * static_cast<double>(state.range(0)),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocations_per_call"] = static_cast<double>(allocations) / static_cast<double>(calls);
}
BENCHMARK(BM_TrailMeasure)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// Whole frames of a running trail: the runner moves, the trail records a new point and drops
// its oldest, and the controller measures all of them.
void BM_TrailFrame(benchmark::State& state) {
  TrailRig rig(static_cast<int>(state.range(0)));
  vorn::bench::RunCountedFrames(state, [&] { rig.Advance(); });
  if (rig.line->spent()) state.SkipWithError("the trail was released");
  state.counters["points"] = static_cast<double>(rig.line->recordedPositions());
}
BENCHMARK(BM_TrailFrame)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

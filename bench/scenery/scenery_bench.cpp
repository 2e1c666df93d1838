// Scenery in steady state: a frame of rounded quads rebuilt every frame (the default
// AutoUpdate) beside the scenery movers, and a single rebuild. Both report the heap
// allocations per frame or rebuild, which must be 0 while the mesh sizes are unchanged.
// Also the toolkit's input manager frame, which must allocate nothing either.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/scene/World.h"
#include "scenery/RoundedQuadMesh.h"
#include "support/AllocationCounter.h"

namespace {

constexpr float kDt = 1.0F / 60;

// `count` objects with a default RoundedQuadMesh, and one of each mover.
std::string SceneJson(int count) {
  std::string objects;
  for (int i = 0; i < count; ++i) {
    objects += R"({"id": "quad)" + std::to_string(i) + R"(", "position": [0, 0, )" + std::to_string(i) +
               R"(], "components": [{"type": "RoundedQuadMesh"}]},)";
  }
  objects += R"(
        {"id": "spin", "components": [
            {"type": "Rotator", "speed": 90}, {"type": "PingPongMovement", "speed": 1, "length": 2},
            {"type": "WheelController", "isRotating": true, "rotateDirection": [1, 0, 0], "rotateSpeed": 30}]},
        {"id": "belt", "components": [{"type": "MeshRenderer"}, {"type": "MaterialMover"}]})";
  return R"({"objects": [)" + objects + "]}";
}

void BM_SceneryFrame(benchmark::State& state) {
  const int quads = static_cast<int>(state.range(0));
  vorn::World world;
  if (!world.LoadSceneJson(SceneJson(quads)).ok()) {
    state.SkipWithError("scene did not load");
    return;
  }
  for (int i = 0; i < 10; ++i) {
    world.Step(kDt);  // first ticks, first uploads, material copies
  }
  uint64_t allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const uint64_t before = vorn::bench::AllocationCount();
    world.Step(kDt);
    allocations += vorn::bench::AllocationCount() - before;
    ++frames;
  }
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["quads"] = quads;
}
BENCHMARK(BM_SceneryFrame)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_RoundedQuadRebuild(benchmark::State& state) {
  vorn::World world;
  vorn::SceneObject& object = world.CreateObject("quad");
  auto* quad = object.AddComponent<VornRunner::RoundedQuadMesh>();
  quad->AutoUpdate = false;
  quad->CornerVertexCount = static_cast<int32_t>(state.range(0));
  quad->DoubleSided = state.range(1) != 0;
  world.Step(kDt);
  quad->UpdateMesh();
  uint64_t allocations = 0;
  int64_t rebuilds = 0;
  for (auto _ : state) {
    const uint64_t before = vorn::bench::AllocationCount();
    benchmark::DoNotOptimize(quad->UpdateMesh());
    allocations += vorn::bench::AllocationCount() - before;
    ++rebuilds;
  }
  state.counters["allocations_per_rebuild"] = static_cast<double>(allocations) / static_cast<double>(rebuilds);
}
BENCHMARK(BM_RoundedQuadRebuild)->Args({8, 0})->Args({8, 1})->Args({64, 1});

// The toolkit's input manager in desktop mode with delayed advancing, its jump
// button pressed and released every other frame: reading, button cycle and the
// routines that advance the buttons.
void BM_InputManagerFrame(benchmark::State& state) {
  vorn::World world;
  if (!world
           .LoadSceneJson(R"({"objects": [{"id": "input", "components": [
            {"type": "InputManager", "ForcedMode": 2}]}]})")
           .ok()) {
    state.SkipWithError("scene did not load");
    return;
  }
  int64_t frame = 0;
  const auto step = [&] {
    world.input().BeginFrame(kDt);
    world.input().SetButton("Player1_Jump", (frame / 2) % 2 == 0);
    world.input().SetAxisRaw("Player1_Horizontal", frame % 3 == 0 ? 1.0F : -1.0F);
    world.input().SetAxisRaw("Player1_ShootAxis", frame % 5 == 0 ? 1.0F : 0.0F);
    world.input().EndInput();
    world.Step(kDt);
    ++frame;
  };
  for (int i = 0; i < 20; ++i) {
    step();
  }
  uint64_t allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const uint64_t before = vorn::bench::AllocationCount();
    step();
    allocations += vorn::bench::AllocationCount() - before;
    ++frames;
  }
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_InputManagerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

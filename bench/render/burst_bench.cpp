// N trade bursts in play, the old way and the shared way. The old way is a plain ObjectPool of N
// burst copies (each with its ParticleSystem and DestroyOnStart, so each burst is an object, an
// activation and a routine); the shared way is a ParticlePool over the same template, whose
// bursts go into the scene's one BurstEmitter. Every 0.02 s frame asks for N / 50 bursts, so
// with the template's one-second hold N bursts are in play (8 particles of 0.5 s each). Reports
// the milliseconds of a frame (world step and the asks), the same per burst in play, the live
// particles, and the heap allocations per steady-state frame (which must be 0).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "crowd/ObjectPool.h"
#include "crowd/ParticlePool.h"
#include "engine/render/BurstEmitter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"
#include "support/AllocationCounter.h"

namespace {

using VornRunner::ObjectPool;
using VornRunner::ParticlePool;

constexpr float kStep = 0.02f;
constexpr int kWarmFrames = 100;
constexpr int kFrames = 200;

std::string Scene(const char* poolType, int places) {
  return std::string(R"({"objects": [
    {"id": "burst", "name": "Burst Effect", "active": false, "position": [0, -1000, 0], "components": [
      {"type": "ParticleSystem", "startSize": 0.4, "startColor": [0.4, 0.7, 1, 1], "startLifetime": 0.5,
       "startSpeed": 3, "burstCount": 8, "duration": 0.2, "playOnAwake": true},
      {"type": "DestroyOnStart", "waitBeforeDestroy": 1}]},
    {"id": "pool", "components": [{"type": ")") +
         poolType + R"(", "objectToPool": {"ref": "burst"}, "amountToPool": )" + std::to_string(places) + "}]}]}";
}

void BM_Bursts(benchmark::State& state) {
  const bool shared = state.range(0) == 1;
  const int n = static_cast<int>(state.range(1));
  const int perFrame = n / 50;
  double msPerFrame = 0, allocationsPerFrame = 0, particles = 0, inPlay = 0;
  int runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<vorn::World>();
    if (!world->LoadSceneJson(Scene(shared ? "ParticlePool" : "ObjectPool", n)).ok()) std::abort();
    world->Step(kStep);
    ObjectPool* copies = shared ? nullptr : ObjectPool::SharedInstance;
    ParticlePool* bursts = shared ? ParticlePool::ParticleInstance : nullptr;
    int asked = 0;
    auto frame = [&] {
      for (int i = 0; i < perFrame; ++i, ++asked) {
        const vorn::Vec3 at{static_cast<float>(asked % 100) * 0.8f, 0, static_cast<float>(asked / 100 % 100) * 0.8f};
        if (shared) {
          bursts->Burst(at);
        } else if (vorn::SceneObject* b = copies->GetPooledObject()) {
          b->SetPosition(at);
          b->SetActive(true);
        }
      }
      world->Step(kStep);
    };
    for (int i = 0; i < kWarmFrames; ++i) frame();
    state.ResumeTiming();
    const uint64_t before = vorn::bench::AllocationCount();
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.SetIterationTime(seconds);
    allocationsPerFrame += static_cast<double>(vorn::bench::AllocationCount() - before) / kFrames;
    msPerFrame += seconds * 1000.0 / kFrames;
    state.PauseTiming();
    if (shared) {
      particles += vorn::BurstEmitter::Of(*world).particleCount();
      inPlay += bursts->burstsInPlay();
    } else {
      int live = 0, active = 0;
      for (const auto& copy : copies->pooledObjects)
        if (copy->activeSelf()) {
          ++active;
          live += copy->GetComponent<vorn::ParticleSystem>()->particleCount();
        }
      particles += live;
      inPlay += active;
    }
    ++runs;
    world.reset();
    state.ResumeTiming();
  }
  state.counters["ms_per_frame"] = msPerFrame / runs;
  state.counters["ns_per_burst"] = msPerFrame / runs * 1e6 / n;
  state.counters["bursts_in_play"] = inPlay / runs;
  state.counters["particles"] = particles / runs;
  state.counters["allocs_per_frame"] = allocationsPerFrame / runs;
}
BENCHMARK(BM_Bursts)
    ->ArgNames({"shared", "bursts"})
    ->ArgsProduct({{0, 1}, {500, 2600, 10000}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

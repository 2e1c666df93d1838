// The steady-state crowd trade with the game's own clones: two crowds of N Clone runners (each
// with its PlayerController and PlayerAutoMovement at 5 m/s, and a 0.3 m sphere trigger) run
// head-on in lanes. Clones come from the real pools (ObjectPool, EnemyPool); an ally and an
// enemy that meet trade through Clone's own contact rules (DisableClone / DisableEnemy), each
// leaving a burst from the real effect pools (ParticlePool, EnemyParticlePool) that frees itself
// with DestroyOnStart a second later. A bench-only spawner puts a clone from the pool back at
// its side's start line in the lost clone's lane, so both sides stay at N.
//
// Layout: cols = ceil(sqrt(N)) lanes, lane c at x = (c - (cols - 1) / 2) * 0.8; slot i runs in
// lane i mod cols, row i div cols; allies start at z = -10.05 - 0.8 row facing +z, enemies at
// z = +10.05 + 0.8 row facing -z. Pools hold N + N/4 clones a side, the spare ones out of play.
// One 0.02 s physics step per frame, 500 frames. Reports milliseconds per frame (the whole
// frame: detection and dispatch, the clones' controllers, routines, bursts, the spawner), the
// same per clone in play (both sides), and the trades of those 500 frames. Heap allocations
// per steady-state frame (which must be 0) are counted over the 500 frames that follow; the
// allocations of frames 250 to 500 are reported too, since buffers may still be reaching their
// high-water mark there.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "crowd/Clone.h"
#include "crowd/EnemyParticlePool.h"
#include "crowd/EnemyPool.h"
#include "crowd/ObjectPool.h"
#include "crowd/ParticlePool.h"
#include "engine/core/Services.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "player/PlayerController.h"
#include "support/AllocationCounter.h"
#include "support/CrowdSizes.h"

namespace {

using VornRunner::ObjectPool;

constexpr float kStep = 0.02f;  // 50 Hz, one physics step a frame
constexpr float kSpacing = 0.8f;
constexpr float kStartZ = 10.05f;
constexpr int kFrames = 500;
constexpr int kEarlyFrom = 250;

// The phone's vibrator is not what is measured: the lost allies' 2 ms pulses go nowhere.
class SilentAndroid final : public vorn::AndroidBridge {
 public:
  vorn::AndroidObject FindClass(std::string_view) override { return {1}; }
  vorn::AndroidObject GetStaticObjectField(vorn::AndroidObject, std::string_view) override { return {2}; }
  vorn::AndroidObject CallObject(vorn::AndroidObject, std::string_view, const std::vector<vorn::AndroidArg>&) override {
    return {3};
  }
  void Call(vorn::AndroidObject, std::string_view, const std::vector<vorn::AndroidArg>&) override { ++pulses; }
  int64_t pulses = 0;
};

// Templates and pools as a level would have them; the pool sizes depend on N.
std::string SceneJson(int clonesPerSide, int bursts) {
  const std::string clones = std::to_string(clonesPerSide + clonesPerSide / 4);
  const std::string burstCount = std::to_string(bursts);
  auto clone = [](const char* id, const char* layer, bool enemy, int yaw) {
    return std::string(R"({"id": ")") + id + R"(", "name": ")" + id + R"(", "layer": ")" + layer +
           R"(", "position": [0, -1000, 0], "rotation": [0, )" + std::to_string(yaw) + R"(, 0], "components": [
        {"type": "Clone", "enemy": )" +
           (enemy ? "true" : "false") + R"(, "character": {"ref": ")" + id +
           R"(", "component": "SkinnedMeshRenderer"}},
        {"type": "PlayerController", "enabled": false},
        {"type": "PlayerAutoMovement", "autoMoveSpeed": 5},
        {"type": "SkinnedMeshRenderer", "enabled": false, "height": 1.5},
        {"type": "SphereCollider", "isTrigger": true, "radius": 0.3}]})";
  };
  auto burst = [](const char* id) {
    return std::string(R"({"id": ")") + id + R"(", "name": ")" + id + R"(", "position": [0, -1000, 0], "components": [
        {"type": "ParticleSystem", "playOnAwake": true, "burstCount": 8, "startLifetime": 0.5},
        {"type": "DestroyOnStart"}]})";
  };
  auto pool = [](const char* id, const char* type, const char* templ, const std::string& amount) {
    return std::string(R"({"id": ")") + id + R"(", "name": ")" + id + R"(", "components": [{"type": ")" + type +
           R"(", "objectToPool": {"ref": ")" + templ + R"("}, "amountToPool": )" + amount + "}]}";
  };
  return R"({"objects": [)" + clone("allyClone", "AllyClone", false, 0) + ",\n" +
         clone("enemyClone", "EnemyClone", true, 180) + ",\n" + burst("allyBurst") + ",\n" + burst("enemyBurst") +
         ",\n" + pool("allyPool", "ObjectPool", "allyClone", clones) + ",\n" +
         pool("enemyPool", "EnemyPool", "enemyClone", clones) + ",\n" +
         pool("allyBursts", "ParticlePool", "allyBurst", burstCount) + ",\n" +
         pool("enemyBursts", "EnemyParticlePool", "enemyBurst", burstCount) + "]}";
}

vorn::ProjectSettings GameProject() {
  auto project = vorn::ProjectSettings::Load(VORN_CONTENT_DIR "/project.json");
  if (!project) std::abort();
  project->fixedDeltaTime = kStep;
  return *project;
}

class BenchSpawner;

// Bench-only: rides on each pooled clone and tells the spawner when the clone leaves play, so
// the spawner refills only the lanes that lost a clone instead of looking at every slot.
class LaneWatch : public vorn::SceneComponent {
  VORN_COMPONENT(LaneWatch);

 public:
  BenchSpawner* spawner = nullptr;
  VornRunner::PlayerController* controller = nullptr;
  int side = 0;
  int slot = -1;  // the lane slot the clone fills, or -1 while pooled
  void OnDeactivate() override;
};

// Bench-only: after each frame's steps, a clone from the pool takes over each lost clone's slot
// at its side's start line, running at once (the bench keeps both crowds moving the whole time).
class BenchSpawner : public vorn::SceneComponent {
 public:
  int cols = 1;
  std::vector<vorn::SceneObject*> slots[2];
  std::vector<int> lostSlots[2];  // slots whose clone left play since the last late frame
  int64_t lost[2] = {0, 0};
  int64_t shortages = 0;
  int64_t burstPeaks = 0;

  float LaneX(int slot) const {
    return (static_cast<float>(slot % cols) - static_cast<float>(cols - 1) / 2.0f) * kSpacing;
  }
  static ObjectPool& Pool(int side) {
    return side == 0 ? *ObjectPool::SharedInstance : *VornRunner::EnemyPool::EnemyInstance;
  }
  bool Place(int side, int slot, float z) {
    vorn::SceneObject* clone = Pool(side).GetPooledObject();
    if (!clone) return false;
    // the watch is the copy's last component: Fill added it after the pool built the copy
    auto& watch = static_cast<LaneWatch&>(*clone->components().back());
    clone->SetPosition({LaneX(slot), 0, z});
    watch.slot = slot;
    clone->SetActive(true);
    watch.controller->SetEnabled(true);
    slots[side][static_cast<std::size_t>(slot)] = clone;
    return true;
  }
  void Fill(int n) {
    for (int side = 0; side < 2; ++side) {
      for (const auto& copy : Pool(side).pooledObjects) {
        auto* watch = copy.Get()->AddComponent<LaneWatch>();
        watch->spawner = this;
        watch->controller = copy.Get()->GetComponent<VornRunner::PlayerController>();
        watch->side = side;
      }
      slots[side].assign(static_cast<std::size_t>(n), nullptr);
      lostSlots[side].reserve(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) {
        const float z = kStartZ + kSpacing * static_cast<float>(i / cols);
        Place(side, i, side == 0 ? -z : z);
      }
    }
  }
  void Lost(int side, int slot) { lostSlots[side].push_back(slot); }
  void OnLateFrame() override {
    for (int side = 0; side < 2; ++side) {
      const float z = side == 0 ? -kStartZ : kStartZ;
      // lanes in slot order, as a pass over every slot would refill them
      std::vector<int>& lostNow = lostSlots[side];
      std::sort(lostNow.begin(), lostNow.end());
      std::size_t waiting = 0;  // lanes the empty pool could not refill try again next frame
      for (const int slot : lostNow) {
        ++lost[side];
        if (!Place(side, slot, z)) {
          ++shortages;
          lostNow[waiting++] = slot;
        }
      }
      lostNow.resize(waiting);
    }
    // the last burst of a pool in use means the pool came close to running dry
    if (const auto& b = VornRunner::ParticlePool::ParticleInstance->pooledObjects; !b.empty() && b.back()->activeSelf())
      ++burstPeaks;
  }
};

// registered, so it is known to tick in no step
VORN_REGISTER_COMPONENT(LaneWatch, "")
void LaneWatch::Reflect(vorn::TypeBuilder<LaneWatch>&) {}

void LaneWatch::OnDeactivate() {
  if (slot < 0) return;
  spawner->Lost(side, slot);
  slot = -1;
}

struct Match {
  explicit Match(int n) {
    cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    auto bridge = std::make_unique<SilentAndroid>();
    android = bridge.get();
    world.SetAndroidBridge(std::move(bridge));
    // a burst lives 50 frames; at its busiest a lane trades about a pair every 2 frames, once
    // the replacements interleave with the rows still on their way
    const int bursts = 30 * cols + 32;
    auto r = world.LoadSceneJson(SceneJson(n, bursts));
    if (!r.ok()) std::abort();
    world.Step(kStep);  // the pools build from their active templates
    for (const char* id : {"allyClone", "enemyClone", "allyBurst", "enemyBurst"})
      world.FindByFileId(id)->SetActive(false);
    spawner = world.CreateObject("Bench Spawner").AddComponent<BenchSpawner>();
    spawner->cols = cols;
    spawner->Fill(n);
  }
  vorn::World world{GameProject()};
  SilentAndroid* android = nullptr;
  BenchSpawner* spawner = nullptr;
  int cols = 1;
};

void BM_CloneBattle(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  double msPerFrame = 0, allocationsPerFrame = 0, earlyAllocationsPerFrame = 0;
  int64_t trades = 0, enemyLosses = 0, shortages = 0, burstPeaks = 0, pulses = 0;
  int runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto match = std::make_unique<Match>(n);
    state.ResumeTiming();
    uint64_t earlyAllocations = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
      const uint64_t before = vorn::bench::AllocationCount();
      match->world.Step(kStep);
      if (i >= kEarlyFrom) earlyAllocations += vorn::bench::AllocationCount() - before;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.SetIterationTime(seconds);
    msPerFrame += seconds * 1000.0 / kFrames;
    earlyAllocationsPerFrame += static_cast<double>(earlyAllocations) / (kFrames - kEarlyFrom);
    trades = match->spawner->lost[0];
    enemyLosses = match->spawner->lost[1];
    shortages = match->spawner->shortages;
    burstPeaks = match->spawner->burstPeaks;
    pulses = match->android->pulses;
    ++runs;
    state.PauseTiming();
    const uint64_t steadyBefore = vorn::bench::AllocationCount();
    for (int i = 0; i < kFrames; ++i) match->world.Step(kStep);
    allocationsPerFrame += static_cast<double>(vorn::bench::AllocationCount() - steadyBefore) / kFrames;
    match.reset();
    state.ResumeTiming();
  }
  state.counters["ms_per_frame"] = msPerFrame / runs;
  state.counters["ns_per_clone"] = msPerFrame / runs * 1e6 / (2.0 * n);
  state.counters["trades"] = static_cast<double>(trades);
  state.counters["enemy_losses"] = static_cast<double>(enemyLosses);
  state.counters["allocs_per_frame"] = allocationsPerFrame / runs;
  state.counters["allocs_250_500"] = earlyAllocationsPerFrame / runs;
  state.counters["pool_shortages"] = static_cast<double>(shortages);
  state.counters["burst_pool_peaks"] = static_cast<double>(burstPeaks);
  state.counters["vibrations"] = static_cast<double>(pulses);
}
BENCHMARK(BM_CloneBattle)->Apply(vorn::bench::CrowdSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

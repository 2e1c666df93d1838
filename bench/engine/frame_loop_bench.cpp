// The frame loop with 10,000 objects of 3 components each: the cost of a component step and
// the heap allocations of a steady-state frame (which must be 0). The second case adds what a
// crowd level is mostly made of and what should cost nothing per frame: 10,000 objects whose 3
// components have no per-step hooks (renderers, colliders) and 10,000 inactive pooled copies of
// the ticking objects; its cost is still given per step of the 30,000 ticking components.
#include <benchmark/benchmark.h>

#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "support/FrameLoop.h"

namespace {

class Mover : public vorn::SceneComponent {
  VORN_COMPONENT(Mover);

 public:
  float speed = 1;
  void OnFrame() override { object().Translate({0, 0, speed * vorn::Time::DeltaTime()}); }
};

class Spinner : public vorn::SceneComponent {
  VORN_COMPONENT(Spinner);

 public:
  float degreesPerSecond = 30;
  void OnFrame() override { object().Rotate({0, degreesPerSecond * vorn::Time::DeltaTime(), 0}); }
};

class Counter : public vorn::SceneComponent {
  VORN_COMPONENT(Counter);

 public:
  int frames = 0;
  void OnFrame() override { ++frames; }
  void OnPhysicsStep() override { ++frames; }
};

VORN_REGISTER_COMPONENT(Mover, "")
void Mover::Reflect(vorn::TypeBuilder<Mover>& type) { type.Field("speed", &Mover::speed); }
VORN_REGISTER_COMPONENT(Spinner, "")
void Spinner::Reflect(vorn::TypeBuilder<Spinner>& type) { type.Field("degreesPerSecond", &Spinner::degreesPerSecond); }
class Still : public vorn::SceneComponent {
  VORN_COMPONENT(Still);

 public:
  float radius = 0.3f;
};

VORN_REGISTER_COMPONENT(Counter, "")
void Counter::Reflect(vorn::TypeBuilder<Counter>&) {}
VORN_REGISTER_COMPONENT(Still, "")
void Still::Reflect(vorn::TypeBuilder<Still>& type) { type.Field("radius", &Still::radius); }

constexpr int kObjects = 10000;
constexpr int kComponents = 3;

void AddTicking(vorn::World& world, bool active) {
  vorn::SceneObject& o = world.CreateObject("o");
  o.AddComponent<Mover>();
  o.AddComponent<Spinner>();
  o.AddComponent<Counter>();
  o.SetActive(active);
}

void BM_FrameLoop(benchmark::State& state) {
  const bool withIdle = state.range(0) != 0;
  vorn::World world;
  for (int i = 0; i < kObjects; ++i) {
    AddTicking(world, true);
    if (!withIdle) continue;
    // interleaved, as spawned copies and scenery are in a level
    vorn::SceneObject& still = world.CreateObject("still");
    for (int c = 0; c < kComponents; ++c) still.AddComponent<Still>();
    AddTicking(world, false);
  }
  for (int i = 0; i < 10; ++i) world.Step(1.0f / 60);  // warm up: first ticks, buffers
  const int64_t frames = vorn::bench::RunCountedFrames(state, [&] { world.Step(1.0f / 60); });
  state.counters["ns_per_component_step"] = benchmark::Counter(
      static_cast<double>(frames) * kObjects * kComponents, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->ArgName("with_idle")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

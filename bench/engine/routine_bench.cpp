// Routines at crowd scale: 10,000 objects each waiting in a long routine, 1,000 of them switched
// off and on again every frame (a clone lost and handed out anew restarts its routine). Stopping
// a deactivated object's routines must cost the same however many other routines are waiting,
// and a steady frame must allocate nothing.
#include <benchmark/benchmark.h>

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "support/FrameLoop.h"

namespace {

class Waiter : public vorn::SceneComponent {
  VORN_COMPONENT(Waiter);

 public:
  void OnActivate() override { StartRoutine(Wait()); }
  vorn::Routine Wait() { co_await vorn::WaitSeconds{1000}; }
};

VORN_REGISTER_COMPONENT(Waiter, "")
void Waiter::Reflect(vorn::TypeBuilder<Waiter>&) {}

constexpr int kSwitchedPerFrame = 1000;

void BM_RoutineRestart(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  vorn::World world;
  std::vector<vorn::SceneObject*> all;
  for (int i = 0; i < objects; ++i) {
    vorn::SceneObject& o = world.CreateObject("o");
    o.AddComponent<Waiter>();
    all.push_back(&o);
  }
  std::size_t next = 0;
  auto frame = [&] {
    for (int i = 0; i < kSwitchedPerFrame; ++i) {
      vorn::SceneObject* o = all[next];
      next = (next + 7919) % all.size();  // a prime stride: the whole crowd, out of order
      o->SetActive(false);
      o->SetActive(true);
    }
    world.Step(1.0f / 60);
  };
  for (int i = 0; i < 20; ++i) frame();  // warm up: routine frames and slots
  const int64_t frames = vorn::bench::RunCountedFrames(state, frame);
  state.counters["ns_per_restart"] = benchmark::Counter(static_cast<double>(frames) * kSwitchedPerFrame,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["routines"] = static_cast<double>(world.RoutineCount());
}
BENCHMARK(BM_RoutineRestart)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

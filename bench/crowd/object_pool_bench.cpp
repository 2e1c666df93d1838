// Handing out pooled copies in a crowd: a pool of N copies with all but one in use, the free one
// anywhere in the list. Each iteration gives one copy back (deactivates it) and draws the free
// one (GetPooledObject, then activates it), as a lost clone and its replacement do. A draw must
// cost the same for 1,000 copies as for 10,000 and allocate nothing.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "crowd/ObjectPool.h"
#include "engine/scene/World.h"
#include "support/FrameLoop.h"

namespace {

using VornRunner::ObjectPool;

void BM_PoolDraw(benchmark::State& state) {
  const int copies = static_cast<int>(state.range(0));
  vorn::World world;
  const std::string scene = R"({"objects": [
    {"id": "copy", "name": "Copy", "active": false},
    {"id": "pool", "components": [{"type": "ObjectPool", "objectToPool": {"ref": "copy"}, "amountToPool": )" +
                            std::to_string(copies) + "}]}]}";
  if (!world.LoadSceneJson(scene).ok()) throw std::runtime_error("pool bench scene");
  world.Step(1.0f / 60);  // the pool builds
  ObjectPool* pool = world.FindByFileId("pool")->GetComponent<ObjectPool>();
  for (const auto& copy : pool->pooledObjects) copy->SetActive(true);
  std::size_t next = 0;
  int64_t misses = 0;
  const int64_t draws = vorn::bench::RunCountedFrames(state, [&] {
    next = (next + 7919) % pool->pooledObjects.size();  // a prime stride: anywhere in the list
    pool->pooledObjects[next]->SetActive(false);
    if (vorn::SceneObject* free = pool->GetPooledObject())
      free->SetActive(true);
    else
      ++misses;
  });
  state.counters["ns_per_draw"] =
      benchmark::Counter(static_cast<double>(draws), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["misses"] = static_cast<double>(misses);
}
BENCHMARK(BM_PoolDraw)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();

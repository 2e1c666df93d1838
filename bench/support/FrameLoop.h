#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>

#include "support/AllocationCounter.h"

namespace vorn::bench {

/// Runs `frame` once per benchmark iteration, counting the heap allocations each call makes,
/// and reports them as "allocations_per_frame". Returns the number of frames run.
template <class Frame>
int64_t RunCountedFrames(benchmark::State& state, Frame&& frame) {
  uint64_t allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const uint64_t before = AllocationCount();
    frame();
    allocations += AllocationCount() - before;
    ++frames;
  }
  state.counters["allocations_per_frame"] =
      frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  return frames;
}

}  // namespace vorn::bench

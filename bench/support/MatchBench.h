#pragma once
// One way to measure a crowd match, shared by the trade benches: a fresh match per iteration,
// a fixed number of steps, allocations counted once the match is steady.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "support/AllocationCounter.h"

namespace vorn::bench {

/// Steps a match runs in one iteration; from kMatchSteadyFrom on its pools and lists have grown,
/// and any allocation counts against it.
inline constexpr int kMatchSteps = 500;
inline constexpr int kMatchSteadyFrom = 250;

/// Runs `Match(n)` with n = the bench's argument (clones a side). `start(match)` runs once before the
/// measured steps; `step(match)` is one step: when it returns seconds, those are the step's time
/// (the bench times only part of a step), else the whole loop is timed. Reports ms_per_step,
/// ns_per_clone (over both sides), trades and allocs_per_step.
template <class Match, class Start, class Step>
void MeasureMatch(benchmark::State& state, Start start, Step step) {
  const int n = static_cast<int>(state.range(0));
  int64_t trades = 0;
  double allocationsPerStep = 0, msPerStep = 0;
  int runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto match = std::make_unique<Match>(n);
    start(*match);
    state.ResumeTiming();
    uint64_t steadyAllocations = 0;
    double seconds = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < kMatchSteps; ++i) {
      const uint64_t before = AllocationCount();
      if constexpr (std::is_void_v<std::invoke_result_t<Step, Match&>>) {
        step(*match);
      } else {
        seconds += step(*match);
      }
      if (i >= kMatchSteadyFrom) steadyAllocations += AllocationCount() - before;
    }
    if constexpr (std::is_void_v<std::invoke_result_t<Step, Match&>>)
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.SetIterationTime(seconds);
    msPerStep += seconds * 1000.0 / kMatchSteps;
    allocationsPerStep += static_cast<double>(steadyAllocations) / (kMatchSteps - kMatchSteadyFrom);
    trades = match->trades();
    ++runs;
  }
  state.counters["ms_per_step"] = msPerStep / runs;
  state.counters["ns_per_clone"] = msPerStep / runs * 1e6 / (2.0 * n);
  state.counters["trades"] = static_cast<double>(trades);
  state.counters["allocs_per_step"] = allocationsPerStep / runs;
}

}  // namespace vorn::bench

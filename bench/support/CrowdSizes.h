#pragma once
#include <benchmark/benchmark.h>

namespace vorn::bench {

/// The crowd sizes every crowd bench reports, clones a side: from a skirmish to a horde.
inline void CrowdSizes(benchmark::internal::Benchmark* b) {
  for (int n : {100, 500, 1000, 2000, 5000, 10000, 20000}) b->Arg(n);
}

}  // namespace vorn::bench

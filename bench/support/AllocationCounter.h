#pragma once
#include <cstdint>

namespace vorn::bench {

/// Heap allocations made by this process so far (every global operator new counts one).
/// Benchmarks read it before and after a steady-state frame to show the frame allocates nothing.
uint64_t AllocationCount();

}  // namespace vorn::bench

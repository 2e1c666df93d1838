// Blocks of the scene's own memory: every size and alignment a component or object asks for
// gets a block of its own, aligned as asked, that no other live block overlaps, and freed
// blocks serve later requests without disturbing the blocks still in use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/scene/SceneMemory.h"

namespace {

using vorn::SceneMemory;

struct HeldBlock {
  unsigned char* at;
  std::size_t size, align;
  unsigned char fill;
};

void ExpectIntact(const HeldBlock& b) {
  for (std::size_t i = 0; i < b.size; ++i) ASSERT_EQ(b.at[i], b.fill) << "block of " << b.size << " bytes, byte " << i;
}

TEST(SceneMemory, BlocksAreAlignedApartAndKeptWhileOthersComeAndGo) {
  // sizes of small and large components, objects aligned to a cache line, and blocks past the
  // largest size the scene keeps
  const std::size_t sizes[] = {1, 16, 24, 100, 256, 700, 2048, 2049, 5000};
  const std::size_t aligns[] = {16, 64};
  std::vector<HeldBlock> held;
  unsigned char fill = 1;
  for (int round = 0; round < 3; ++round) {
    for (int copy = 0; copy < 300; ++copy)
      for (const std::size_t size : sizes)
        for (const std::size_t align : aligns) {
          auto* at = static_cast<unsigned char*>(SceneMemory::Allocate(size, align));
          ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % align, 0u) << size << " bytes aligned to " << align;
          std::memset(at, fill, size);
          held.push_back({at, size, align, fill});
          fill = static_cast<unsigned char>(fill % 250 + 1);
        }
    // no two live blocks overlap
    std::vector<HeldBlock> byAddress = held;
    std::sort(byAddress.begin(), byAddress.end(), [](const HeldBlock& a, const HeldBlock& b) { return a.at < b.at; });
    for (std::size_t i = 1; i < byAddress.size(); ++i)
      ASSERT_LE(byAddress[i - 1].at + byAddress[i - 1].size, byAddress[i].at);
    // every other block goes back; the rest keep their bytes
    std::vector<HeldBlock> kept;
    for (std::size_t i = 0; i < held.size(); ++i) {
      if (i % 2 == 0) {
        SceneMemory::Free(held[i].at, held[i].size, held[i].align);
      } else {
        kept.push_back(held[i]);
      }
    }
    held.swap(kept);
    for (const HeldBlock& b : held) ExpectIntact(b);
  }
  for (const HeldBlock& b : held) {
    ExpectIntact(b);
    SceneMemory::Free(b.at, b.size, b.align);
  }
}

}  // namespace

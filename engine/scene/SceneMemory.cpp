#include "engine/scene/SceneMemory.h"

#include <array>
#include <cstdint>
#include <new>
#include <vector>

namespace vorn {

namespace scene_memory {

// Under the address sanitizer every block comes from the heap, so that it still catches an
// object or component used after it was freed.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizedHeap = true;
#else
constexpr bool kSanitizedHeap = false;
#endif
#else
constexpr bool kSanitizedHeap = false;
#endif

constexpr std::size_t kBlockGrain = 16;       // sizes are rounded up to this
constexpr std::size_t kLargestBlock = 2048;   // larger blocks come from the heap
constexpr std::size_t kChunkBytes = 1 << 16;  // taken from the heap at a time, per size
constexpr std::size_t kBlockSizes = kLargestBlock / kBlockGrain;

struct FreedBlock {
  FreedBlock* next;
};

struct BlockSize {
  FreedBlock* freed = nullptr;
  std::byte* next = nullptr;
  std::byte* end = nullptr;
};

struct BlockPools {
  std::array<BlockSize, kBlockSizes * 2> sizes;  // plain, then 64-byte aligned
  std::vector<std::byte*> chunks;                // every chunk taken, so that each stays reachable (never freed)
};

// Never destroyed: a world that outlives main (a static one) still frees its objects here.
BlockPools& ThePools() {
  alignas(BlockPools) static std::byte storage[sizeof(BlockPools)];
  static BlockPools* const pools = ::new (storage) BlockPools;
  return *pools;
}

std::size_t RoundedBlock(std::size_t size, std::size_t align) {
  const std::size_t step = align > kBlockGrain ? align : kBlockGrain;
  return (size + step - 1) / step * step;
}

BlockSize* SizeOf(std::size_t bytes, std::size_t align) {
  if (bytes > kLargestBlock || align > 64) return nullptr;
  return &ThePools().sizes[bytes / kBlockGrain - 1 + (align > kBlockGrain ? kBlockSizes : 0)];
}

}  // namespace scene_memory

void* SceneMemory::Allocate(std::size_t size, std::size_t align) {
  using namespace scene_memory;
  const std::size_t bytes = RoundedBlock(size, align);
  BlockSize* c = kSanitizedHeap ? nullptr : SizeOf(bytes, align);
  if (!c) return ::operator new (size, std::align_val_t{align > kBlockGrain ? align : kBlockGrain});
  if (FreedBlock* f = c->freed) {
    c->freed = f->next;
    return f;
  }
  if (c->next == nullptr || c->end - c->next < static_cast<std::ptrdiff_t>(bytes)) {
    auto* chunk = static_cast<std::byte*>(::operator new (kChunkBytes, std::align_val_t{64}));
    ThePools().chunks.push_back(chunk);
    c->next = chunk;
    c->end = chunk + kChunkBytes;
  }
  void* block = c->next;
  c->next += bytes;
  return block;
}

void SceneMemory::Free(void* block, std::size_t size, std::size_t align) noexcept {
  using namespace scene_memory;
  if (!block) return;
  BlockSize* c = kSanitizedHeap ? nullptr : SizeOf(RoundedBlock(size, align), align);
  if (!c) {
    ::operator delete (block, std::align_val_t{align > kBlockGrain ? align : kBlockGrain});
    return;
  }
  auto* f = static_cast<FreedBlock*>(block);
  f->next = c->freed;
  c->freed = f;
}

}  // namespace vorn

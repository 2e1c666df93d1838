#include "engine/scene/Routine.h"

#include <algorithm>
#include <cstddef>
#include <new>

namespace vorn {
namespace {

constexpr std::size_t kClassSize = 64;
constexpr std::size_t kClasses = 64;  // frames up to 4 KiB are pooled
constexpr std::size_t kFirstBlockFrames = 16;

struct FreeNode {
  FreeNode* next;
};

// Blocks are kept for the life of the program and reachable from here.
struct alignas(kClassSize) BlockHeader {
  BlockHeader* next;
};

struct SizeClass {
  FreeNode* free = nullptr;
  std::size_t frames = 0;  // made so far, free or in use
};

SizeClass& Class(std::size_t cls) {
  static SizeClass classes[kClasses] = {};
  return classes[cls];
}

BlockHeader*& Blocks() {
  static BlockHeader* blocks = nullptr;
  return blocks;
}

// Each block holds as many frames as the class has made so far, so a crowd of N routines costs
// about log2(N) heap allocations in all and a steady number of routines none.
void Grow(std::size_t cls) {
  SizeClass& c = Class(cls);
  const std::size_t count = std::max(kFirstBlockFrames, c.frames);
  const std::size_t size = cls * kClassSize;
  auto* block = static_cast<std::byte*>(::operator new(sizeof(BlockHeader) + count * size));
  auto* header = new (block) BlockHeader{Blocks()};
  Blocks() = header;
  std::byte* first = block + sizeof(BlockHeader);
  for (std::size_t i = count; i-- > 0;) {
    auto* node = new (first + i * size) FreeNode{c.free};
    c.free = node;
  }
  c.frames += count;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t cls = (size + kClassSize - 1) / kClassSize;
  if (cls >= kClasses) return ::operator new(size);
  SizeClass& c = Class(cls);
  if (!c.free) Grow(cls);
  FreeNode* node = c.free;
  c.free = node->next;
  return node;
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
  const std::size_t cls = (size + kClassSize - 1) / kClassSize;
  if (cls >= kClasses) {
    ::operator delete(p);
    return;
  }
  SizeClass& c = Class(cls);
  c.free = new (p) FreeNode{c.free};
}

}  // namespace vorn

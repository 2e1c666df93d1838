#pragma once
#include <cstddef>

namespace vorn {

/// Where scene objects and components live. A crowd's passes visit thousands of runners, each
/// made of an object and a handful of components, and are bound by fetching them: blocks of one
/// size are handed out side by side, in the order they are asked for, so the controllers of a
/// crowd's runners lie one after another, and so do their objects. A freed block is kept for
/// the next one of its size; the memory is never given back.
///
/// Blocks are made and freed on the game thread only.
class SceneMemory {
 public:
  /// A block of `size` bytes, aligned to `align` (blocks of more than 2 KB or aligned to more than
  /// 64 bytes come from the heap).
  static void* Allocate(std::size_t size, std::size_t align = alignof(std::max_align_t));
  /// Gives back a block that Allocate handed out with the same size and alignment.
  static void Free(void* block, std::size_t size, std::size_t align = alignof(std::max_align_t)) noexcept;
};

}  // namespace vorn

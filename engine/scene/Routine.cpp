#include "engine/scene/Routine.h"

#include <new>
#include <vector>

namespace vorn {
namespace {

constexpr std::size_t kClassSize = 64;
constexpr std::size_t kClasses = 64;  // frames up to 4 KiB are pooled

struct FreeNode {
  FreeNode* next;
};

FreeNode*& FreeList(std::size_t cls) {
  static FreeNode* lists[kClasses] = {};
  return lists[cls];
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t cls = (size + kClassSize - 1) / kClassSize;
  if (cls >= kClasses) return ::operator new(size);
  FreeNode*& head = FreeList(cls);
  if (head) {
    FreeNode* node = head;
    head = node->next;
    return node;
  }
  return ::operator new(cls * kClassSize);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
  const std::size_t cls = (size + kClassSize - 1) / kClassSize;
  if (cls >= kClasses) {
    ::operator delete(p);
    return;
  }
  auto* node = static_cast<FreeNode*>(p);
  node->next = FreeList(cls);
  FreeList(cls) = node;
}

}  // namespace vorn

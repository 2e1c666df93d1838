#include "engine/scene/Routine.h"

#include "engine/scene/SceneMemory.h"

namespace vorn {

// Frames live with the scene's objects, in blocks of their own size: a crowd's start routines
// take a frame's exact size rather than a rounded-up class, and starting one in a steady state
// reuses a freed frame instead of touching the heap.
void* Routine::promise_type::operator new(std::size_t size) { return SceneMemory::Allocate(size); }

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept { SceneMemory::Free(p, size); }

}  // namespace vorn

#include "engine/scene/detail/RoutineScheduler.h"

#include <algorithm>
#include <utility>

#include "engine/scene/SceneComponent.h"

namespace vorn {

RoutineScheduler::RoutineScheduler(const FrameTime& time) : time_(time) {
  routines_.reserve(256);
  scaledWakes_.reserve(256);
  realWakes_.reserve(256);
  frameWakes_.reserve(256);
  dueWakes_.reserve(256);
  free_.reserve(256);
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
}

RoutineHandle RoutineScheduler::Start(SceneComponent& owner, Routine routine) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(routines_.size());
    routines_.emplace_back();
  }
  Entry& e = routines_[slot];
  e.handle = routine.Release();
  e.owner = &owner;
  e.dead = false;
  e.running = false;
  e.wait = Routine::WaitKind::None;
  e.prevOfOwner = kNone;
  e.nextOfOwner = owner.firstRoutine_;
  if (owner.firstRoutine_ != kNone) routines_[owner.firstRoutine_].prevOfOwner = slot;
  owner.firstRoutine_ = slot;
  ++live_;
  e.startOrder = ++starts_;
  const RoutineHandle id = (static_cast<RoutineHandle>(e.generation) << 32) | slot;
  Resume(slot);
  return id;
}

void RoutineScheduler::Resume(uint32_t slot) {
  Routine::Handle h = routines_[slot].handle;
  routines_[slot].running = true;
  h.resume();
  Entry& e = routines_[slot];  // the vector may have grown meanwhile
  e.running = false;
  if (e.dead || h.done()) {
    Kill(slot);
    return;
  }
  const auto& promise = h.promise();
  e.wait = promise.wait;
  switch (promise.wait) {
    case Routine::WaitKind::Scaled:
      e.until = time_.time + promise.seconds;
      break;
    case Routine::WaitKind::Real:
      e.until = time_.unscaledTime + promise.seconds;
      break;
    default:
      e.until = static_cast<double>(time_.frameCount);  // the frame after which it is due
      break;
  }
  QueueWake(slot);
}

void RoutineScheduler::QueueWake(uint32_t slot) {
  Entry& e = routines_[slot];
  e.ticket = ++wakeTickets_;
  e.queued = true;
  const auto later = [](const Wake& a, const Wake& b) { return a.until > b.until; };
  switch (e.wait) {
    case Routine::WaitKind::Scaled:
      scaledWakes_.push_back({e.until, e.ticket, e.startOrder, slot});
      std::push_heap(scaledWakes_.begin(), scaledWakes_.end(), later);
      break;
    case Routine::WaitKind::Real:
      realWakes_.push_back({e.until, e.ticket, e.startOrder, slot});
      std::push_heap(realWakes_.begin(), realWakes_.end(), later);
      break;
    default:
      frameWakes_.push_back({e.until, e.ticket, e.startOrder, slot});
      break;
  }
}

// The entry leaves its owner's list at once; its coroutine is freed now, or once it suspends
// if it is the one running, and its slot when the routine pass next drops it.
void RoutineScheduler::Kill(uint32_t slot) {
  Entry& e = routines_[slot];
  if (!e.dead) {
    e.dead = true;
    --live_;
    if (e.prevOfOwner != kNone)
      routines_[e.prevOfOwner].nextOfOwner = e.nextOfOwner;
    else
      e.owner->firstRoutine_ = e.nextOfOwner;
    if (e.nextOfOwner != kNone) routines_[e.nextOfOwner].prevOfOwner = e.prevOfOwner;
    e.prevOfOwner = e.nextOfOwner = kNone;
    e.owner = nullptr;
  }
  if (e.running) return;
  if (e.handle) {
    Routine::Handle h = std::exchange(e.handle, {});
    h.destroy();
    // the slot is free at once; a wake-up still queued for it goes stale
    e.ticket = 0;
    if (e.queued) ++staleWakes_;
    e.queued = false;
    if (++e.generation == 0) e.generation = 1;
    free_.push_back(slot);
  }
}

void RoutineScheduler::Stop(RoutineHandle id) {
  const auto slot = static_cast<uint32_t>(id & 0xffffffffu);
  const auto generation = static_cast<uint32_t>(id >> 32);
  if (id == 0 || slot >= routines_.size()) return;
  if (routines_[slot].generation == generation && !routines_[slot].dead) Kill(slot);
}

void RoutineScheduler::StopAllOf(const SceneComponent& owner) {
  while (owner.firstRoutine_ != kNone) Kill(owner.firstRoutine_);
}

bool RoutineScheduler::Owns(const SceneComponent& owner) { return owner.firstRoutine_ != kNone; }

// Only the routines that are due are looked at: those whose wait ends by now, taken from the
// queues, then resumed in the order they were started, as a walk over all of them would.
// Routines started or made to wait again during the pass wait for the next one.
void RoutineScheduler::Run() {
  if (staleWakes_ > 256 && 2 * staleWakes_ > scaledWakes_.size() + realWakes_.size() + frameWakes_.size())
    DropStaleWakes();
  dueWakes_.clear();
  TakeDue(scaledWakes_, time_.time + kTimeEpsilon, dueWakes_);
  TakeDue(realWakes_, time_.unscaledTime + kTimeEpsilon, dueWakes_);
  std::size_t frameDue = 0;
  while (frameDue < frameWakes_.size() && frameWakes_[frameDue].until < static_cast<double>(time_.frameCount))
    ++frameDue;
  dueWakes_.insert(dueWakes_.end(), frameWakes_.begin(), frameWakes_.begin() + static_cast<std::ptrdiff_t>(frameDue));
  frameWakes_.erase(frameWakes_.begin(), frameWakes_.begin() + static_cast<std::ptrdiff_t>(frameDue));
  if (dueWakes_.empty()) return;
  std::sort(dueWakes_.begin(), dueWakes_.end(),
            [](const Wake& a, const Wake& b) { return a.startOrder < b.startOrder; });
  for (const Wake& w : dueWakes_) {
    Entry& e = routines_[w.slot];
    if (e.ticket != w.ticket) {
      --staleWakes_;
      continue;
    }
    if (e.dead) continue;  // stopped during this pass; its coroutine ends once it suspends
    e.queued = false;
    Resume(w.slot);
  }
}

void RoutineScheduler::DropStaleWakes() {
  const auto stale = [this](const Wake& w) { return routines_[w.slot].ticket != w.ticket; };
  const auto later = [](const Wake& a, const Wake& b) { return a.until > b.until; };
  std::erase_if(scaledWakes_, stale);
  std::make_heap(scaledWakes_.begin(), scaledWakes_.end(), later);
  std::erase_if(realWakes_, stale);
  std::make_heap(realWakes_.begin(), realWakes_.end(), later);
  std::erase_if(frameWakes_, stale);
  staleWakes_ = 0;
}

void RoutineScheduler::TakeDue(std::vector<Wake>& heap, double now, std::vector<Wake>& due) {
  const auto later = [](const Wake& a, const Wake& b) { return a.until > b.until; };
  while (!heap.empty() && heap.front().until <= now) {
    std::pop_heap(heap.begin(), heap.end(), later);
    due.push_back(heap.back());
    heap.pop_back();
  }
}

}  // namespace vorn

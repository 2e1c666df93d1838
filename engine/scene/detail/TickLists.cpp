#include "engine/scene/detail/TickLists.h"

#include <algorithm>

#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"

namespace vorn {

TickLists::TickLists() { components_.reserve(4096); }

void TickLists::Register(SceneComponent& c) {
  c.tickIndex_ = static_cast<uint32_t>(components_.size());
  components_.push_back(&c);
  if (components_.size() > lists_[0].capacity()) {
    // grow in large steps: every tick list is as long as the component list
    const std::size_t room = std::max<std::size_t>(components_.capacity(), 2 * lists_[0].capacity());
    for (IndexSet& list : lists_) list.Reserve(room);
  }
}

void TickLists::SetTicking(SceneComponent& c, bool ticking) {
  if (ticking == c.ticking_) return;
  c.ticking_ = ticking;
  for (int step = 0; step < kCount; ++step) {
    if (!(c.tickSteps_ & (1u << step))) continue;
    if (ticking)
      lists_[step].Insert(c.tickIndex_);
    else
      lists_[step].Erase(c.tickIndex_);
  }
}

void TickLists::Forget(SceneComponent& c) {
  SetTicking(c, false);
  if (c.tickIndex_ < components_.size() && components_[c.tickIndex_] == &c) {
    components_[c.tickIndex_] = nullptr;
    ++holes_;
  }
}

void TickLists::CompactIfSparse() {
  if (depth_ == 0 && holes_ > 64 && 2 * holes_ > components_.size()) Compact();
}

void TickLists::Compact() {
  std::size_t kept = 0;
  for (SceneComponent* c : components_) {
    if (!c) continue;
    c->tickIndex_ = static_cast<uint32_t>(kept);
    components_[kept++] = c;
  }
  components_.resize(kept);
  holes_ = 0;
  for (IndexSet& list : lists_) list.Clear();
  for (SceneComponent* c : components_) {
    if (!c->ticking_) continue;
    for (int step = 0; step < kCount; ++step)
      if (c->tickSteps_ & (1u << step)) lists_[step].Insert(c->tickIndex_);
  }
}

void TickLists::Run(List list) {
  static constexpr void (SceneComponent::*kSteps[kCount])() = {&SceneComponent::OnPhysicsStep, &SceneComponent::OnFrame,
                                                               &SceneComponent::OnLateFrame};
  const IndexSet& ticking = lists_[list];
  const auto step = kSteps[list];
  const std::size_t n = components_.size();
  // A crowd's pass is bound by fetching each component and its object, which lie a component's
  // or an object's size apart at best, so the ones a few places ahead are asked for early. Only pointers read at that
  // moment are followed; what ticks is still decided by the list at each step.
  constexpr int kAhead = 8;
  std::size_t ahead = ticking.FindFirst();
  for (int k = 0; k < kAhead && ahead < n; ++k) {
    Prefetch(ahead);
    ahead = ticking.FindNext(ahead + 1);
  }
  ++depth_;
  for (std::size_t i = ticking.FindFirst(); i < n; i = ticking.FindNext(i + 1)) {
    if (ahead < n) {
      Prefetch(ahead);
      ahead = ticking.FindNext(ahead + 1);
    }
    (components_[i]->*step)();
  }
  --depth_;
}

void TickLists::Prefetch(std::size_t index) const {
  if (index >= components_.size()) return;
  const SceneComponent* c = components_[index];
  if (!c) return;
  __builtin_prefetch(c);
  if (c->object_) c->object_->PrefetchTransform();
}

}  // namespace vorn

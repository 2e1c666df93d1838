#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/IndexSet.h"

namespace vorn {

class SceneComponent;

/// The world's components in attachment order and, for each tick step, the list of those that
/// tick in it (their class overrides the step, they have had their first tick, they are enabled
/// and their object is active). A step visits only its list, in attachment order.
class TickLists {
 public:
  /// List i holds the components whose tickSteps_ has bit 1 << i (TickStep).
  enum List { kPhysics, kFrame, kLateFrame, kCount };

  TickLists();
  /// A newly attached component takes the next place.
  void Register(SceneComponent& c);
  /// Puts the component into the lists of its steps, or takes it out.
  void SetTicking(SceneComponent& c, bool ticking);
  /// A freed component leaves the lists; its place stays a hole until the next Compact.
  void Forget(SceneComponent& c);
  /// Closes the holes once they are half of the places (never during a step), which keeps the
  /// cost at a constant per freed component.
  void CompactIfSparse();
  /// Calls the list's step on each of its components. Components that start or stop ticking
  /// during the pass are seen as the pass reaches their place, up to the components attached
  /// before it began.
  void Run(List list);

 private:
  void Compact();
  void Prefetch(std::size_t index) const;

  // Every attached component in attachment order (nullptr where one has been freed, until the
  // next compaction); a component's tickIndex_ is its place here.
  std::vector<SceneComponent*> components_;
  std::size_t holes_ = 0;
  int depth_ = 0;  // steps running; components_ is not compacted meanwhile
  IndexSet lists_[kCount];
};

}  // namespace vorn

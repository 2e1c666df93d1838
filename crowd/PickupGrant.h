#pragma once
#include "engine/scene/Routine.h"

namespace vorn {
class Collider;
}

namespace VornRunner {

/// What the clone and the shield pick-up share: a runner on the runners' layer takes one by
/// touching it, the grant follows 0.1 s of scaled time later, and the pick-up leaves play once
/// the last of the grants started meanwhile is given. Runners that take the pick-up within the
/// same 0.1 s all get their grant; a pick-up taken out of play first gives none.
class PickupGrant {
 public:
  /// From the contact to the grant, seconds of scaled time.
  static constexpr float kDelay = 0.1f;

  /// Whether the collider belongs to a runner that takes pick-ups.
  static bool Takes(const vorn::Collider& other);
  /// A grant was started.
  void Start() { ++pending_; }
  /// The pick-up left play: the waiting grants are gone.
  void Cancel() { pending_ = 0; }
  /// A grant was given; true when it was the last one waiting, so the pick-up leaves play.
  bool Give() { return --pending_ <= 0; }
  /// The wait before a grant.
  static vorn::WaitSeconds Wait() { return {kDelay}; }

 private:
  int pending_ = 0;
};

}  // namespace VornRunner

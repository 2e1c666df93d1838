#pragma once
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"

namespace vorn {
class Collider;
}

namespace VornRunner {

/// What the clone and the shield pick-up share: a runner on the runners' layer takes one by
/// touching it, the grant follows 0.1 s of scaled time later, and the pick-up leaves play once
/// the last of the grants started meanwhile is given. Runners that take the pick-up within the
/// same 0.1 s all get their grant; a pick-up taken out of play first gives none (its routines
/// stop, and Cancel forgets the waiting grants).
class PickupGrant {
 public:
  /// From the contact to the grant, seconds of scaled time.
  static constexpr float kDelay = 0.1f;

  /// Whether the collider belongs to a runner that takes pick-ups.
  static bool Takes(const vorn::Collider& other);
  /// The grant routine of `pickup` for `taker`: after the delay, give(taker's collider, or
  /// nullptr when it is gone), then the pick-up leaves play if no other grant waits.
  template <class Give>
  vorn::Routine Grant(vorn::SceneObject& pickup, vorn::Collider& taker, Give give);
  /// The pick-up left play: the waiting grants are gone.
  void Cancel() { pending_ = 0; }

 private:
  int pending_ = 0;
};

template <class Give>
vorn::Routine PickupGrant::Grant(vorn::SceneObject& pickup, vorn::Collider& taker, Give give) {
  ++pending_;
  const vorn::Ref<vorn::Collider> runner = &taker;
  co_await vorn::WaitSeconds{kDelay};
  give(runner.Get());
  if (--pending_ <= 0) pickup.SetActive(false);
}

}  // namespace VornRunner

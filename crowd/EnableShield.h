#pragma once
#include "crowd/PickupGrant.h"
#include "engine/core/Random.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/Signal.h"

namespace vorn {
class Collider;
}

namespace VornRunner {

class EnableCloning;

/// The shield pick-up, paired with a clone pick-up: a runner that takes it has its shield up
/// for 5 s of scaled time, from 0.1 s after the contact. Taking the clone partner removes it.
class EnableShield : public vorn::SceneComponent {
  VORN_COMPONENT(EnableShield);

 public:
  /// The clone partner of the pair.
  vorn::Ref<EnableCloning> enableCloning;
  /// The current placement, stored by the spawner.
  vorn::Guid shiledId;
  /// Carried for scene data; a picked shield lasts the grant's fixed 5 s.
  float enableTime = 5;
  vorn::Signal<> shieldPicked;

  /// Listens to the clone partner: taking it removes this pick-up.
  void OnCreate() override;
  void OnTriggerEntry(vorn::Collider& other) override;
  /// Out of play (by its partner, the spawner or a grant): the waiting grants are gone.
  void OnDeactivate() override;
  /// Takes the pick-up out of play.
  void DisableShield();
  /// The grant: 0.1 s later the taker's shield goes up for 5 s, and the pick-up leaves play.
  vorn::Routine Enable(vorn::Collider& other);

 private:
  PickupGrant grants;
};

}  // namespace VornRunner

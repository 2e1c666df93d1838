#pragma once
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
  void OnDeactivate() override;
  /// Takes the pick-up out of play.
  void DisableShield();
  /// The grant: 0.1 s later the taker's shield goes up for 5 s, and the pick-up leaves play.
  vorn::Routine Enable(vorn::Collider& other);

 private:
  /// Grants started and not yet given. Runners that take the pick-up within the same 0.1 s
  /// all get their grant: only the last one takes the pick-up out of play.
  int pendingGrants = 0;
};

}  // namespace VornRunner

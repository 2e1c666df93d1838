#pragma once
#include "crowd/PickupGrant.h"
#include "engine/core/Random.h"
#include "engine/math/Rgba.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Signal.h"

namespace vorn {
class Collider;
}

namespace VornRunner {

class EnableShield;

/// The clone pick-up: a runner on the runners' layer that runs into it gets its trail switched
/// on with this pick-up's clone count, 0.1 s after the contact. `enablerPicked` is raised at
/// once on contact (the shield partner and the spawner listen to it).
class EnableCloning : public vorn::SceneComponent {
  VORN_COMPONENT(EnableCloning);

 public:
  /// An enemy-side pick-up: taking it does not vibrate.
  bool enemy = false;
  /// The shield partner of the pair.
  vorn::Ref<EnableShield> enableShield;
  /// The current placement, stored by the spawner.
  vorn::Guid enablerId;
  /// Carried for scene data.
  vorn::Ref<vorn::SceneObject> trailRenderer;
  /// Clones per row granted to the taker's trail; also its board size (÷ 10).
  int numberOfClones = 6;
  /// Start colour of the burst shown when taken.
  vorn::Rgba effectColor;
  vorn::Signal<> enablerPicked;

  void OnTriggerEntry(vorn::Collider& other) override;
  /// Out of play (by its partner, the spawner or a grant): the waiting grants are gone.
  void OnDeactivate() override;
  /// Takes the pick-up out of play.
  void DisableCloning();
  /// The grant: 0.1 s later the burst, the taker's trail, and the pick-up leaves play.
  vorn::Routine Enable(vorn::Collider& other);

 private:
  PickupGrant grants;
};

}  // namespace VornRunner

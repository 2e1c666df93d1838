#pragma once
#include <cstdint>

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "player/PlayerAbility.h"

namespace vorn {
class Collider;
}

namespace VornRunner {

/// The runner's shield: while `abilityPermitted` is set, every enemy clone that touches the
/// runner is destroyed on the spot. A shield pick-up raises it and has it lowered by
/// `DisableAfterTime`.
class PlayerShield : public PlayerAbility {
  VORN_COMPONENT(PlayerShield);

 public:
  /// Layer number of enemy clones.
  int32_t enemyLayer = 11;

  void OnTriggerEntry(vorn::Collider& other) override;

  /// A new routine, not yet started, that lowers this shield `time` seconds of scaled time
  /// later. It runs on the component that starts it, which must stay in play meanwhile.
  vorn::Routine DisableAfterTime(float time);

 private:
  static vorn::Routine LowerAfter(vorn::Ref<PlayerShield> self, float time);
};

}  // namespace VornRunner

/*
 * Registers the ability base and exposes its permission gate and two feedback references through
 * reflection, while the per-frame hooks stay empty virtuals in the header.
 */
#include "player/PlayerAbility.h"

#include "effects/VornFeedback.h"
#include "engine/scene/Reflect.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(PlayerAbility, "")
void PlayerAbility::Reflect(vorn::TypeBuilder<PlayerAbility>& type) {
  type.Field("abilityStartFeedback", &PlayerAbility::abilityStartFeedback)
      .Field("abilityeEndFeedback", &PlayerAbility::abilityeEndFeedback)
      .Field("abilityPermitted", &PlayerAbility::abilityPermitted);
}

}  // namespace VornRunner

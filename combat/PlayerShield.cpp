/*
 * Disables enemy units that enter the trigger while the ability flag is set, and supplies the
 * delayed routine that clears that flag.
 */
#include "combat/PlayerShield.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "rules/EnemyUnit.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(PlayerShield, "PlayerAbility")
void PlayerShield::Reflect(vorn::TypeBuilder<PlayerShield>& type) {
  type.Field("enemyLayer", &PlayerShield::enemyLayer);
}

void PlayerShield::OnTriggerEntry(vorn::Collider& other) {
  if (!abilityPermitted) return;
  vorn::SceneObject& o = other.object();
  if (o.layer() != enemyLayer) return;
  if (EnemyUnit* unit = EnemyUnit::FindOn(o)) unit->DisableEnemy();
}

vorn::Routine PlayerShield::DisableAfterTime(float time) { return LowerAfter(this, time); }

// Static and given a Ref rather than using `this`, because the shield may be gone once the wait
// ends; the Ref is looked up only then.
vorn::Routine PlayerShield::LowerAfter(vorn::Ref<PlayerShield> self, float time) {
  co_await vorn::WaitSeconds{time};
  if (PlayerShield* shield = self.Get()) shield->abilityPermitted = false;
}

}  // namespace VornRunner

/*
 * Grants a timed shield through the same filter, delay and callback steps as the clone pick-up.
 * OnCreate subscribes DisableShield to the partner's enablerPicked, so taking the clone pick-up
 * deactivates this one, and OnDeactivate then drops a shield grant that is still waiting.
 */
#include "crowd/EnableShield.h"

#include "combat/PlayerShield.h"
#include "crowd/EnableCloning.h"
#include "crowd/GuidFieldTraits.h"
#include "crowd/PickupGrant.h"
#include "effects/RunnerVibration.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Reflect.h"

namespace VornRunner {

namespace {
constexpr float kShieldSeconds = 5;
}  // namespace

VORN_REGISTER_COMPONENT(EnableShield, "")
void EnableShield::Reflect(vorn::TypeBuilder<EnableShield>& type) {
  type.Field("enableCloning", &EnableShield::enableCloning)
      .Field("shiledId", &EnableShield::shiledId)
      .Field("enableTime", &EnableShield::enableTime)
      .Field("shieldPicked", &EnableShield::shieldPicked);
  type.Method("DisableShield", &EnableShield::DisableShield);
}

void EnableShield::OnCreate() {
  if (EnableCloning* partner = enableCloning.Get())
    partner->enablerPicked.AddListener([this] { DisableShield(); }, this);
}

void EnableShield::OnTriggerEntry(vorn::Collider& other) {
  // A rejected collider causes no grant, vibration or signal.
  if (!PickupGrant::Takes(other)) return;
  StartRoutine(Enable(other));
  RunnerVibration::Vibrate(5);
  shieldPicked.Raise();
}

void EnableShield::DisableShield() { object().SetActive(false); }

void EnableShield::OnDeactivate() { grants.Cancel(); }

vorn::Routine EnableShield::Enable(vorn::Collider& other) {
  return grants.Grant(object(), other, [](vorn::Collider* taker) {
    if (!taker) return;
    // A taker without a PlayerShield on its own object gets no shield, though the contact has
    // already vibrated and raised shieldPicked.
    if (PlayerShield* shield = taker->object().GetComponent<PlayerShield>()) {
      shield->abilityPermitted = true;
      // on the shield itself, so the timer outlives this pick-up
      if (shield->object().activeInHierarchy()) shield->StartRoutine(shield->DisableAfterTime(kShieldSeconds));
    }
  });
}

}  // namespace VornRunner

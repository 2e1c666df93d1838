/*
 * Turns a contact into a delayed grant. OnTriggerEntry filters the collider through PickupGrant,
 * starts Enable and then raises enablerPicked, so listeners hear of the contact before the grant
 * is due. Enable hands PickupGrant a callback that shows the burst and sets up the taker's trail,
 * and OnDeactivate cancels what is still waiting.
 */
#include "crowd/EnableCloning.h"

#include "crowd/EnableShield.h"
#include "crowd/EnablerParticlePool.h"
#include "crowd/GuidFieldTraits.h"
#include "crowd/LineController.h"
#include "crowd/PickupGrant.h"
#include "effects/RunnerVibration.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Reflect.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(EnableCloning, "")
void EnableCloning::Reflect(vorn::TypeBuilder<EnableCloning>& type) {
  type.Field("enemy", &EnableCloning::enemy)
      .Field("enableShield", &EnableCloning::enableShield)
      .Field("enablerId", &EnableCloning::enablerId)
      .Field("trailRenderer", &EnableCloning::trailRenderer)
      .Field("numberOfClones", &EnableCloning::numberOfClones)
      .Field("effectColor", &EnableCloning::effectColor)
      .Field("enablerPicked", &EnableCloning::enablerPicked);
  type.Method("DisableCloning", &EnableCloning::DisableCloning);
}

void EnableCloning::OnTriggerEntry(vorn::Collider& other) {
  if (!PickupGrant::Takes(other)) return;
  StartRoutine(Enable(other));
  if (!enemy) RunnerVibration::Vibrate(5);
  enablerPicked.Raise();
}

void EnableCloning::DisableCloning() { object().SetActive(false); }

void EnableCloning::OnDeactivate() { grants.Cancel(); }

vorn::Routine EnableCloning::Enable(vorn::Collider& other) {
  return grants.Grant(object(), other, [this](vorn::Collider* taker) {
    // An empty or missing effect pool only costs the burst.
    if (EnablerParticlePool* pool = EnablerParticlePool::EnablerParticleInstance)
      pool->Burst(object().position(), effectColor);
    // With a null taker the burst above has still been shown; only the trail is skipped.
    if (!taker) return;
    if (LineController* line = taker->object().GetComponentInChildren<LineController>()) {
      // Both values are stored before EnableTrail runs. The cast keeps the fraction: 6 clones give
      // a board size of 0.6, where integer division would give 0.
      line->numberOfClones = numberOfClones;
      line->boardStartSize = static_cast<float>(numberOfClones) / 10;
      line->EnableTrail();
    }
  });
}

}  // namespace VornRunner

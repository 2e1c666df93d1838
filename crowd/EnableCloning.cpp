#include "crowd/EnableCloning.h"

#include "crowd/EnableShield.h"
#include "crowd/EnablerParticlePool.h"
#include "crowd/GuidFieldTraits.h"
#include "crowd/LineController.h"
#include "effects/RunnerVibration.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Reflect.h"

namespace VornRunner {

namespace {
constexpr int kRunnerLayer = 8;
}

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
  if (other.object().layer() != kRunnerLayer) return;
  // taken out of play earlier in this physics step (by its partner or another taker's grant)
  if (!object().activeInHierarchy()) return;
  ++pendingGrants;
  StartRoutine(Enable(other));
  if (!enemy) RunnerVibration::Vibrate(5);
  enablerPicked.Raise();
}

void EnableCloning::DisableCloning() { object().SetActive(false); }

// Out of play (by its partner, the spawner or a grant), the waiting grants are gone.
void EnableCloning::OnDeactivate() { pendingGrants = 0; }

vorn::Routine EnableCloning::Enable(vorn::Collider& other) {
  const vorn::Ref<vorn::Collider> taker = &other;
  co_await vorn::WaitSeconds{0.1f};
  // An empty or missing effect pool only costs the burst.
  EnablerParticlePool* pool = EnablerParticlePool::EnablerParticleInstance;
  if (vorn::SceneObject* burst = pool ? pool->GetPooledObject() : nullptr) {
    burst->SetPosition(object().position());
    if (auto* ps = burst->GetComponentInChildren<vorn::ParticleSystem>(true)) ps->startColor = effectColor;
    burst->SetActive(true);
  }
  if (vorn::Collider* c = taker.Get()) {
    if (LineController* line = c->object().GetComponentInChildren<LineController>()) {
      line->numberOfClones = numberOfClones;
      line->boardStartSize = static_cast<float>(numberOfClones) / 10;
      line->EnableTrail();
    }
  }
  if (--pendingGrants <= 0) object().SetActive(false);
}

}  // namespace VornRunner

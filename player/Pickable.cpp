/*
 * Splits a pick into hiding now and destroying later: onPick disables the meshes at once, and a
 * routine keeps the object until the delay has passed.
 */
#include "player/Pickable.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(Pickable, "")

void Pickable::Reflect(vorn::TypeBuilder<Pickable>& type) {
  type.Field("pickFeedback", &Pickable::pickFeedback)
      .Field("isSpeedBoost", &Pickable::isSpeedBoost)
      .Field("prep", &Pickable::prep)
      .Field("speedBoost", &Pickable::speedBoost)
      .Field("destroyAfterStart", &Pickable::destroyAfterStart);
  type.Method("onPick", &Pickable::onPick);
}

void Pickable::OnFirstTick() {
  // Runs independently of a pick's timer: an item picked at second 10 goes at second 12, not 15.
  if (destroyAfterStart) StartRoutine(StartDestroyOnStart());
}

void Pickable::onPick() {
  if (vorn::MeshRenderer* own = object().GetComponent<vorn::MeshRenderer>()) own->SetEnabled(false);
  renderers_.clear();
  object().GetComponentsInChildren(renderers_);
  for (vorn::MeshRenderer* renderer : renderers_) renderer->SetEnabled(false);
  // Drops the pointers so that none outlives its renderer; the vector keeps its capacity.
  renderers_.clear();
  if (vorn::ParticleSystem* effect = pickFeedback.Get()) effect->Play(true);
  StartRoutine(StartDestroy());
}

vorn::Routine Pickable::StartDestroy() {
  co_await vorn::WaitSeconds{kPickedLifetime};
  object().world().Destroy(object());
}

vorn::Routine Pickable::StartDestroyOnStart() {
  co_await vorn::WaitSeconds{kLifetimeAfterStart};
  object().world().Destroy(object());
}

}  // namespace VornRunner

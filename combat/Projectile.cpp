/*
 * Flies forward each frame until its trigger meets an object on the obstacle layer. That contact
 * deals the damage, starts the removal routine and sets startDestroy, which halts the flight while
 * the routine waits.
 */
#include "combat/Projectile.h"

#include "effects/VornFeedback.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "rules/DamageInterface.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(Projectile, "")
void Projectile::Reflect(vorn::TypeBuilder<Projectile>& type) {
  type.Field("autoMoveSpeed", &Projectile::autoMoveSpeed)
      .Field("movement", &Projectile::movement)
      .Field("damage", &Projectile::damage)
      .Field("obstacleLayer", &Projectile::obstacleLayer)
      .Field("startDestroy", &Projectile::startDestroy);
  type.Method("Move", &Projectile::Move);
}

void Projectile::OnFrame() { Move(); }

void Projectile::Move() {
  // Keeps the impact effect where the hit happened during the wait before removal.
  if (startDestroy) return;
  movement = autoMoveSpeed * vorn::Time::DeltaTime();
  object().Translate({0, 0, movement}, vorn::Space::Self);
}

void Projectile::OnTriggerEntry(vorn::Collider& other) {
  vorn::SceneObject& hit = other.object();
  if (hit.layer() != obstacleLayer) return;
  // An object on the layer that takes no damage still ends the projectile.
  if (DamageInterface* target = DamageInterface::FindOn(hit)) target->ReceiveDamage(static_cast<float>(damage));
  StartRoutine(DestroyProjectile());
  startDestroy = true;
}

vorn::Routine Projectile::DestroyProjectile() {
  // Hidden rather than destroyed, because the feedback sits on this object or below it and would
  // be removed too. Switching the collider off prevents further hits meanwhile.
  if (auto* renderer = object().GetComponent<vorn::MeshRenderer>()) renderer->SetEnabled(false);
  if (auto* collider = object().GetComponent<vorn::Collider>()) collider->SetEnabled(false);
  if (auto* feedback = object().GetComponentInChildren<VornFeedback>()) feedback->Play();
  co_await vorn::WaitRealSeconds{2};
  object().world().Destroy(object());
}

}  // namespace VornRunner

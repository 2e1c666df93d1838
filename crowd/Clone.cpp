/*
 * Carries a pooled runner from hand-out to loss. OnActivate and OnFirstTick each play the start
 * feedback and start StartRunning, which brings up the controller and body after its delay. A
 * contact that counts ends in DisableEnemy or DisableClone; both go through LeavePlay, which shows
 * the burst, switches controller and body off and deactivates the object, ready for its next
 * activation.
 */
#include "crowd/Clone.h"

#include "crowd/EnemyParticlePool.h"
#include "crowd/ParticlePool.h"
#include "effects/RunnerVibration.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "rules/DamageInterface.h"
#include "rules/GameLayers.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(Clone, "")
void Clone::Reflect(vorn::TypeBuilder<Clone>& type) {
  type.Field("vibrateCoolDown", &Clone::vibrateCoolDown)
      .Field("damage", &Clone::damage)
      .Field("enemy", &Clone::enemy)
      .Field("startFeedback", &Clone::startFeedback)
      .Field("destroyFeedback", &Clone::destroyFeedback)
      .Field("character", &Clone::character)
      .Field("playerController", &Clone::playerController)
      .Field("lastVibrate", &Clone::lastVibrate);
  type.Method("DisableClone", &Clone::DisableClone)
      .Method("DisableEnemy", &Clone::DisableEnemy)
      .Method("VibrateOnDisable", &Clone::VibrateOnDisable);
}

void Clone::OnActivate() {
  ++sent_;
  if (VornFeedback* fb = startFeedback.Get()) fb->Play();
  StartRoutine(StartRunning());
}

void Clone::OnFirstTick() {
  lastVibrate = vorn::Time::TimeSinceStart();
  playerController = object().GetComponent<PlayerController>();
  if (VornFeedback* fb = startFeedback.Get()) fb->Play();
  StartRoutine(StartRunning());
}

vorn::Routine Clone::StartRunning() {
  // The references are read after the wait, so a routine started by OnActivate before OnFirstTick
  // has set playerController can still find it.
  co_await vorn::WaitSeconds{0.3f};
  if (PlayerController* pc = playerController.Get()) pc->SetEnabled(true);
  if (vorn::SkinnedMeshRenderer* body = character.Get()) body->SetEnabled(true);
}

void Clone::OnTriggerEntry(vorn::Collider& other) {
  vorn::SceneObject& o = other.object();
  const int layer = o.layer();
  const int opponents = enemy ? GameLayers::kAllyClone : GameLayers::kEnemyClone;
  // Contacts with the clone's own side, or with a layer that is neither opponent nor damageable,
  // leave it running.
  if (layer != opponents && layer != GameLayers::kDamageable) return;
  if (layer == GameLayers::kDamageable) {
    if (DamageInterface* target = DamageInterface::FindOn(o)) target->ReceiveDamage(damage);
  } else {
    ++traded_;
  }
  if (enemy)
    DisableEnemy();
  else
    DisableClone();
}

template <class Pool>
void Clone::LeavePlay(Pool* pool) {
  // An empty or missing effect pool only costs the burst; the clone still leaves play.
  if (pool) pool->Burst(object().position());
  // Controller and body stay off until a later StartRunning, so a reused clone begins hidden and
  // without its controller running.
  if (PlayerController* pc = playerController.Get()) pc->SetEnabled(false);
  if (vorn::SkinnedMeshRenderer* body = character.Get()) body->SetEnabled(false);
  object().SetActive(false);
}

void Clone::DisableClone() {
  LeavePlay(ParticlePool::ParticleInstance);
  VibrateOnDisable();
}

void Clone::DisableEnemy() { LeavePlay(EnemyParticlePool::EnemyParticleInstance); }

void Clone::VibrateOnDisable() {
  const float now = vorn::Time::TimeSinceStart();
  // lastVibrate belongs to this copy, so clones do not share a cool-down. With 0.5 s, after a
  // vibration at 10.0 a loss at 10.3 gives none and one at 10.5 vibrates.
  if (now >= lastVibrate + vibrateCoolDown) {
    RunnerVibration::Vibrate(2);
    lastVibrate = now;
  }
}

}  // namespace VornRunner

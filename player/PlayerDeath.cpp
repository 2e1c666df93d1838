/*
 * Answers an obstacle trigger in one of two ways, chosen by whether the first tick found a
 * PlayerController. With one, KillPlayer starts a chain of routines: RestarFromLastCheckPoint
 * waits, moves the character and starts StartRunning, which waits again and unfreezes the
 * controller. Without one, DestroyFollower hides the object and destroys it after a delay. Along
 * the player's chain the animator flags go from GetUpRun to Death, then GetUp, then back to
 * GetUpRun.
 */
#include "player/PlayerDeath.h"

#include "effects/RunnerVibration.h"
#include "effects/VornFeedback.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "level/LevelManager.h"
#include "player/PlayerController.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(PlayerDeath, "")

void PlayerDeath::Reflect(vorn::TypeBuilder<PlayerDeath>& type) {
  type.Field("vornFeedback", &PlayerDeath::vornFeedback)
      .Field("obstacleLayer", &PlayerDeath::obstacleLayer)
      .Field("deathForce", &PlayerDeath::deathForce)
      .Field("anim", &PlayerDeath::anim)
      .Field("SpeedDecrease", &PlayerDeath::SpeedDecrease)
      .Field("_controller", &PlayerDeath::_controller)
      .Field("_destroy", &PlayerDeath::_destroy)
      .Field("_levelStartPosition", &PlayerDeath::_levelStartPosition);
  type.Method("KillFollower", &PlayerDeath::KillFollower);
}

void PlayerDeath::OnFirstTick() {
  _controller = object().GetComponent<PlayerController>();
  _levelStartPosition = object().position();
}

void PlayerDeath::OnTriggerEntry(vorn::Collider& other) {
  if (other.object().layer() != obstacleLayer) return;
  if (_controller) {
    KillPlayer();
  } else {
    StartRoutine(DestroyFollower());
  }
}

void PlayerDeath::KillPlayer() {
  if (VornFeedback* feedback = vornFeedback.Get()) feedback->Play();
  if (PlayerController* controller = _controller.Get()) controller->FreezeController();
  SetFlags("GetUpRun", "Death");
  StartRoutine(RestarFromLastCheckPoint());
}

void PlayerDeath::KillFollower() { StartRoutine(DestroyFollower()); }

vorn::Routine PlayerDeath::RestarFromLastCheckPoint() {
  co_await vorn::WaitSeconds{kDownTime};
  // The controller sits on this same object: the character is this object.
  object().SetPosition(RestartPosition());
  // Follows the move, so the character gets up at the restart point and not where it fell.
  SetFlags("Death", "GetUp");
  // The controller stays frozen through this step as well: 2 seconds down and 1 getting up make
  // about 3 from hit to run.
  StartRoutine(StartRunning());
}

vorn::Routine PlayerDeath::StartRunning() {
  co_await vorn::WaitSeconds{kGetUpTime};
  SetFlags("GetUp", "GetUpRun");
  if (PlayerController* controller = _controller.Get()) controller->UnFreezeController();
}

vorn::Routine PlayerDeath::DestroyFollower() {
  // Triggers and KillFollower can each start this routine; _destroy is set before the first wait,
  // so later starts end here.
  if (_destroy) co_return;
  skinned_.clear();
  object().GetComponentsInChildren(skinned_);
  for (vorn::SkinnedMeshRenderer* renderer : skinned_) renderer->SetEnabled(false);
  skinned_.clear();
  RunnerVibration::Vibrate(kFollowerVibrationMs);
  if (const VornFeedback* templ = vornFeedback.Get()) templ->SpawnCopy(object().position()).Play();
  _destroy = true;
  co_await vorn::WaitSeconds{kFollowerRemovalTime};
  object().world().Destroy(object());
}

vorn::Vec3 PlayerDeath::RestartPosition() const {
  // Looked up by tag at each restart instead of being kept; a missing object, component or
  // checkpoint leads to the start position.
  const vorn::SceneObject* holder = object().world().FindWithTag(LevelManager::kTag);
  const LevelManager* manager = holder ? holder->GetComponent<LevelManager>() : nullptr;
  if (manager && manager->HasCheckPoint()) return manager->GetLastCheckPoint();
  return _levelStartPosition;
}

// Sets flag `off` to false, then `on` to true, on each animator in order.
void PlayerDeath::SetFlags(const char* off, const char* on) {
  for (const vorn::Ref<vorn::Animator>& ref : anim) {
    vorn::Animator* animator = ref.Get();
    if (!animator) continue;
    animator->SetBool(off, false);
    animator->SetBool(on, true);
  }
}

}  // namespace VornRunner

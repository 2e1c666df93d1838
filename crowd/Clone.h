#pragma once
#include "effects/VornFeedback.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneComponent.h"
#include "player/PlayerController.h"
#include "rules/EnemyUnit.h"

namespace vorn {
class Collider;
class SceneObject;
}  // namespace vorn

namespace VornRunner {

/// One runner of a crowd, ally or enemy, handed out by a pool. It plays its start feedback and
/// runs on its own controller 0.3 s after each hand-out; an ally and an enemy that touch are
/// both lost, and a clone that reaches a fortress damages it and is lost. A lost clone leaves a
/// burst effect from its side's effect pool and goes back to its pool. Clones trade one for one
/// because the physics delivers both calls of a touching pair and skips the later pairs of a
/// clone already lost in the same step.
class Clone : public vorn::SceneComponent, public EnemyUnit {
  VORN_COMPONENT(Clone);

 public:
  /// Seconds after the first tick, or after the last vibration, before a loss vibrates again.
  float vibrateCoolDown = 0.5f;
  /// Dealt to a fortress on contact.
  float damage = 10;
  /// The side: false ally, true enemy.
  bool enemy = false;
  /// Played each time the clone enters play.
  vorn::Ref<VornFeedback> startFeedback;
  /// Carried for scene data; nothing plays it.
  vorn::Ref<VornFeedback> destroyFeedback;
  /// The visible body, hidden while the clone is not running.
  vorn::Ref<vorn::SkinnedMeshRenderer> character;
  /// The runner controller on the clone's own object, found at the first tick.
  vorn::Ref<PlayerController> playerController;

  void OnActivate() override;
  void OnFirstTick() override;
  void OnTriggerEntry(vorn::Collider& other) override;

  /// The start routine: 0.3 s later, the controller runs and the body shows.
  vorn::Routine StartRunning();
  /// Takes an ally clone out of play with its burst effect and the loss vibration.
  void DisableClone();
  /// Takes an enemy clone out of play with its burst effect.
  void DisableEnemy() override;
  /// Vibrates for 2 ms unless the cool-down since the last vibration is still running.
  void VibrateOnDisable();

  float lastVibration() const { return lastVibrate; }
  /// Times this copy has come into play (a pooled copy is sent again and again).
  int timesSent() const { return sent_; }
  /// Times this copy was lost meeting a clone of the other side.
  int timesTraded() const { return traded_; }

 private:
  /// Deactivates the clone after showing `pool`'s burst where it stood.
  template <class Pool>
  void LeavePlay(Pool* pool);

  float lastVibrate = 0;
  int sent_ = 0;
  int traded_ = 0;
};

}  // namespace VornRunner

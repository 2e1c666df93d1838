// Makes obstacles deadly. On the player character (an object that also
// carries a PlayerController) an obstacle knocks it down: it plays its death
// feedback, freezes, lies down for two seconds, is put back at the last
// checkpoint, gets up and runs on a second later. On a follower of the crowd
// (no PlayerController) an obstacle removes it: it vanishes with a short
// vibration and a feedback copy at its place, and is destroyed three seconds
// later.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneComponent.h"

namespace VornRunner {

class PlayerController;
class VornFeedback;

class PlayerDeath : public vorn::SceneComponent {
  VORN_COMPONENT(PlayerDeath);

 public:
  // Seconds of scaled time the character lies down, and then takes to get up.
  static constexpr float kDownTime = 2;
  static constexpr float kGetUpTime = 1;
  // Seconds a lost follower stays in play, unseen, before it is destroyed.
  static constexpr float kFollowerRemovalTime = 3;
  static constexpr int64_t kFollowerVibrationMs = 10;

  // On the player: the bundle played at death. On a follower: the template
  // of which a copy is spawned and played where the follower is lost.
  vorn::Ref<VornFeedback> vornFeedback;
  // The layer number of obstacles.
  int32_t obstacleLayer = 0;
  // Tunable for scene data; no operation reads it.
  vorn::Vec3 deathForce{0, 0, 4};
  // The animators whose "Death", "GetUp" and "GetUpRun" flags the sequence sets.
  std::vector<vorn::Ref<vorn::Animator>> anim;
  // Tunable for scene data; no operation reads it.
  float SpeedDecrease = 0.5f;

  void OnFirstTick() override;
  void OnTriggerEntry(vorn::Collider& other) override;

  // The player character's death and restart sequence.
  void KillPlayer();
  // Starts the removal of a follower.
  void KillFollower();

  // The timed steps; each returns a routine for this component to start.
  vorn::Routine RestarFromLastCheckPoint();
  vorn::Routine StartRunning();
  vorn::Routine DestroyFollower();

 private:
  // Where the character is put back: the level manager's last checkpoint,
  // or where the character stood at the start of the level while there is none.
  vorn::Vec3 RestartPosition() const;
  void SetFlags(const char* off, const char* on);

  // The controller on the same object; empty on a follower.
  vorn::Ref<PlayerController> _controller;
  // Set once a follower's removal has begun.
  bool _destroy = false;
  // The character's position at the start of the level.
  vorn::Vec3 _levelStartPosition;
  std::vector<vorn::SkinnedMeshRenderer*> skinned_;  // reused by each removal
};

}  // namespace VornRunner

/*
 * Passes each touch's movement in the frame on to the movement components of the same object.
 * `OnFirstTick` finds them and freezes the player, and the first movement beyond `minMove`
 * releases it through `StartRun`. `speed` links the frames: a drag sets it, a rest applies it
 * again, a lift clears it.
 */
#include "controls/SwipeControl.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/scene/Reflect.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(SwipeControl, "")
void SwipeControl::Reflect(vorn::TypeBuilder<SwipeControl>& type) {
  type.Field("horizontalMovement", &SwipeControl::horizontalMovement)
      .Field("autoMovement", &SwipeControl::autoMovement)
      .Field("player", &SwipeControl::player)
      .Field("gameStarted", &SwipeControl::gameStarted)
      .Field("minMove", &SwipeControl::minMove)
      .Field("lineController", &SwipeControl::lineController)
      .Field("speed", &SwipeControl::speed);
}

void SwipeControl::OnFirstTick() {
  // These lookups replace whatever scene data put into the three fields.
  player = object().GetComponent<PlayerController>();
  horizontalMovement = object().GetComponent<PlayerHorizontalMovement>();
  autoMovement = object().GetComponent<PlayerAutoMovement>();
  if (PlayerController* p = player.Get()) p->FreezeController();
}

void SwipeControl::StartRun() {
  // `OnFrame` calls this for every counted drag; the guard lets only the first one unfreeze the
  // player.
  if (gameStarted) return;
  if (PlayerController* p = player.Get()) p->UnFreezeController();
  gameStarted = true;
}

void SwipeControl::OnFrame() {
  PlayerAutoMovement* run = autoMovement.Get();
  PlayerHorizontalMovement* steer = horizontalMovement.Get();
  for (const vorn::Touch& touch : vorn::Input::Touches()) {
    const vorn::Vec2 d = touch.deltaPosition;

    if (std::fabs(d.x) > minMove) {
      StartRun();
      // The test reads the speed stored so far: 3 pixels sideways give 30, but once the stored
      // speed has reached the maximum, further drags leave it alone until a lift.
      if (run && speed < run->maxAutoMoveSpeed) {
        speed = std::fabs(d.x) * 10;
        run->autoMoveSpeed = speed;
      }
      if (steer) steer->ChangePositionX(d.x);
    }

    // Not an alternative to the block above: a diagonal drag runs both in one frame, and each axis
    // is steered separately.
    if (std::fabs(d.y) > minMove) {
      StartRun();
      // The run speed follows the sideways component here too.
      if (run && speed < run->maxAutoMoveSpeed) {
        speed = std::fabs(d.x) * 10;
        run->autoMoveSpeed = speed;
      }
      if (steer) steer->ChangePositionY(d.y);
    }

    // Checked after the movement, so a last bit of drag in the lifting frame is applied before the
    // steering stops.
    if (touch.phase == vorn::TouchPhase::Ended) {
      if (LineController* line = lineController.Get(); line && line->lineLength > 1) line->SpawnClones();
      if (run) run->decreaseSpeed = true;
      // Back at 0, the speed can be set afresh by the next drag.
      speed = 0;
      if (steer) steer->StopHorizontalMovement();
    }

    if (touch.phase == vorn::TouchPhase::Stationary) {
      if (run) run->autoMoveSpeed = speed;
      if (steer) steer->StopHorizontalMovement();
    }
  }
}

}  // namespace VornRunner

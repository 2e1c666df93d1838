/*
 * Moves the character first and lowers its speed afterwards in each permitted frame, so a
 * reduction shows from the next step on. Both steps share autoMoveSpeed, and the run-down goes on
 * even while the way ahead is blocked.
 */
#include "player/PlayerAutoMovement.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(PlayerAutoMovement, "PlayerAbility")
void PlayerAutoMovement::Reflect(vorn::TypeBuilder<PlayerAutoMovement>& type) {
  type.Field("decreaseFactor", &PlayerAutoMovement::decreaseFactor)
      .Field("increaseFactor", &PlayerAutoMovement::increaseFactor)
      .Field("maxAutoMoveSpeed", &PlayerAutoMovement::maxAutoMoveSpeed)
      .Field("autoMoveSpeed", &PlayerAutoMovement::autoMoveSpeed)
      .Field("isCollidingForward", &PlayerAutoMovement::isCollidingForward)
      .Field("movement", &PlayerAutoMovement::movement)
      .Field("decreaseSpeed", &PlayerAutoMovement::decreaseSpeed);
  type.Method("AutoMove", &PlayerAutoMovement::AutoMove).Method("DecreaseSpeed", &PlayerAutoMovement::DecreaseSpeed);
}

void PlayerAutoMovement::ProcessAbility() {
  if (!abilityPermitted) return;
  AutoMove();
  DecreaseSpeed();
}

void PlayerAutoMovement::AutoMove() {
  if (isCollidingForward) return;
  // The cap is written back to the field: a speed of 12 becomes 10 for later frames too.
  if (autoMoveSpeed > maxAutoMoveSpeed) autoMoveSpeed = maxAutoMoveSpeed;
  movement = autoMoveSpeed * vorn::Time::DeltaTime();
  object().Translate({0, 0, movement}, vorn::Space::Self);
}

void PlayerAutoMovement::DecreaseSpeed() {
  if (!decreaseSpeed) return;
  autoMoveSpeed = autoMoveSpeed - decreaseFactor;
  // The float result widened to double: 0.2f - 0.1f is just above 0.1 and takes another frame.
  if (static_cast<double>(autoMoveSpeed) <= 0.1) {
    // Ends exactly at zero, and clearing the flag stops further subtraction, which would make the
    // speed negative and run the character backward.
    autoMoveSpeed = 0;
    decreaseSpeed = false;
  }
}

}  // namespace VornRunner

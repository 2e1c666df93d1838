/*
 * Turns finger movement into steering in two stages: ChangePositionX and ChangePositionY store
 * scaled values, and ProcessAbility applies them each frame as a slide or a turn. The values
 * persist, so the character goes on steering by the last drag until StopHorizontalMovement clears
 * the moving flag. Only ChangePositionX sets that flag, so ChangePositionY alone starts nothing.
 */
#include "player/PlayerHorizontalMovement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Quat.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace VornRunner {

namespace {
// +1 for zero and above, -1 below.
float SignOf(float v) { return v >= 0 ? 1.0f : -1.0f; }
}  // namespace

VORN_REGISTER_COMPONENT(PlayerHorizontalMovement, "PlayerAbility")
void PlayerHorizontalMovement::Reflect(vorn::TypeBuilder<PlayerHorizontalMovement>& type) {
  type.Field("rotate", &PlayerHorizontalMovement::rotate)
      .Field("rotationSpeed", &PlayerHorizontalMovement::rotationSpeed)
      .Field("_rotationSpeed", &PlayerHorizontalMovement::_rotationSpeed)
      .Field("changeDirX", &PlayerHorizontalMovement::changeDirX)
      .Field("changeDirY", &PlayerHorizontalMovement::changeDirY)
      .Field("isHorizontalMoving", &PlayerHorizontalMovement::isHorizontalMoving)
      .Field("maxHorizontalSpeed", &PlayerHorizontalMovement::maxHorizontalSpeed)
      .Field("isCollidingLeft", &PlayerHorizontalMovement::isCollidingLeft)
      .Field("isCollidingRight", &PlayerHorizontalMovement::isCollidingRight)
      .Field("positionChangeModifier", &PlayerHorizontalMovement::positionChangeModifier);
  type.Method("ChangePositionX", &PlayerHorizontalMovement::ChangePositionX)
      .Method("ChangePositionY", &PlayerHorizontalMovement::ChangePositionY)
      .Method("StopHorizontalMovement", &PlayerHorizontalMovement::StopHorizontalMovement);
}

// Keeps the configured speed, which each completed turn step restores; a later change to
// rotationSpeed itself lasts for one such step.
void PlayerHorizontalMovement::OnFirstTick() { _rotationSpeed = rotationSpeed; }

void PlayerHorizontalMovement::ChangePositionX(float x) {
  isHorizontalMoving = true;
  if (isCollidingLeft) x = std::max(x, 0.0f);
  if (isCollidingRight) x = std::min(x, 0.0f);
  // Limits before scaling: with the defaults, -9 pixels become -4 and are stored as -0.4.
  if (std::fabs(x) > maxHorizontalSpeed) x = SignOf(x) * maxHorizontalSpeed;
  changeDirX = x == 0 ? 0.0f : x * positionChangeModifier;
}

// Has no limit, unlike the sideways value: by default 50 pixels are stored as 5.
void PlayerHorizontalMovement::ChangePositionY(float y) { changeDirY = y == 0 ? 0.0f : y * positionChangeModifier; }

void PlayerHorizontalMovement::StopHorizontalMovement() { isHorizontalMoving = false; }

void PlayerHorizontalMovement::ProcessAbility() {
  if (abilityPermitted) HorizontalMove();
}

bool PlayerHorizontalMovement::Refused() const {
  // Tested at every step because a wall flag may be set after the steering value was stored.
  return !isHorizontalMoving || (isCollidingLeft && changeDirX < 0) || (isCollidingRight && changeDirX > 0);
}

void PlayerHorizontalMovement::HorizontalMove() {
  if (Refused()) return;
  if (rotate) {
    RotationalMove();
    return;
  }
  object().Translate({changeDirX * vorn::Time::DeltaTime(), 0, 0}, vorn::Space::Self);
}

void PlayerHorizontalMovement::RotationalMove() {
  if (Refused()) return;

  // Snap the drag direction to an axis or to the diagonal; the snapped values persist.
  const float ax = std::fabs(changeDirX);
  const float ay = std::fabs(changeDirY);
  // One axis wins when it is over 1.2 times the other: 0.4 sideways against 0.3 vertical exceeds
  // 0.36, so the vertical part is dropped. Values such as 4 and 3.5 meet none of the three
  // conditions and stay as they are.
  if (ax > ay * 1.2f) {
    changeDirY = 0;
  } else if (ay > ax * 1.2f) {
    changeDirX = 0;
  } else if (static_cast<double>(std::fabs(ay - ax)) < 0.1) {
    changeDirY = SignOf(changeDirY) * changeDirX;
    vorn::Log::Info("ok");
  }

  // A strong drag turns at full speed for this frame only.
  if (static_cast<double>(std::fabs(changeDirX)) >= 3.7) rotationSpeed = 800;
  if (static_cast<double>(std::fabs(changeDirY)) >= 3.7) rotationSpeed = 800;

  const vorn::Quat target = vorn::Quat::LookRotation({changeDirX, 0, changeDirY}, vorn::Vec3::Up());
  vorn::SceneObject& self = object();
  // Caps the turn per frame: at 0.02 seconds, 100 degrees per second allow 2 degrees and 800 allow
  // 16.
  self.SetRotation(vorn::Quat::RotateTowards(self.rotation(), target, rotationSpeed * vorn::Time::DeltaTime()));
  rotationSpeed = _rotationSpeed;
}

}  // namespace VornRunner

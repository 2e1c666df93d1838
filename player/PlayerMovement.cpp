/*
 * Turns and walks the character on drag events, not in a frame step of its own. OnCreate
 * subscribes ThirdPersonMovement to the touch source and DisableMovement to the wall sensing. The
 * two handlers share canMove: the wall report writes it and the drag handler reads it after
 * turning, before walking.
 */
#include "player/PlayerMovement.h"

#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "player/PlayerLevelBounds.h"
#include "touch/MobileControls.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(PlayerMovement, "PlayerAbility")
void PlayerMovement::Reflect(vorn::TypeBuilder<PlayerMovement>& type) {
  type.Field("playerlevelBounds", &PlayerMovement::playerlevelBounds)
      .Field("controller", &PlayerMovement::controller)
      .Field("mobileControls", &PlayerMovement::mobileControls)
      .Field("turnSmoothtime", &PlayerMovement::turnSmoothtime)
      .Field("minMovement", &PlayerMovement::minMovement)
      .Field("turnSmoothVelocity", &PlayerMovement::turnSmoothVelocity)
      .Field("speed", &PlayerMovement::speed)
      .Field("canMove", &PlayerMovement::canMove)
      .Field("_moveDir", &PlayerMovement::_moveDir);
  type.Method("ThirdPersonMovement", &PlayerMovement::ThirdPersonMovement)
      .Method("DisableMovement", &PlayerMovement::DisableMovement);
}

void PlayerMovement::OnCreate() {
  if (mobileControls)
    mobileControls->ControllerValue.AddListener([this](vorn::Vec2 v) { ThirdPersonMovement(v); }, this);
  playerlevelBounds = object().GetComponent<PlayerLevelBounds>();
  if (playerlevelBounds)
    playerlevelBounds->forwardBoundColliding.AddListener([this](bool colliding) { DisableMovement(colliding); }, this);
}

// Stores the report as it comes, so true means blocked; with the default of true, walking waits
// for a first report of false.
void PlayerMovement::DisableMovement(bool colliding) { canMove = colliding; }

void PlayerMovement::ThirdPersonMovement(vorn::Vec2 movement) {
  // A drag is dropped only when both components are small: with 0.1, (0.05, 0.2) still counts.
  if (std::fabs(movement.x) < minMovement && std::fabs(movement.y) < minMovement) return;
  const float dt = vorn::Time::DeltaTime();
  const vorn::Vec3 d = vorn::Vec3{movement.x, 0, movement.y}.Normalized();
  // With x first, the angle runs from +z toward +x: a drag up (0, 1) gives 0 degrees, a drag right
  // (1, 0) gives 90.
  const float target = std::atan2(d.x, d.z) * 57.29578f;
  const float yaw = vorn::SmoothDampAngle(object().eulerAngles().y, target, turnSmoothVelocity, turnSmoothtime, dt);
  object().SetRotation(vorn::Quat::Euler(0, yaw, 0));
  // Built from the target and not the smoothed yaw, so the walk follows the drag at once while the
  // body is still turning.
  _moveDir = vorn::Quat::Euler(0, target, 0) * vorn::Vec3::Forward();
  if (canMove) return;
  if (controller) controller->Move(_moveDir.Normalized() * speed * dt);
}

}  // namespace VornRunner

/*
 * Casts a short ray in each physics step for every enabled check and publishes the forward result
 * through forwardBoundColliding. The rays see only the layer mask that OnFirstTick resolves by
 * name, which overwrites a value from scene data.
 */
#include "player/PlayerLevelBounds.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Reflect.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(PlayerLevelBounds, "")
void PlayerLevelBounds::Reflect(vorn::TypeBuilder<PlayerLevelBounds>& type) {
  type.Field("checkForward", &PlayerLevelBounds::checkForward)
      .Field("checkLeft", &PlayerLevelBounds::checkLeft)
      .Field("checkRight", &PlayerLevelBounds::checkRight)
      .Field("killOnTopBounds", &PlayerLevelBounds::killOnTopBounds)
      .Field("levelManagerLayerMask", &PlayerLevelBounds::levelManagerLayerMask)
      .Field("forwardBoundColliding", &PlayerLevelBounds::forwardBoundColliding);
}

void PlayerLevelBounds::OnFirstTick() {
  levelManagerLayerMask = static_cast<int32_t>(vorn::Layers::MaskOf("LevelManager"));
}

bool PlayerLevelBounds::CastFrom(vorn::Vec3 direction) const {
  return vorn::Raycast(object().position(), direction, kReach, static_cast<uint32_t>(levelManagerLayerMask));
}

// The side rays are cast like the forward one; nothing takes their results.
void PlayerLevelBounds::OnPhysicsStep() {
  if (checkLeft) CastFrom(-object().right());
  if (checkRight) CastFrom(object().right());
  if (checkForward) {
    const bool hit = CastFrom(object().forward());
    // Raised with false as well as true, so a listener also learns that the way is free again.
    forwardBoundColliding.Raise(hit);
    // Follows the raise so that listeners get the result first; it depends on the flag alone, not
    // on a hit.
    if (killOnTopBounds) object().SetActive(false);
  }
}

}  // namespace VornRunner

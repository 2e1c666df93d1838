/*
 * Decides by the layer of the collider's object alone whether a touch takes a pick-up.
 */
#include "crowd/PickupGrant.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "rules/GameLayers.h"

namespace VornRunner {

bool PickupGrant::Takes(const vorn::Collider& other) { return other.object().layer() == GameLayers::kRunner; }

}  // namespace VornRunner

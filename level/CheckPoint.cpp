/*
 * Turns a trigger entry into a checkpoint registration: the entering object is filtered by layer,
 * the level manager is found by its tag, and this component is handed to it.
 */
#include "level/CheckPoint.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "level/LevelManager.h"
#include "rules/GameLayers.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(CheckPoint, "")

void CheckPoint::Reflect(vorn::TypeBuilder<CheckPoint>&) {}

void CheckPoint::OnTriggerEntry(vorn::Collider& other) { EnteredBy(other.object()); }

void CheckPoint::EnteredBy(const vorn::SceneObject& other) {
  if (other.layer() != GameLayers::kRunner) return;
  vorn::SceneObject* holder = object().world().FindWithTag(LevelManager::kTag);
  LevelManager* manager = holder ? holder->GetComponent<LevelManager>() : nullptr;
  if (!manager) return;
  // The latest entry wins, so going back through an earlier checkpoint selects that one again.
  manager->SetCheckPoint(this);
}

}  // namespace VornRunner

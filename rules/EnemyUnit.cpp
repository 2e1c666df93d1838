/*
 * Picks the first enemy unit among an object's components, testing each by dynamic_cast.
 */
#include "rules/EnemyUnit.h"

#include "engine/scene/SceneObject.h"

namespace VornRunner {

EnemyUnit* EnemyUnit::FindOn(const vorn::SceneObject& object) {
  for (const auto& c : object.components())
    if (auto* unit = dynamic_cast<EnemyUnit*>(c.get())) return unit;
  return nullptr;
}

}  // namespace VornRunner

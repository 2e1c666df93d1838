/*
 * Searches an object's components in list order with dynamic_cast, so the first damage taker wins.
 */
#include "rules/DamageInterface.h"

#include "engine/scene/SceneObject.h"

namespace VornRunner {

DamageInterface* DamageInterface::FindOn(const vorn::SceneObject& object) {
  for (const auto& c : object.components())
    if (auto* d = dynamic_cast<DamageInterface*>(c.get())) return d;
  return nullptr;
}

}  // namespace VornRunner

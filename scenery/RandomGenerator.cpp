/*
 * Spawns one randomly drawn template when the object first ticks, or nothing if the draw gives no
 * object.
 */
#include "scenery/RandomGenerator.h"

#include "engine/core/Random.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(RandomGenerator, "")

void RandomGenerator::Reflect(vorn::TypeBuilder<RandomGenerator>& type) {
  type.Field("possibleObjects", &RandomGenerator::possibleObjects);
}

void RandomGenerator::OnFirstTick() {
  if (possibleObjects.empty()) {
    return;
  }
  // The result indexes the vector unchecked, so it must stay below the size: three templates allow
  // 0 to 2.
  const int index = vorn::Random::Range(0, static_cast<int>(possibleObjects.size()));
  // An empty entry (a destroyed or unwired template) places nothing.
  const vorn::SceneObject* chosen = possibleObjects[static_cast<std::size_t>(index)].Get();
  // Empty entries still take part in the draw: one among four means nothing appears a quarter of
  // the time.
  if (chosen == nullptr) {
    return;
  }
  vorn::SceneObject& copy = object().world().Spawn(*chosen, object().position(), object().rotation(), nullptr);
  copy.SetActive(true);
}

}  // namespace VornRunner

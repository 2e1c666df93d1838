/*
 * Records the object's scale at the first tick, then subtracts a share of it on each
 * DecreaseObjectScale call.
 */
#include "effects/ScaleDecrease.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(ScaleDecrease, "")
void ScaleDecrease::Reflect(vorn::TypeBuilder<ScaleDecrease>& type) {
  type.Field("minScale", &ScaleDecrease::minScale)
      .Field("startingScale", &ScaleDecrease::startingScale)
      .Field("currentScale", &ScaleDecrease::currentScale);
  type.Method("DecreaseObjectScale", &ScaleDecrease::DecreaseObjectScale);
}

void ScaleDecrease::OnFirstTick() {
  startingScale = object().localScale();
  currentScale = startingScale;
}

void ScaleDecrease::DecreaseObjectScale(float decrease) {
  if (!(currentScale.x > minScale.x)) return;
  // Measured from the starting x, so equal hits shrink equally. From x = 10 with decrease 0.2 and
  // a floor of 3, x goes 8, 6, 4, 2 and then stays, as the floor is tested before the step.
  const float step = startingScale.x * decrease;
  currentScale = {currentScale.x - step, currentScale.y - step, currentScale.z - step};
  object().SetLocalScale(currentScale);
}

}  // namespace VornRunner

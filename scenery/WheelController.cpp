/*
 * Adds a small turn about the object's own axes in each frame while the switch is on.
 */
#include "scenery/WheelController.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(WheelController, "")

void WheelController::Reflect(vorn::TypeBuilder<WheelController>& type) {
  type.Field("rotateDirection", &WheelController::rotateDirection)
      .Field("rotateSpeed", &WheelController::rotateSpeed)
      .Field("isRotating", &WheelController::isRotating);
}

void WheelController::OnFrame() {
  if (isRotating) {
    // The direction is not normalised, so its length scales the speed: (0, 0, 2) at 45 turns 90
    // degrees a second.
    object().Rotate(rotateDirection * (rotateSpeed * vorn::Time::DeltaTime()), vorn::Space::Self);
  }
}

}  // namespace VornRunner

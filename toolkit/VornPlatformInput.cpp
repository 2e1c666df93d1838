/*
 * Asks the engine for an axis only when a world is current.
 */
#include "toolkit/VornPlatformInput.h"

#include "engine/core/Input.h"
#include "engine/scene/World.h"

float VornReadInputAxis(const std::string& axisName) {
  if (vorn::World::CurrentOrNull() == nullptr) {
    return 0.0F;
  }
  return vorn::Input::GetAxis(axisName);
}

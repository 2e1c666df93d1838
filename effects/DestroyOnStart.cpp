/*
 * Each activation starts a routine that waits and then switches the object off.
 */
#include "effects/DestroyOnStart.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(DestroyOnStart, "")
void DestroyOnStart::Reflect(vorn::TypeBuilder<DestroyOnStart>& type) {
  type.Field("waitBeforeDestroy", &DestroyOnStart::waitBeforeDestroy);
}

void DestroyOnStart::OnActivate() { StartRoutine(DestroyObject()); }

vorn::Routine DestroyOnStart::DestroyObject() {
  co_await vorn::WaitSeconds{static_cast<float>(waitBeforeDestroy)};
  // Deactivated rather than destroyed, so the object can be activated again and the wait starts
  // over.
  object().SetActive(false);
}

}  // namespace VornRunner

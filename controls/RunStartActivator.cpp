/*
 * Polls the swipe control and, in the first frame that finds the run started, switches two lists
 * of objects once.
 */
#include "controls/RunStartActivator.h"

#include "engine/scene/Reflect.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(RunStartActivator, "")
void RunStartActivator::Reflect(vorn::TypeBuilder<RunStartActivator>& type) {
  type.Field("swipe", &RunStartActivator::swipe)
      .Field("activate", &RunStartActivator::activate)
      .Field("deactivate", &RunStartActivator::deactivate);
}

void RunStartActivator::OnFrame() {
  if (fired_) return;
  const SwipeControl* control = swipe.Get();
  if (!control || !control->GameStarted()) return;
  fired_ = true;
  // Deactivation goes first, so an object in both lists ends up active.
  for (const auto& o : deactivate)
    if (vorn::SceneObject* target = o.Get()) target->SetActive(false);
  for (const auto& o : activate)
    if (vorn::SceneObject* target = o.Get()) target->SetActive(true);
}

}  // namespace VornRunner

/*
 * Waits for either fortress's destroy event and cuts the camera to the first one that falls. Each
 * listener looks its box up again when the event fires, then ShowFallen places and aims the camera
 * once.
 */
#include "combat/OutcomeView.h"

#include "engine/math/Quat.h"
#include "engine/scene/Reflect.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(OutcomeView, "")
void OutcomeView::Reflect(vorn::TypeBuilder<OutcomeView>& type) {
  type.Field("camera", &OutcomeView::camera)
      .Field("ally", &OutcomeView::ally)
      .Field("enemy", &OutcomeView::enemy)
      .Field("viewDistance", &OutcomeView::viewDistance)
      .Field("viewHeight", &OutcomeView::viewHeight)
      .Field("viewDrop", &OutcomeView::viewDrop);
}

void OutcomeView::OnCreate() {
  if (DestructableBox* box = ally.Get())
    box->destroyEvent.AddListener(
        [this] {
          if (const DestructableBox* b = ally.Get()) ShowFallen(*b, 1);
        },
        this);
  if (DestructableBox* box = enemy.Get())
    box->destroyEvent.AddListener(
        [this] {
          if (const DestructableBox* b = enemy.Get()) ShowFallen(*b, -1);
        },
        this);
}

void OutcomeView::ShowFallen(const DestructableBox& fortress, float toward) {
  vorn::SceneObject* cam = camera.Get();
  // cut_ is set only past this check, so a call without a camera does not use up the single cut.
  if (!cam || cut_) return;
  cut_ = true;
  const vorn::Vec3 at = fortress.object().position();
  // For a box at (0, 0, 100) and toward = -1, the defaults put the camera at (0, 18, 60), aimed at
  // (0, -11, 100).
  const vorn::Vec3 from{at.x, at.y + viewHeight, at.z + toward * viewDistance};
  cam->SetPosition(from);
  const vorn::Vec3 aim{at.x, at.y - viewDrop, at.z};
  cam->SetRotation(vorn::Quat::LookRotation(aim - from));
}

}  // namespace VornRunner

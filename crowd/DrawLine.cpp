/*
 * Moves the line object once per qualifying touch, so several fingers in one frame add up; the
 * sideways change, in either direction, only decides whether a touch counts, not how far it moves.
 */
#include "crowd/DrawLine.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/scene/Reflect.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(DrawLine, "")
void DrawLine::Reflect(vorn::TypeBuilder<DrawLine>& type) {
  type.Field("minMove", &DrawLine::minMove).Field("line", &DrawLine::line);
}

void DrawLine::OnFrame() {
  for (const vorn::Touch& touch : vorn::Input::Touches()) {
    if (std::fabs(touch.deltaPosition.x) <= minMove) continue;
    if (vorn::SceneObject* target = line.Get()) target->Translate({0, 0, touch.position.x}, vorn::Space::Self);
  }
}

}  // namespace VornRunner

/*
 * Scrolls a texture by setting its offset afresh from total game time each frame, so no rounding
 * error builds up, but changing scrollSpeed midway makes the texture jump.
 */
#include "scenery/MaterialMover.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(MaterialMover, "")

void MaterialMover::Reflect(vorn::TypeBuilder<MaterialMover>& type) {
  type.Field("scrollSpeed", &MaterialMover::scrollSpeed).Field("rend", &MaterialMover::rend);
}

// Replaces any renderer that scene data put in the field.
void MaterialMover::OnFirstTick() { rend = object().GetComponent<vorn::Renderer>(); }

void MaterialMover::OnFrame() {
  // An object without a renderer has nothing to scroll.
  if (vorn::Renderer* renderer = rend.Get()) {
    renderer->material().SetTextureOffset("_MainTex", {0, vorn::Time::TimeSinceStart() * scrollSpeed});
  }
}

}  // namespace VornRunner

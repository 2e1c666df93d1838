/*
 * Gives a renderer its private material on demand and a default box as its bounds.
 */
#include "engine/render/Renderer.h"

#include <cmath>

#include "engine/render/MeshFilter.h"
#include "engine/render/RenderFields.h"
#include "engine/scene/SceneObject.h"

namespace vorn {

Material& Renderer::material() {
  if (!ownMaterial_) {
    // The copy replaces sharedMaterial itself, so drawing and field access see it too; with no
    // material set, a default one is made.
    sharedMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
    ownMaterial_ = true;
  }
  return *sharedMaterial;
}

Bounds Renderer::bounds() const {
  // Half extents of 0.5 make a unit cube: a scale of (2, 1, 1) gives extents of (1, 0.5, 0.5).
  const Bounds local = {{}, {0.5f, 0.5f, 0.5f}};
  const Vec3 c = object().TransformPoint(local.center);
  return {c, Vec3::Scale(local.extents, object().lossyScale())};
}

VORN_REGISTER_COMPONENT(Renderer, "")
void Renderer::Reflect(TypeBuilder<Renderer>& type) { type.Field("material", &Renderer::sharedMaterial); }

}  // namespace vorn

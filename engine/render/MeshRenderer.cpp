/*
 * Works out world bounds for plain and skinned renderers by carrying a local box through the
 * object's transform.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshFilter.h"
#include "engine/render/RenderFields.h"
#include "engine/scene/SceneObject.h"

namespace vorn {

const Mesh* MeshRenderer::mesh() const {
  // Asking the filter makes its mesh if there is none yet, so even a bounds query can create one.
  if (auto* filter = object().GetComponent<MeshFilter>()) return &filter->mesh();
  return nullptr;
}

namespace {
// World bounds of a local box under the object's full transform.
Bounds WorldBounds(const SceneObject& o, const Bounds& local) {
  // Starting inside out lets the first corner replace both limits.
  Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  // The three low bits of i pick the corner's signs: 5 gives +x, -y, +z.
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner =
        local.center + Vec3{(i & 1) ? local.extents.x : -local.extents.x, (i & 2) ? local.extents.y : -local.extents.y,
                            (i & 4) ? local.extents.z : -local.extents.z};
    const Vec3 w = o.TransformPoint(corner);
    lo = Vec3::Min(lo, w);
    hi = Vec3::Max(hi, w);
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}
}  // namespace

Bounds MeshRenderer::bounds() const {
  // Serves only to look up the named shape's bounds when the object has no filter.
  Mesh builtin;
  builtin.builtin = shape;
  const Mesh* m = mesh();
  return WorldBounds(object(), m ? m->bounds() : builtin.bounds());
}

// The figure stands on its origin: a height of 1.8 spans y from 0 to 1.8.
Bounds SkinnedMeshRenderer::bounds() const {
  return WorldBounds(object(), {{0, height * 0.5f, 0}, {0.3f, height * 0.5f, 0.3f}});
}

VORN_REGISTER_COMPONENT(MeshRenderer, "Renderer")
void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& type) { type.Field("shape", &MeshRenderer::shape); }

VORN_REGISTER_COMPONENT(SkinnedMeshRenderer, "Renderer")
void SkinnedMeshRenderer::Reflect(TypeBuilder<SkinnedMeshRenderer>& type) {
  type.Field("figure", &SkinnedMeshRenderer::figure).Field("height", &SkinnedMeshRenderer::height);
}

}  // namespace vorn

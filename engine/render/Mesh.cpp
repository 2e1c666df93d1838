/*
 * Empties a mesh's geometry and works out its local bounds.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace vorn {

// The built-in name stays, so a named shape keeps its bounds after this.
void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  uv.clear();
  triangles.clear();
  ++version;
}

Bounds Mesh::bounds() const {
  // A built-in name wins over any vertices; with neither, the box has no size.
  if (!builtin.empty() || vertices.empty()) {
    if (builtin == "plane") return {{}, {5, 0, 5}};  // a 10 x 10 ground tile
    if (builtin == "capsule") return {{}, {0.5f, 1, 0.5f}};
    if (builtin.empty()) return {};
    return {{}, {0.5f, 0.5f, 0.5f}};
  }
  Vec3 lo = vertices[0], hi = vertices[0];
  for (const Vec3& v : vertices) {
    lo = Vec3::Min(lo, v);
    hi = Vec3::Max(hi, v);
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace vorn

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace vorn {

/// An axis-aligned box.
struct Bounds {
  Vec3 center;
  Vec3 extents;  ///< half the size
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
};

/// Geometry: one of the built-in shapes ("box", "sphere", "capsule", "plane", "cylinder", all
/// unit sized and centred) or a procedural mesh from vertex, normal, UV and triangle arrays.
class Mesh {
 public:
  std::string builtin;  ///< empty for a procedural mesh
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uv;
  std::vector<int32_t> triangles;
  /// Bumped on every change, so a renderer knows to upload again.
  uint64_t version = 0;

  void Clear();
  /// Local bounds: of the vertices, or of the built-in shape.
  Bounds bounds() const;
  void MarkChanged() { ++version; }
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace vorn

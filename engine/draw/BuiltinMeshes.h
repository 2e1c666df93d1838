#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace vorn {

/// The engine's built-in shapes, unit sized and centred on the origin.
enum class BuiltinShape : uint8_t { Box, Sphere, Capsule, Plane, Cylinder };
constexpr int kBuiltinShapeCount = 5;

/// Geometry ready for upload: interleaved position (3), normal (3), uv (2) floats per vertex.
struct MeshData {
  std::vector<float> vertices;
  std::vector<uint32_t> indices;
  /// The figure mesh only: the body part (0..9) each vertex belongs to.
  std::vector<float> parts;
  static constexpr int kFloatsPerVertex = 8;
  std::size_t vertexCount() const { return vertices.size() / kFloatsPerVertex; }
};

/// Builds the built-in shapes and converts procedural meshes.
class BuiltinMeshes {
 public:
  /// The shape of a name ("box", "sphere", "capsule", "plane", "cylinder"); a box for others.
  static BuiltinShape ShapeFromName(std::string_view name);
  /// Box: 1 m cube. Sphere: 1 m across. Capsule: 1 m across, 2 m tall. Plane: 10 x 10 m in
  /// x-z facing up. Cylinder: 1 m across, 1 m tall.
  static MeshData Build(BuiltinShape shape);
  /// The runner figure's parts in RunnerFigure's order, each a unit shape (coarser than the
  /// built-in ones: a crowd draws thousands), tagged with its part number. The `coarse` one,
  /// for figures far away, has about a third of the vertices.
  static MeshData BuildFigure(bool coarse = false);
  /// A procedural mesh's arrays, interleaved; missing normals are computed from the
  /// triangles, missing uvs are zero, and triangles naming missing vertices are dropped.
  static MeshData FromMesh(const Mesh& mesh);
};

}  // namespace vorn

#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"

namespace VornRunner {

/// A flat rectangle with rounded corners, built as a triangle fan in the xy plane
/// and handed to the object's MeshFilter (added, with a MeshRenderer, when
/// missing). Each corner's radius is clamp01(RoundEdges + its own field), in the
/// shape's unit square (-1..1 before scaling by Size), so 1 reaches the middle of
/// both adjacent sides.
///
/// Layout, n = CornerVertexCount (at least 2), S = 2 when DoubleSided, else 1:
/// S * (4n + 1) vertices, normals and UVs; S * 12n triangle indices. Vertex 0 is
/// the centre, then the top-left, top-right, bottom-right and bottom-left arcs of
/// n points each (clockwise seen from -z, where the front normals (0, 0, -1)
/// point). The back face repeats the ring in reverse order after its own centre
/// at 4n + 1, with normals (0, 0, 1). UVs map the unit square onto 0..1.
///
/// With AutoUpdate the mesh is rebuilt in every frame step; the working arrays
/// are kept between rebuilds, so a rebuild of unchanged sizes allocates nothing.
class RoundedQuadMesh : public vorn::SceneComponent {
  VORN_COMPONENT(RoundedQuadMesh);

 public:
  float RoundEdges = 0.5F;
  float RoundTopLeft = 0.0F;
  float RoundTopRight = 0.0F;
  float RoundBottomLeft = 0.0F;
  float RoundBottomRight = 0.0F;
  /// Half-extent: the shape spans -Size..Size on x and y.
  float Size = 1.0F;
  /// Points per corner arc; raised to 2 when below.
  int32_t CornerVertexCount = 8;
  bool CreateUV = true;
  bool DoubleSided = false;
  bool AutoUpdate = true;

  void OnFirstTick() override;
  void OnFrame() override;

  /// Rebuilds the arrays from the current fields, uploads them and returns the
  /// mesh. Before the first-tick step there is no mesh yet: the arrays are
  /// rebuilt and nullptr is returned.
  vorn::Mesh* UpdateMesh();
  /// UpdateMesh for scene data, which binds methods without a result.
  void RebuildMesh() { UpdateMesh(); }

  const std::vector<vorn::Vec3>& vertices() const { return m_Vertices; }
  const std::vector<vorn::Vec3>& normals() const { return m_Normals; }
  const std::vector<vorn::Vec2>& uv() const { return m_UV; }
  const std::vector<int32_t>& triangles() const { return m_Triangles; }
  const vorn::MeshPtr& mesh() const { return m_Mesh; }

 private:
  vorn::Ref<vorn::MeshFilter> m_MeshFilter;
  vorn::MeshPtr m_Mesh;
  std::vector<vorn::Vec3> m_Vertices;
  std::vector<vorn::Vec3> m_Normals;
  std::vector<vorn::Vec2> m_UV;
  std::vector<int32_t> m_Triangles;
};

}  // namespace VornRunner

#include "scenery/RoundedQuadMesh.h"

#include <cmath>
#include <cstddef>

#include "engine/math/MathUtil.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

namespace vorn {

// The generated mesh in a dump: its sizes, or null before it exists. Scene data
// cannot supply one, and a spawned copy makes its own at its first tick.
template <>
struct FieldTraits<MeshPtr> {
  static void Read(MeshPtr&, const nlohmann::json& j, FieldReadContext&) {
    if (!j.is_null()) {
      throw FieldError{"the mesh is generated; only null is accepted", ""};
    }
  }
  static nlohmann::json Write(const MeshPtr& mesh) {
    if (!mesh) {
      return nullptr;
    }
    return {{"vertices", mesh->vertices.size()}, {"uv", mesh->uv.size()}, {"triangles", mesh->triangles.size() / 3}};
  }
  static void Copy(const MeshPtr&, MeshPtr& to, const CopyMap&) { to = nullptr; }
};

}  // namespace vorn

namespace VornRunner {

namespace {
constexpr float kPi = 3.1415927F;

// Resizes to `size` zero-filled entries when the size differs; keeps the array
// (and its contents) otherwise.
template <class T>
bool EnsureSize(std::vector<T>& values, std::size_t size) {
  if (values.size() == size) {
    return false;
  }
  values.assign(size, T{});
  return true;
}
}  // namespace

VORN_REGISTER_COMPONENT(RoundedQuadMesh, "")

void RoundedQuadMesh::Reflect(vorn::TypeBuilder<RoundedQuadMesh>& type) {
  type.Field("RoundEdges", &RoundedQuadMesh::RoundEdges)
      .Field("RoundTopLeft", &RoundedQuadMesh::RoundTopLeft)
      .Field("RoundTopRight", &RoundedQuadMesh::RoundTopRight)
      .Field("RoundBottomLeft", &RoundedQuadMesh::RoundBottomLeft)
      .Field("RoundBottomRight", &RoundedQuadMesh::RoundBottomRight)
      .Field("Size", &RoundedQuadMesh::Size)
      .Field("CornerVertexCount", &RoundedQuadMesh::CornerVertexCount)
      .Field("CreateUV", &RoundedQuadMesh::CreateUV)
      .Field("DoubleSided", &RoundedQuadMesh::DoubleSided)
      .Field("AutoUpdate", &RoundedQuadMesh::AutoUpdate)
      .Field("m_MeshFilter", &RoundedQuadMesh::m_MeshFilter)
      .Field("m_Mesh", &RoundedQuadMesh::m_Mesh)
      .Field("m_Vertices", &RoundedQuadMesh::m_Vertices)
      .Field("m_Normals", &RoundedQuadMesh::m_Normals)
      .Field("m_UV", &RoundedQuadMesh::m_UV)
      .Field("m_Triangles", &RoundedQuadMesh::m_Triangles);
  type.Method("UpdateMesh", &RoundedQuadMesh::RebuildMesh);
}

void RoundedQuadMesh::OnFirstTick() {
  vorn::MeshFilter* filter = object().GetComponent<vorn::MeshFilter>();
  if (filter == nullptr) {
    filter = object().AddComponent<vorn::MeshFilter>();
  }
  m_MeshFilter = filter;
  if (object().GetComponent<vorn::MeshRenderer>() == nullptr) {
    object().AddComponent<vorn::MeshRenderer>();
  }
  // The filter's own mesh becomes this component's procedural mesh, emptied.
  filter->shape.clear();
  vorn::Mesh& mesh = filter->mesh();
  mesh.builtin.clear();
  mesh.Clear();
  m_Mesh = filter->sharedMesh();
  UpdateMesh();
}

void RoundedQuadMesh::OnFrame() {
  if (AutoUpdate) {
    UpdateMesh();
  }
}

vorn::Mesh* RoundedQuadMesh::UpdateMesh() {
  if (CornerVertexCount < 2) {
    CornerVertexCount = 2;
  }
  const std::size_t n = static_cast<std::size_t>(CornerVertexCount);
  const std::size_t sides = DoubleSided ? 2 : 1;
  const std::size_t ring = 4 * n;
  const std::size_t vertexCount = sides * (ring + 1);

  // The normals follow the vertices; their own length is checked too, since
  // scene data may have set the arrays.
  if (EnsureSize(m_Vertices, vertexCount) || m_Normals.size() != vertexCount) {
    m_Normals.assign(vertexCount, vorn::Vec3{});
  }
  EnsureSize(m_Triangles, sides * 3 * ring);
  if (CreateUV) {
    EnsureSize(m_UV, vertexCount);
  }

  m_Vertices[0] = {0, 0, 0};
  if (CreateUV) {
    m_UV[0] = {0.5F, 0.5F};
    if (DoubleSided) {
      m_UV[ring + 1] = {0.5F, 0.5F};
    }
  }

  const float tl = vorn::Clamp01(RoundEdges + RoundTopLeft);
  const float tr = vorn::Clamp01(RoundEdges + RoundTopRight);
  const float bl = vorn::Clamp01(RoundEdges + RoundBottomLeft);
  const float br = vorn::Clamp01(RoundEdges + RoundBottomRight);
  const float step = 1.0F / static_cast<float>(n - 1);

  for (std::size_t i = 0; i < n; ++i) {
    const float theta = (static_cast<float>(i) * kPi * 0.5F) * step;
    const float s = std::sin(theta);
    const float c = std::cos(theta);
    // The four unit-square points, one per arc, and where they go.
    const vorn::Vec2 points[4] = {
        {tl - 1 - c * tl, 1 - tl + s * tl},  // top-left: left side to top side
        {1 - tr + s * tr, 1 - tr + c * tr},  // top-right: top side to right side
        {1 - br + c * br, br - 1 - s * br},  // bottom-right: right side to bottom side
        {bl - 1 - s * bl, bl - 1 - c * bl},  // bottom-left: bottom side to left side
    };
    for (std::size_t arc = 0; arc < 4; ++arc) {
      const std::size_t front = 1 + arc * n + i;
      const vorn::Vec2 p = points[arc];
      const vorn::Vec3 position{p.x * Size, p.y * Size, 0};
      const vorn::Vec2 texCoord{p.x * 0.5F + 0.5F, p.y * 0.5F + 0.5F};
      m_Vertices[front] = position;
      if (CreateUV) {
        m_UV[front] = texCoord;
      }
      if (DoubleSided) {
        // Back vertex 4n+1+k repeats front vertex 4n+1-k.
        const std::size_t back = 2 * ring + 2 - front;
        m_Vertices[back] = position;
        if (CreateUV) {
          m_UV[back] = texCoord;
        }
      }
    }
  }

  for (std::size_t v = 0; v <= ring; ++v) {
    m_Normals[v] = {0, 0, -1};
  }
  if (DoubleSided) {
    for (std::size_t v = ring + 1; v < vertexCount; ++v) {
      m_Normals[v] = {0, 0, 1};
    }
  }

  const auto backCentre = static_cast<int32_t>(ring + 1);
  for (std::size_t i = 0; i < ring; ++i) {
    const std::size_t j = 3 * i;
    const auto k = static_cast<int32_t>(i);
    m_Triangles[j] = 0;
    m_Triangles[j + 1] = k + 1;
    m_Triangles[j + 2] = k + 2;
    if (DoubleSided) {
      m_Triangles[3 * ring + j] = backCentre;
      m_Triangles[3 * ring + j + 1] = backCentre + 1 + k;
      m_Triangles[3 * ring + j + 2] = backCentre + 2 + k;
    }
  }
  // Close both fans on their first ring vertex.
  m_Triangles[3 * ring - 1] = 1;
  if (DoubleSided) {
    m_Triangles[6 * ring - 1] = backCentre + 1;
  }

  if (!m_Mesh) {
    return nullptr;
  }
  vorn::Mesh& mesh = *m_Mesh;
  mesh.Clear();
  mesh.vertices.assign(m_Vertices.begin(), m_Vertices.end());
  mesh.normals.assign(m_Normals.begin(), m_Normals.end());
  if (CreateUV) {
    mesh.uv.assign(m_UV.begin(), m_UV.end());
  }
  mesh.triangles.assign(m_Triangles.begin(), m_Triangles.end());
  mesh.MarkChanged();
  return m_Mesh.get();
}

}  // namespace VornRunner

/*
 * Builds the vertex and index arrays of the basic shapes, of a figure joined from several of them,
 * and of meshes supplied by the game. Vertices go through one helper that fixes their layout, and
 * indices refer to positions in the mesh being built. The shapes are centred on the origin at a
 * fixed size, so placing and scaling them is left to the user of the mesh. Vertices are repeated
 * where a normal or texture coordinate has to differ at the same position.
 */
#include "engine/draw/BuiltinMeshes.h"

#include <cmath>

#include "engine/draw/RunnerFigure.h"

namespace vorn {

namespace {

constexpr float kPi = 3.14159265358979f;

// Appends eight floats in the order position, normal, texture coordinate. Code that reads or sizes
// the vertex array relies on this layout.
void Push(MeshData& d, Vec3 p, Vec3 n, Vec2 uv) {
  d.vertices.insert(d.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
}

// Splits a four-cornered face into the triangles a-b-c and a-c-e, so the corners must be given in
// order around the edge.
void Quad(MeshData& d, uint32_t a, uint32_t b, uint32_t c, uint32_t e) {
  d.indices.insert(d.indices.end(), {a, b, c, a, c, e});
}

MeshData Box() {
  MeshData d;
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  // Each face gets four vertices of its own, 24 in all, because a corner shared by three faces
  // would need three normals. The top and bottom faces take x as their first axis, since the cross
  // product of Up with a vertical normal is zero.
  for (const Vec3& n : normals) {
    // Two axes spanning the face.
    const Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3::Cross(Vec3::Up(), n);
    const Vec3 v = Vec3::Cross(n, u);
    const auto base = static_cast<uint32_t>(d.vertexCount());
    const float s[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : s)
      Push(d, n * 0.5f + u * (0.5f * c[0]) + v * (0.5f * c[1]), n, {(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f});
    Quad(d, base, base + 1, base + 2, base + 3);
  }
  return d;
}

// A sphere of radius 0.5 whose upper and lower halves are pushed apart by `stretch` metres
// (0 for a sphere; a capsule stretches it).
MeshData Lathe(float stretch, int rings, int segments) {
  MeshData d;
  // Half of the stretch goes to each side. With a stretch of 1 the total height is 2 and the rows
  // run from y = 1 down to y = -1.
  const float half = stretch * 0.5f;
  const float total = 1.0f + stretch;
  for (int r = 0; r <= rings; ++r) {
    const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);  // 0 top .. pi bottom
    const float y = 0.5f * std::cos(phi);
    const float ring = 0.5f * std::sin(phi);
    // The row at rings / 2 belongs to the upper half. A stretched shape needs an even ring count,
    // or that row would not lie on the equator.
    const float offset = r <= rings / 2 ? half : -half;
    // The last column repeats the position of the first with u = 1 instead of 0. Sharing one
    // column would squeeze the whole texture backwards into the last segment.
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const Vec3 n{std::sin(theta) * std::sin(phi), std::cos(phi), std::cos(theta) * std::sin(phi)};
      const Vec3 p{n.x * 0.5f, y + offset, n.z * 0.5f};
      (void)ring;
      Push(d, p, n, {static_cast<float>(s) / static_cast<float>(segments), (p.y + total * 0.5f) / total});
    }
    if (stretch > 0 && r == rings / 2) {
      // The equator again, on the lower half: the straight part between the caps.
      for (int s = 0; s <= segments; ++s) {
        const float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const Vec3 n{std::sin(theta), 0, std::cos(theta)};
        // With a stretch of 1 this row lies at y = -0.5 and gets v = 0.25, while the upper equator
        // has 0.75, so the texture runs evenly over the straight part.
        Push(d, {n.x * 0.5f, -half, n.z * 0.5f}, n,
             {static_cast<float>(s) / static_cast<float>(segments), 0.5f - half / total});
      }
    }
  }
  // The second equator adds one more row of quads. A capsule with 16 rings and 24 segments has 18
  // vertex rows of 25, or 450 vertices, and 17 rows of quads.
  const int rows = rings + (stretch > 0 ? 1 : 0);
  const auto stride = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r < rows; ++r)
    for (int s = 0; s < segments; ++s) {
      // `a` is the upper left corner in a row-by-row grid, and adding `stride` moves to the same
      // column one row down. At the poles a row's vertices meet in a point, so one triangle of
      // each quad there has practically no area.
      const uint32_t a = static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
      Quad(d, a, a + 1, a + 1 + stride, a + stride);
    }
  return d;
}

MeshData Cylinder(int segments) {
  MeshData d;
  const auto stride = static_cast<uint32_t>(segments + 1);
  // Two rings with horizontal normals form the side. They are pushed first, so the side's indices
  // can count from 0.
  for (int side = 0; side < 2; ++side) {
    const float y = side == 0 ? 0.5f : -0.5f;
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const Vec3 n{std::sin(theta), 0, std::cos(theta)};
      Push(d, {n.x * 0.5f, y, n.z * 0.5f}, n, {static_cast<float>(s) / static_cast<float>(segments), y + 0.5f});
    }
  }
  for (int s = 0; s < segments; ++s) {
    const auto a = static_cast<uint32_t>(s);
    Quad(d, a, a + 1, a + 1 + stride, a + stride);
  }
  // The caps do not reuse the side's rim, because their normals point straight up or down. Each
  // has a centre and its own rim, which maps to a circle in the middle of the texture.
  for (int side = 0; side < 2; ++side) {
    const float y = side == 0 ? 0.5f : -0.5f;
    const Vec3 n{0, y * 2, 0};
    // Read before the centre is pushed, so it is the centre's own index and the rim starts at the
    // next one.
    const auto centre = static_cast<uint32_t>(d.vertexCount());
    Push(d, {0, y, 0}, n, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      Push(d, {std::sin(theta) * 0.5f, y, std::cos(theta) * 0.5f}, n,
           {0.5f + std::sin(theta) * 0.5f, 0.5f + std::cos(theta) * 0.5f});
    }
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = centre + 1 + static_cast<uint32_t>(s);
      d.indices.insert(d.indices.end(), {centre, a, a + 1});
    }
  }
  return d;
}

MeshData Plane() {
  // A 10 x 10 grid of 1 m cells, so lighting and stripes have vertices to work with.
  MeshData d;
  constexpr int kCells = 10;
  for (int z = 0; z <= kCells; ++z)
    for (int x = 0; x <= kCells; ++x)
      Push(d, {static_cast<float>(x) - 5.0f, 0, static_cast<float>(z) - 5.0f}, Vec3::Up(),
           {static_cast<float>(x) / kCells, static_cast<float>(z) / kCells});
  for (int z = 0; z < kCells; ++z)
    for (int x = 0; x < kCells; ++x) {
      // A row holds 11 vertices, one more than its cells. The cell at x = 2, z = 1 starts at 13
      // and uses 13, 24, 25 and 14.
      const auto a = static_cast<uint32_t>(z * (kCells + 1) + x);
      Quad(d, a, a + kCells + 1, a + kCells + 2, a + 1);
    }
  return d;
}

}  // namespace

// Matching is exact, and a name that is not listed, "box" included, gives the box.
BuiltinShape BuiltinMeshes::ShapeFromName(std::string_view name) {
  if (name == "sphere") return BuiltinShape::Sphere;
  if (name == "capsule") return BuiltinShape::Capsule;
  if (name == "plane") return BuiltinShape::Plane;
  if (name == "cylinder") return BuiltinShape::Cylinder;
  return BuiltinShape::Box;
}

MeshData BuiltinMeshes::Build(BuiltinShape shape) {
  switch (shape) {
    case BuiltinShape::Sphere:
      return Lathe(0, 16, 24);
    case BuiltinShape::Capsule:
      return Lathe(1, 16, 24);
    case BuiltinShape::Plane:
      return Plane();
    case BuiltinShape::Cylinder:
      return Cylinder(24);
    case BuiltinShape::Box:
      // Leaving the switch instead of returning here means a value outside the enum also ends up
      // as a box.
      break;
  }
  return Box();
}

// Joins the parts into one mesh that can be drawn at once. The parts are not positioned here: each
// keeps its unit shape around the origin, and the part number stored per vertex tells them apart.
// The coarse variant only lowers the ring and segment counts, so a capsule drops from 88 vertices
// to 28.
MeshData BuiltinMeshes::BuildFigure(bool coarse) {
  MeshData d;
  for (int part = 0; part < RunnerFigure::kPartCount; ++part) {
    MeshData shape;
    switch (RunnerFigure::kPartShapes[part]) {
      case BuiltinShape::Sphere:
        shape = coarse ? Lathe(0, 4, 6) : Lathe(0, 8, 12);
        break;
      case BuiltinShape::Capsule:
        shape = coarse ? Lathe(1, 2, 6) : Lathe(1, 6, 10);
        break;
      // Part shapes other than sphere and capsule are drawn as boxes.
      default:
        shape = Box();
        break;
    }
    // Must be read before the part's vertices are appended, as its indices count from 0 and have
    // to be shifted past the earlier parts.
    const auto base = static_cast<uint32_t>(d.vertexCount());
    d.vertices.insert(d.vertices.end(), shape.vertices.begin(), shape.vertices.end());
    for (uint32_t i : shape.indices) d.indices.push_back(base + i);
    // One entry per vertex, in step with the vertex array.
    d.parts.insert(d.parts.end(), shape.vertexCount(), static_cast<float>(part));
  }
  return d;
}

MeshData BuiltinMeshes::FromMesh(const Mesh& mesh) {
  MeshData d;
  const std::size_t n = mesh.vertices.size();
  std::vector<Vec3> normals;
  // Supplied normals are used only when there is exactly one per vertex; otherwise they are all
  // computed from the triangles.
  if (mesh.normals.size() == n) {
    normals = mesh.normals;
  } else {
    normals.assign(n, Vec3{});
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
      // A negative index turns into a huge unsigned value, so the single upper bound check below
      // rejects it too.
      const auto a = static_cast<std::size_t>(mesh.triangles[i]), b = static_cast<std::size_t>(mesh.triangles[i + 1]),
                 c = static_cast<std::size_t>(mesh.triangles[i + 2]);
      if (a >= n || b >= n || c >= n) continue;
      // The cross product is left unnormalized: its length is twice the triangle's area, so larger
      // faces pull the shared normal more strongly.
      const Vec3 face = Vec3::Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
      normals[a] += face;
      normals[b] += face;
      normals[c] += face;
    }
    for (Vec3& v : normals) v = v.Normalized();
  }
  d.vertices.reserve(n * MeshData::kFloatsPerVertex);
  // All vertices are kept, even those no triangle uses, so the mesh's indices stay valid without
  // renumbering. Missing texture coordinates fall back to the default Vec2.
  for (std::size_t i = 0; i < n; ++i) Push(d, mesh.vertices[i], normals[i], i < mesh.uv.size() ? mesh.uv[i] : Vec2{});
  d.indices.reserve(mesh.triangles.size());
  // Triangles with an index out of range are left out whole, and one or two leftover indices at
  // the end are ignored.
  for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    const int32_t a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
    const auto valid = [n](int32_t k) { return k >= 0 && static_cast<std::size_t>(k) < n; };
    if (!valid(a) || !valid(b) || !valid(c)) continue;
    d.indices.insert(d.indices.end(), {static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(c)});
  }
  return d;
}

}  // namespace vorn

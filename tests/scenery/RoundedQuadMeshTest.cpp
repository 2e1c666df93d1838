/*
 * Loads a scene with one quad component, steps it once so that the mesh gets built, and compares
 * the result with expected vertices, UVs, triangles and normals. With n points per corner, one
 * side has 4n + 1 vertices: the centre first, then the arcs top-left, top-right, bottom-right and
 * bottom-left. A double-sided quad appends a second centre and the same rim in reverse. The
 * component keeps working arrays and fills a mesh that it shares with the object's filter and
 * renderer, so several tests look at both copies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "scenery/RoundedQuadMesh.h"
#include "tests/support/Steps.h"

namespace {

using vorn::Vec2;
using vorn::Vec3;
using VornRunner::RoundedQuadMesh;

constexpr float kTolerance = 1e-5F;

// A scene with one object carrying a RoundedQuadMesh; `fields` is the rest of
// the component's JSON, e.g. `, "CornerVertexCount": 2`.
struct QuadScene {
  // Both arguments are spliced into the JSON as they are: fields has to begin with a comma, and
  // otherComponents has to end with one because it stands before the quad's entry.
  explicit QuadScene(const std::string& fields, const std::string& otherComponents = "") {
    const std::string json = R"({"objects": [{"id": "quad", "components": [)" + otherComponents +
                             R"({"type": "RoundedQuadMesh")" + fields + "}]}]}";
    const vorn::SceneLoadResult result = world.LoadSceneJson(json);
    // A constructor cannot use ASSERT_TRUE, which returns from the function on failure, so a load
    // error is recorded and the constructor runs on.
    EXPECT_TRUE(result.ok()) << result.error;
    quad = world.FindObjectOfType<RoundedQuadMesh>();
    // The filter is there after the first tick, so mesh() depends on this step having run.
    world.Step(kFrameStep);
  }
  const vorn::Mesh& mesh() const { return quad->object().GetComponent<vorn::MeshFilter>()->mesh(); }

  // The world owns the object behind quad, so the pointer and references from mesh() must not
  // outlive this struct.
  vorn::World world;
  RoundedQuadMesh* quad = nullptr;
};

// A size mismatch ends this helper but not the test that called it. The z values are compared
// exactly because the quad is flat at z 0.
void ExpectNear(const std::vector<Vec3>& actual, const std::vector<Vec2>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, kTolerance) << "vertex " << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, kTolerance) << "vertex " << i;
    EXPECT_EQ(actual[i].z, 0.0F) << "vertex " << i;
  }
}

void ExpectNear(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, kTolerance) << "uv " << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, kTolerance) << "uv " << i;
  }
}

// The centre, then two points per corner on a square reaching from -1 to 1 with corner radius 0.5.
// The top-left arc therefore starts at (-1, 1 - 0.5) and ends at (-1 + 0.5, 1).
const std::vector<Vec2> kOctagon = {{0, 0},     {-1, 0.5F}, {-0.5F, 1},  {0.5F, 1},  {1, 0.5F},
                                    {1, -0.5F}, {0.5F, -1}, {-0.5F, -1}, {-1, -0.5F}};
// Each entry is (position + 1) / 2, so (-1, 0.5) becomes (0, 0.75) and the centre becomes (0.5,
// 0.5).
const std::vector<Vec2> kOctagonUV = {{0.5F, 0.5F}, {0, 0.75F}, {0.25F, 1}, {0.75F, 1}, {1, 0.75F},
                                      {1, 0.25F},   {0.75F, 0}, {0.25F, 0}, {0, 0.25F}};
// A fan around vertex 0: triangle i is (0, i, i + 1), and the eighth wraps round to the first rim
// point as (0, 8, 1).
const std::vector<int32_t> kOctagonTriangles = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 7, 0, 7, 8, 0, 8, 1};

TEST(RoundedQuadMeshTest, TwoPointsPerCornerMakeAnOctagonOnTheObjectsOwnMesh) {
  QuadScene scene(R"(, "CornerVertexCount": 2)");
  const vorn::Mesh& mesh = scene.mesh();

  ExpectNear(mesh.vertices, kOctagon);
  ExpectNear(mesh.uv, kOctagonUV);
  EXPECT_EQ(mesh.triangles, kOctagonTriangles);
  ASSERT_EQ(mesh.normals.size(), 9U);
  for (const Vec3& normal : mesh.normals) {
    EXPECT_EQ(normal, (Vec3{0, 0, -1}));
  }
  // Drawn as a procedural mesh by a renderer added with the filter.
  EXPECT_TRUE(mesh.builtin.empty());
  EXPECT_EQ(scene.quad->object().GetComponent<vorn::MeshFilter>()->shape, "");
  const auto* renderer = scene.quad->object().GetComponent<vorn::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  // Addresses are compared, not contents: filter, renderer and component must refer to one mesh
  // object, or a rebuild would not reach what is drawn.
  EXPECT_EQ(renderer->mesh(), &mesh);
  EXPECT_EQ(scene.quad->mesh().get(), &mesh);
}

TEST(RoundedQuadMeshTest, DoubleSidedOctagonAddsAReversedBackRing) {
  QuadScene scene(R"(, "CornerVertexCount": 2, "DoubleSided": true)");
  const vorn::Mesh& mesh = scene.mesh();

  std::vector<Vec2> expected = kOctagon;
  expected.push_back({0, 0});
  // Rim vertex 9 + k of the back lies on front vertex 9 - k, so 10 repeats 8 and 17 repeats 1. The
  // reversed order lets the back fan use ascending indices and still wind the other way.
  for (int front = 8; front >= 1; --front) {
    expected.push_back(kOctagon[static_cast<std::size_t>(front)]);
  }
  ExpectNear(mesh.vertices, expected);
  std::vector<Vec2> expectedUV = kOctagonUV;
  expectedUV.push_back({0.5F, 0.5F});
  for (int front = 8; front >= 1; --front) {
    expectedUV.push_back(kOctagonUV[static_cast<std::size_t>(front)]);
  }
  ExpectNear(mesh.uv, expectedUV);

  std::vector<int32_t> triangles = kOctagonTriangles;
  for (int32_t i = 0; i < 8; ++i) {
    // The last round, i = 7, appends (9, 17, 18), and 18 is past the final vertex 17, which is why
    // that index is replaced after the loop.
    triangles.insert(triangles.end(), {9, 10 + i, 11 + i});
  }
  triangles.back() = 10;  // (9, 17, 10) closes the back fan
  EXPECT_EQ(mesh.triangles, triangles);
  ASSERT_EQ(mesh.normals.size(), 18U);
  for (std::size_t i = 0; i < 18; ++i) {
    EXPECT_EQ(mesh.normals[i], (Vec3{0, 0, i < 9 ? -1.0F : 1.0F})) << i;
  }
}

TEST(RoundedQuadMeshTest, FrontFanRunsClockwiseAndBackFanCounterClockwiseInXY) {
  // The offset of -0.5 cancels the default edge rounding of 0.5, which gives a sharp top-left
  // corner whose arc points coincide.
  QuadScene scene(R"(, "DoubleSided": true, "RoundTopLeft": -0.5, "Size": 3)");
  const vorn::Mesh& mesh = scene.mesh();
  // The default corner point count, as the scene does not set one: 33 vertices and 32 triangles,
  // or 96 indices, per side.
  const std::size_t n = 8;
  ASSERT_EQ(mesh.vertices.size(), 2 * (4 * n + 1));
  ASSERT_EQ(mesh.triangles.size(), 2 * 12 * n);

  for (std::size_t t = 0; t < mesh.triangles.size(); t += 3) {
    const Vec3 a = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t])];
    const Vec3 b = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t + 1])];
    const Vec3 c = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t + 2])];
    // The z part of (b - a) x (c - a), negative for a clockwise triangle with x to the right and y
    // up. For the octagon's first triangle it is (-1)(1) - (0.5)(-0.5) = -0.75.
    const float crossZ = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // Zero-area triangles occur where arcs meet and along the sharp corner.
    if (t < 12 * n) {
      EXPECT_LE(crossZ, kTolerance) << "front triangle " << t / 3;
    } else {
      EXPECT_GE(crossZ, -kTolerance) << "back triangle " << t / 3;
    }
  }
}

class RoundedQuadMeshChamferTest : public testing::TestWithParam<int> {};

TEST_P(RoundedQuadMeshChamferTest, TooFewCornerPointsBecomeTwo) {
  QuadScene scene(R"(, "CornerVertexCount": )" + std::to_string(GetParam()));

  // The raised count is written back to the public field, so code that reads it later sees 2 and
  // not the value from the scene.
  EXPECT_EQ(scene.quad->CornerVertexCount, 2);
  ExpectNear(scene.mesh().vertices, kOctagon);
  EXPECT_EQ(scene.mesh().triangles, kOctagonTriangles);
}

INSTANTIATE_TEST_SUITE_P(Counts, RoundedQuadMeshChamferTest, testing::Values(1, 0, -4));

// The first and last point of each arc for given corner settings (Size 2,
// CornerVertexCount 5): arcs start at index 1, 6, 11, 16.
struct CornerCase {
  const char* name;
  const char* fields;
  // Corner points are given for a half side of 1, and the test multiplies them by the Size of 2.
  Vec2 topLeft[2];
  Vec2 topRight[2];
  Vec2 bottomRight[2];
  Vec2 bottomLeft[2];
};

class RoundedQuadMeshCornerTest : public testing::TestWithParam<CornerCase> {};

TEST_P(RoundedQuadMeshCornerTest, EachCornerUsesItsClampedRadius) {
  const CornerCase& c = GetParam();
  QuadScene scene(std::string(R"(, "Size": 2, "CornerVertexCount": 5)") + c.fields);
  const std::vector<Vec3>& v = scene.mesh().vertices;
  ASSERT_EQ(v.size(), 21U);

  const Vec2* arcs[4] = {c.topLeft, c.topRight, c.bottomRight, c.bottomLeft};
  for (std::size_t arc = 0; arc < 4; ++arc) {
    for (std::size_t end = 0; end < 2; ++end) {
      // Skips the centre, then whole arcs of five points; end * 4 steps from an arc's first point
      // to its last. Arc 2, end 1 gives index 15, the last bottom-right point.
      const Vec3 p = v[1 + arc * 5 + end * 4];
      EXPECT_NEAR(p.x, arcs[arc][end].x * 2, kTolerance) << "arc " << arc << " end " << end;
      EXPECT_NEAR(p.y, arcs[arc][end].y * 2, kTolerance) << "arc " << arc << " end " << end;
    }
  }
}

// A radius r starts the arc 1 - r from the middle of the side: RoundEdges 0.8 gives 0.2, and 0 +
// 0.25 gives 0.75. A sharp corner keeps its five points, stacked on one spot, so the indices of
// the later arcs do not shift.
INSTANTIATE_TEST_SUITE_P(Cases, RoundedQuadMeshCornerTest,
                         testing::Values(
                             // 0.8 + 0.5 is clamped to 1: the top-left arc runs from mid-left to mid-top.
                             CornerCase{"ClampedAboveOne",
                                        R"(, "RoundEdges": 0.8, "RoundTopLeft": 0.5)",
                                        {{-1, 0}, {0, 1}},
                                        {{0.2F, 1}, {1, 0.2F}},
                                        {{1, -0.2F}, {0.2F, -1}},
                                        {{-0.2F, -1}, {-1, -0.2F}}},
                             // A summed radius of 0 or below leaves a sharp corner.
                             CornerCase{"SharpCorners",
                                        R"(, "RoundEdges": 0, "RoundBottomRight": -0.3, "RoundTopRight": 0.25)",
                                        {{-1, 1}, {-1, 1}},
                                        {{0.75F, 1}, {1, 0.75F}},
                                        {{1, -1}, {1, -1}},
                                        {{-1, -1}, {-1, -1}}}),
                         [](const testing::TestParamInfo<CornerCase>& info) { return std::string(info.param.name); });

TEST(RoundedQuadMeshTest, FullRadiusOnEveryCornerGivesACircleOfRadiusSize) {
  // The top-left sum of 1.4 is clamped to 1 like the others. With radius equal to the half side,
  // the four arc centres fall on the quad's centre, and the arcs form one circle.
  QuadScene scene(R"(, "RoundEdges": 1, "RoundTopLeft": 0.4, "Size": 2.5)");
  const std::vector<Vec3>& v = scene.mesh().vertices;
  ASSERT_EQ(v.size(), 33U);

  for (std::size_t i = 1; i < v.size(); ++i) {
    EXPECT_NEAR(std::hypot(v[i].x, v[i].y), 2.5F, 1e-5F) << i;
  }
  // Arcs meet in doubled points: the end of each arc is the start of the next.
  EXPECT_NEAR(v[8].x, v[9].x, kTolerance);
  EXPECT_NEAR(v[8].y, v[9].y, kTolerance);
}

TEST(RoundedQuadMeshTest, WithoutAutoUpdateFieldChangesWaitForUpdateMesh) {
  QuadScene scene(R"(, "CornerVertexCount": 2, "AutoUpdate": false)");
  // Multiplies the rim by 3, so the first rim point goes from x -1 to -3 once a rebuild happens.
  // The step that follows must leave it at -1.
  scene.quad->Size = 3;
  scene.world.Step(kFrameStep);
  EXPECT_NEAR(scene.mesh().vertices[1].x, -1.0F, kTolerance);

  // Looked up by name, as a scene binding would, so this also covers the method's registration.
  const vorn::BindableMethod* update = scene.quad->type().FindMethod("UpdateMesh");
  ASSERT_NE(update, nullptr);
  update->invoke(*scene.quad, {});

  EXPECT_NEAR(scene.mesh().vertices[1].x, -3.0F, kTolerance);
}

TEST(RoundedQuadMeshTest, RunTimeChangesShowInTheNextFrame) {
  QuadScene scene(R"(, "CornerVertexCount": 2)");

  scene.quad->DoubleSided = true;
  scene.world.Step(kFrameStep);
  ASSERT_EQ(scene.mesh().vertices.size(), 18U);
  // Index 9 is the back side's centre, the first vertex after the nine of the front.
  EXPECT_EQ(scene.mesh().vertices[9], (Vec3{0, 0, 0}));

  scene.quad->CreateUV = false;
  scene.world.Step(kFrameStep);
  EXPECT_TRUE(scene.mesh().uv.empty());
  // Turning UVs off empties the mesh's array but not the component's own, which still holds one
  // entry per vertex.
  EXPECT_EQ(scene.quad->uv().size(), 18U) << "the working array is kept";
  EXPECT_EQ(scene.mesh().vertices.size(), 18U);
}

TEST(RoundedQuadMeshTest, UnchangedRebuildsReuseEveryArray) {
  QuadScene scene("");
  const vorn::Mesh& mesh = scene.mesh();
  // The buffer addresses of the component's arrays and of the mesh's; a reallocation during a
  // rebuild would normally show as a changed address.
  const void* working[] = {scene.quad->vertices().data(), scene.quad->normals().data(), scene.quad->uv().data(),
                           scene.quad->triangles().data()};
  const void* uploaded[] = {mesh.vertices.data(), mesh.normals.data(), mesh.uv.data(), mesh.triangles.data()};
  const uint64_t version = mesh.version;

  // A radius moves points without changing how many there are, so the existing buffers are large
  // enough. A new corner count or a switch to double-sided would change the sizes.
  scene.quad->RoundTopRight = 0.3F;  // values change, sizes do not
  for (int i = 0; i < 3; ++i) {
    scene.world.Step(kFrameStep);
  }

  const void* workingAfter[] = {scene.quad->vertices().data(), scene.quad->normals().data(), scene.quad->uv().data(),
                                scene.quad->triangles().data()};
  const void* uploadedAfter[] = {mesh.vertices.data(), mesh.normals.data(), mesh.uv.data(), mesh.triangles.data()};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(working[i], workingAfter[i]) << i;
    EXPECT_EQ(uploaded[i], uploadedAfter[i]) << i;
  }
  // Equal addresses would also be seen if nothing had been rebuilt; the higher version shows that
  // the mesh was updated.
  EXPECT_GT(mesh.version, version);
}

TEST(RoundedQuadMeshTest, AnExistingFilterIsReusedAndItsShapeGivesWayToTheQuad) {
  QuadScene scene(R"(, "CornerVertexCount": 2)", R"({"type": "MeshFilter", "shape": "box"},
        {"type": "MeshRenderer", "shape": "sphere"},)");

  // One of each means the quad took over the components listed before it and did not add its own
  // beside them.
  EXPECT_EQ(scene.quad->object().GetComponents<vorn::MeshFilter>().size(), 1U);
  EXPECT_EQ(scene.quad->object().GetComponents<vorn::MeshRenderer>().size(), 1U);
  EXPECT_TRUE(scene.mesh().builtin.empty());
  ExpectNear(scene.mesh().vertices, kOctagon);
}

TEST(RoundedQuadMeshTest, UpdateMeshBeforeTheFirstTickBuildsTheArraysButHasNoMeshToFill) {
  vorn::World world;
  vorn::SceneObject& object = world.CreateObject("quad");
  // Added from code with no step yet, so the component has not had its first tick and the object
  // has no filter.
  auto* quad = object.AddComponent<RoundedQuadMesh>();
  quad->CornerVertexCount = 2;

  // The arrays are computed regardless; the null return tells the caller that there was no mesh to
  // copy them into.
  EXPECT_EQ(quad->UpdateMesh(), nullptr);
  ExpectNear(quad->vertices(), kOctagon);
  EXPECT_EQ(object.GetComponent<vorn::MeshFilter>(), nullptr);

  world.Step(kFrameStep);
  EXPECT_NE(quad->UpdateMesh(), nullptr);
}

}  // namespace

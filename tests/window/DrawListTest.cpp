// The frame's draw list, built headless from the world: instanced batches, one pose record and
// one shadow per runner figure, ribbons, particles, the overlay, and the camera with its shake,
// sky, fog and light.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/draw/DrawList.h"
#include "engine/draw/FontAtlas.h"
#include "engine/draw/RunnerFigure.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/UIElements.h"
#include "engine/scene/World.h"

namespace vorn {
namespace {

// One sixtieth of a second per Step. Durations in the tests come down to counts of these: half a
// second is 30 steps.
constexpr float kDt = 1.0f / 60;

// Loaded on the first call and kept for the rest of the run, so tests that draw text share one
// font and a pointer to it stays valid for as long as a draw list holds it.
const FontAtlas& Font() {
  static FontAtlas font = [] {
    FontAtlas f;
    std::string error;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda must
    // return a font. A failed load is reported in the test that calls Font first; later calls get
    // the same object without another attempt.
    EXPECT_TRUE(f.Load(FontAtlas::DefaultFontPath(), error)) << error;
    return f;
  }();
  return font;
}

// Wraps the objects in a scene whose camera stands at (0, 3, -8). The argument is one or more JSON
// objects separated by commas, without brackets; it must not be empty, since a comma already
// stands before it. A failed ASSERT leaves only this helper, so the calling test still runs on
// after the failure is recorded.
void Load(World& world, const std::string& objects) {
  const auto r = world.LoadSceneJson(
      R"({"objects": [{"id": "cam", "position": [0, 3, -8], "components": [{"type": "Camera"}]},)" + objects + "]}");
  ASSERT_TRUE(r.ok()) << r.error;
}

// The template is inactive and so stays out of every count: the expected number is 5000, not 5001.
// The expected detail of each figure is worked out again here from its own distance to the eye,
// then held against the batch it was put in.
TEST(DrawListTest, CrowdIsOneFigureBatchOfOneInstanceAndOneShadowPerClone) {
  World world;
  Load(world, R"({"id": "clone", "active": false, "rotation": [0, 180, 0], "scale": [2, 2, 2],
                  "components": [{"type": "SkinnedMeshRenderer", "height": 0.9, "material": {"color": [0, 0, 1, 1]}}]})");
  const SceneObject& templ = *world.FindByFileId("clone");
  for (int i = 0; i < 5000; ++i) {
    // A grid 50 wide and 100 deep, one metre apart. The division is done on integers before the
    // cast, so clone 1234 stands at x = 1234 % 50 = 34 and z = 1234 / 50 = 24, which is the spot
    // the probe looks for below.
    SceneObject& c =
        world.Spawn(templ, {static_cast<float>(i % 50), 0.5f, static_cast<float>(i / 50)}, templ.localRotation());
    c.SetActive(true);
  }
  world.Step(kDt);
  DrawList list;
  list.Build(world, {540, 960});
  EXPECT_EQ(list.figureCount(), 5000);
  // Figures are counted by figureCount and do not show up in instanceCount, which stays at zero in
  // a scene without plain meshes.
  EXPECT_EQ(list.instanceCount(), 0u);
  ASSERT_EQ(list.shadows().size(), 5000u);
  // Three batches: the figures near the eye, the farther ones drawn coarse, the farthest as
  // impostors.
  ASSERT_EQ(list.batches().size(), 3u);
  std::size_t figures = 0;
  const FigureInstance* probe = nullptr;
  for (const MeshBatch& batch : list.batches()) {
    EXPECT_TRUE(batch.figures);
    EXPECT_FALSE(batch.transparent);
    // The colour travels in each FigureInstance, so a figure batch names no material and clones of
    // different colours would not need one.
    EXPECT_EQ(batch.material, nullptr);
    // Scale 2 times height 0.9 makes a figure 1.8 m tall. Its size relative to
    // RunnerFigure::kHeight stretches both detail distances, so they have to be multiplied by it
    // before the comparison.
    const float size = 2 * 0.9f / RunnerFigure::kHeight;
    for (const FigureInstance& f : list.figures(batch)) {
      const float away = (f.position - list.camera().eye).Length();
      const FigureDetail want = away > DrawList::kImpostorFigureDistance * size ? FigureDetail::Impostor
                                : away > DrawList::kCoarseFigureDistance * size ? FigureDetail::Coarse
                                                                                : FigureDetail::Full;
      EXPECT_EQ(batch.detail, want);
      // Exact comparison works because 34, 0.5 and 24 have exact float values. The pointer reaches
      // into the list's own storage, so the list must not be built again while probe is in use.
      if (f.position == Vec3{34, 0.5f, 24}) probe = &f;
    }
    figures += list.figures(batch).size();
  }
  EXPECT_EQ(figures, 5000u);
  // The 1,234th clone: where it stands, how it is turned, sized and coloured, and its shadow.
  ASSERT_NE(probe, nullptr);
  const FigureInstance& f = *probe;
  EXPECT_NEAR(Quat::Angle(f.rotation, Quat::Euler(0, 180, 0)), 0, 0.01f);
  EXPECT_NEAR(f.scale.y, 2 * 0.9f / RunnerFigure::kHeight, 1e-5f);
  EXPECT_EQ(f.color[2], 1);
  EXPECT_EQ(f.action, static_cast<uint32_t>(FigureAction::Idle));
  // Shadows keep the order in which the clones were spawned, while the figures are spread over
  // three batches. That is why the shadow is found by its index and the figure by its position.
  const ShadowBlob& blob = list.shadows()[1234];
  EXPECT_EQ((Vec3{blob.position[0], blob.position[1], blob.position[2]}), f.position);
  EXPECT_NEAR(blob.radius, RunnerFigure::kShadowRadius, 1e-5f);
}

// Each case builds a world with one camera and one figure, so the only batch in the list shows the
// detail chosen for that figure.
TEST(DrawListTest, FarFiguresAreDrawnCheaperByTheirDistanceInHeights) {
  struct Case {
    const char* name;
    float z;       // metres in front of the eye
    float height;  // of the figure, metres
    FigureDetail detail;
  };
  // Most cases are set half a metre or a metre either side of these constants, so they follow when
  // the constants are tuned. The fixed cases at 10 m and 300 m do not: the coarse distance must
  // stay above 10 and the impostor distance below 300.
  const float coarse = DrawList::kCoarseFigureDistance, impostor = DrawList::kImpostorFigureDistance;
  const Case cases[] = {
      {"near", 10, 1.8f, FigureDetail::Full},
      {"just short of the coarse distance", coarse - 0.5f, 1.8f, FigureDetail::Full},
      {"just past it", coarse + 0.5f, 1.8f, FigureDetail::Coarse},
      {"just short of the impostor distance", impostor - 0.5f, 1.8f, FigureDetail::Coarse},
      {"just past it", impostor + 0.5f, 1.8f, FigureDetail::Impostor},
      {"far off", 300, 1.8f, FigureDetail::Impostor},
      {"a giant twice as tall keeps its mesh twice as far", coarse * 2 - 1, 3.6f, FigureDetail::Full},
      {"and is an impostor only past twice the distance", impostor * 2 + 1, 3.6f, FigureDetail::Impostor},
  };
  for (const Case& c : cases) {
    World world;
    // Load is not used here because its camera stands at (0, 3, -8). With neither camera nor
    // figure moved sideways or up, the figure's z is its distance from the eye.
    ASSERT_TRUE(world
                    .LoadSceneJson(R"({"objects": [{"id": "cam", "components": [{"type": "Camera"}]},
                      {"id": "runner", "position": [0, 0, )" +
                                   std::to_string(c.z) +
                                   R"(], "components": [{"type": "SkinnedMeshRenderer", "height": )" +
                                   std::to_string(c.height) + "}]}]}")
                    .ok());
    world.Step(kDt);
    DrawList list;
    list.Build(world, {540, 960});
    ASSERT_EQ(list.batches().size(), 1u) << c.name;
    EXPECT_EQ(list.batches()[0].detail, c.detail) << c.name;
    EXPECT_EQ(list.figures(list.batches()[0]).size(), 1u) << c.name;
    EXPECT_EQ(list.shadows().size(), 1u) << c.name << ": every figure keeps its shadow";
  }
}

// Four objects but one shadow: the others are a disabled renderer, an inactive object and a plain
// mesh, which is no figure. The shown one stands at x = 1 so that its shadow can be told from one
// cast by the objects at the origin.
TEST(DrawListTest, OnlyShownFiguresCastShadows) {
  World world;
  Load(world, R"({"id": "shown", "position": [1, 0, 0], "components": [{"type": "SkinnedMeshRenderer"}]},
                 {"id": "hidden", "components": [{"type": "SkinnedMeshRenderer", "enabled": false}]},
                 {"id": "away", "active": false, "components": [{"type": "SkinnedMeshRenderer"}]},
                 {"id": "box", "components": [{"type": "MeshRenderer"}]})");
  world.Step(kDt);
  DrawList list;
  list.Build(world, {540, 960});
  ASSERT_EQ(list.shadows().size(), 1u);
  EXPECT_EQ(list.shadows()[0].position[0], 1);
  // A figure hidden later leaves no shadow behind.
  world.FindByFileId("shown")->GetComponent<SkinnedMeshRenderer>()->SetEnabled(false);
  world.Step(kDt);
  // The same list is built a second time, so this also checks that Build drops the shadows and
  // figures of the build before.
  list.Build(world, {540, 960});
  EXPECT_TRUE(list.shadows().empty());
  EXPECT_EQ(list.figureCount(), 0);
}

TEST(DrawListTest, CameraCarriesSkyFogAndLight) {
  struct Case {
    const char* name;
    // Spliced into the camera component straight after its type, so an entry that is not empty has
    // to begin with a comma.
    const char* camera;  // Camera fields
    bool sky, fog;
    Vec3 light;
    float ambient;
  };
  // The direction is stored at unit length, so the expected default has to be normalised as well
  // before the two can be compared.
  const Vec3 defaultLight = Vec3{-0.4f, -1, 0.3f}.Normalized();
  const Case cases[] = {
      {"defaults: flat background, no fog", "", false, false, defaultLight, 0.55f},
      {"a sky gradient", R"(, "skyTopColor": [0.1, 0.2, 0.6, 1], "skyHorizonColor": [0.8, 0.7, 0.6, 1])", true, false,
       defaultLight, 0.55f},
      {"fog over a range", R"(, "fogColor": [0.7, 0.7, 0.8, 1], "fogStart": 40, "fogEnd": 120)", false, true,
       defaultLight, 0.55f},
      {"an empty fog range is no fog", R"(, "fogStart": 50, "fogEnd": 50)", false, false, defaultLight, 0.55f},
      {"light straight down, unnormalised",
       R"(, "lightDirection": [0, -3, 0], "ambient": 0.2)",
       false,
       false,
       {0, -1, 0},
       0.2f},
      {"a zero light and too much ambient",
       R"(, "lightDirection": [0, 0, 0], "ambient": 1.5)",
       false,
       false,
       {0, -1, 0},
       1},
  };
  // The last two cases fix the limits: a light of [0, -3, 0] comes out as [0, -1, 0], a zero
  // light, which has no direction to normalise, falls back to straight down, and an ambient of 1.5
  // is held at 1.
  for (const Case& c : cases) {
    World world;
    ASSERT_TRUE(world
                    .LoadSceneJson(std::string(R"({"objects": [{"id": "cam", "components": [{"type": "Camera")") +
                                   c.camera + "}]}]}")
                    .ok())
        << c.name;
    world.Step(kDt);
    DrawList list;
    list.Build(world, {540, 960});
    const CameraView& v = list.camera();
    EXPECT_EQ(v.sky, c.sky) << c.name;
    EXPECT_EQ(v.fog, c.fog) << c.name;
    // Compared by the length of the difference, since normalising leaves rounding errors that an
    // exact comparison would trip over.
    EXPECT_NEAR((v.lightDirection - c.light).Length(), 0, 1e-5f) << c.name;
    EXPECT_EQ(v.ambient, c.ambient) << c.name;
    if (c.sky) {
      EXPECT_EQ(v.skyTop, (Rgba{0.1f, 0.2f, 0.6f, 1})) << c.name;
      EXPECT_EQ(v.skyHorizon, (Rgba{0.8f, 0.7f, 0.6f, 1})) << c.name;
    }
    if (c.fog) {
      EXPECT_EQ(v.fogColor, (Rgba{0.7f, 0.7f, 0.8f, 1})) << c.name;
      EXPECT_EQ(v.fogStart, 40);
      EXPECT_EQ(v.fogEnd, 120);
    }
  }
}

// What may share a batch: colour is kept per instance, so it does not split one, but shape, shader
// and an alpha below 1 do. Two shields split even with equal materials, because the ripple's hit
// position and time are held by the batch and a shared one would show the same ripple on both.
TEST(DrawListTest, BatchesSplitByMeshSurfaceAndTransparency) {
  struct Case {
    const char* name;
    std::string objects;
    std::size_t batches;
    int transparent;
  };
  const std::string red = R"({"color": [1, 0, 0, 1]})";
  // Builds one scene object with a single MeshRenderer. The material is passed as JSON text and
  // inserted unquoted.
  auto obj = [](const std::string& id, const std::string& shape, const std::string& material) {
    return R"({"id": ")" + id + R"(", "components": [{"type": "MeshRenderer", "shape": ")" + shape +
           R"(", "material": )" + material + "}]}";
  };
  const Case cases[] = {
      {"same shape, colours differ", obj("a", "box", red) + "," + obj("b", "box", R"({"color": [0, 1, 0, 1]})"), 1, 0},
      {"two shapes", obj("a", "box", red) + "," + obj("b", "sphere", red), 2, 0},
      {"lit and unlit", obj("a", "box", red) + "," + obj("b", "box", R"({"shader": "unlit", "color": [1, 0, 0, 1]})"),
       2, 0},
      {"see-through colour", obj("a", "box", red) + "," + obj("b", "box", R"({"color": [1, 0, 0, 0.5]})"), 2, 1},
      {"two shields keep their own ripples",
       obj("a", "sphere", R"({"shader": "shield", "color": [0, 0, 1, 0.5]})") + "," +
           obj("b", "sphere", R"({"shader": "shield", "color": [0, 0, 1, 0.5]})"),
       2, 2},
  };
  for (const Case& c : cases) {
    World world;
    Load(world, c.objects);
    world.Step(kDt);
    DrawList list;
    list.Build(world, {540, 960});
    EXPECT_EQ(list.batches().size(), c.batches) << c.name;
    int transparent = 0;
    // The flag is a bool, added up as 0 or 1, so the sum is the number of transparent batches.
    for (const MeshBatch& b : list.batches()) transparent += b.transparent;
    EXPECT_EQ(transparent, c.transparent) << c.name;
    EXPECT_EQ(list.instanceCount(), 2u) << c.name;
  }
}

TEST(DrawListTest, MaterialPropertiesReachTheirBatch) {
  World world;
  Load(world, R"({"id": "shield", "components": [{"type": "MeshRenderer", "shape": "sphere",
                  "material": {"shader": "shield", "color": [0, 0, 1, 0.5]}}]},
                 {"id": "road", "components": [{"type": "MeshRenderer", "shape": "plane", "material": {"color": [1, 1, 1, 1]}}]})");
  world.Step(kDt);
  auto* shield = world.FindByFileId("shield")->GetComponent<MeshRenderer>();
  auto* road = world.FindByFileId("road")->GetComponent<MeshRenderer>();
  // The properties are set after the Step and before the Build, so they arrive only if Build reads
  // the materials itself instead of values gathered during the Step. One object is written through
  // sharedMaterial and the other through material(), which covers both ways in.
  shield->sharedMaterial->SetVector("_HitPosition", {0.1f, 0.2f, -0.5f, 0});
  shield->sharedMaterial->SetFloat("_HitTime", 320);
  road->material().SetTextureOffset("_MainTex", {0, 2.5f});
  DrawList list;
  list.Build(world, {540, 960});
  ASSERT_EQ(list.batches().size(), 2u);
  for (const MeshBatch& b : list.batches()) {
    // The batches are told apart by their shader, so the test does not depend on the order in
    // which they are drawn.
    if (b.shader == SurfaceShader::Shield) {
      EXPECT_EQ(b.hitPosition, (Vec4{0.1f, 0.2f, -0.5f, 0}));
      EXPECT_EQ(b.hitTime, 320);
      EXPECT_TRUE(b.transparent);
    } else {
      EXPECT_TRUE(b.stripes);
      EXPECT_EQ(b.textureOffset, (Vec2{0, 2.5f}));
      EXPECT_EQ(b.shape, BuiltinShape::Plane);
    }
  }
}

// The figure as the shader poses it from its one instance, through the CPU reference.
void Pose(const DrawList& list, FigurePart (&parts)[RunnerFigure::kPartCount]) {
  // Takes the first figure of the first batch that holds one and stops there, so callers need a
  // scene with a single figure. The parts are filled only when a figure is found; otherwise the
  // test is marked as failed.
  for (const MeshBatch& b : list.batches())
    for (const FigureInstance& f : list.figures(b)) {
      FigurePose pose;
      pose.action = static_cast<FigureAction>(f.action);
      pose.phase = f.phase;
      pose.progress = f.progress;
      pose.runBlend = f.runBlend;
      RunnerFigure::Build(pose, Mat4::TRS(f.position, f.rotation, f.scale), parts);
      return;
    }
  ADD_FAILURE() << "no figure drawn";
}

// The head's height tells the figure's pose: standing, lying, or on the way.
float HeadHeight(const DrawList& list) {
  FigurePart parts[RunnerFigure::kPartCount];
  Pose(list, parts);
  // The matrix is column-major, with the translation in elements 12, 13 and 14, so 13 is the
  // height. It already includes the figure's own transform, and the figure stands at y = 0 in the
  // test that asks for it.
  return parts[1].local.m[13];
}

// Each case plays its steps in order on a fresh world and then judges the pose by the head alone.
// Standing and running share the same bounds, so these cases show that the figure is upright
// again, not that its legs move.
TEST(DrawListTest, FigureFallsOnDeathRisesOnGetUpAndRunsOnGetUpRun) {
  struct Step {
    const char* flag;  // switched on (the others in the sequence switched off), or nullptr
    float seconds;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    float minHead, maxHead;
  };
  const Case cases[] = {
      {"standing", {{nullptr, 0.5f}}, 1.5f, 1.8f},
      {"fallen after Death", {{"Death", 1.0f}}, 0.0f, 0.5f},
      {"halfway down", {{"Death", 0.2f}}, 0.5f, 1.5f},
      {"rising on GetUp", {{"Death", 1.0f}, {"GetUp", 0.4f}}, 0.5f, 1.5f},
      {"up again after GetUp", {{"Death", 1.0f}, {"GetUp", 1.0f}}, 1.5f, 1.8f},
      {"running after GetUpRun", {{"Death", 1.0f}, {"GetUp", 1.0f}, {"GetUpRun", 0.5f}}, 1.5f, 1.8f},
  };
  // The game's project names the bools that pose its figures.
  auto project = ProjectSettings::Load(VORN_CONTENT_DIR "/project.json");
  ASSERT_TRUE(project) << project.error;
  for (const Case& c : cases) {
    World world(*project);
    Load(world, R"({"id": "runner", "components": [{"type": "SkinnedMeshRenderer"}, {"type": "Animator"}]})");
    auto* animator = world.FindByFileId("runner")->GetComponent<Animator>();
    DrawList list;
    world.Step(kDt);
    for (const Step& s : c.steps) {
      if (s.flag) {
        // All three bools are cleared before one is set, with no Step in between, so the animator
        // is not stepped with two of them on or with none.
        for (const char* f : {"Death", "GetUp", "GetUpRun"}) animator->SetBool(f, false);
        animator->SetBool(s.flag, true);
      }
      // The margin keeps rounding in the summed time from adding a step: 0.2 s gives 12 steps, not
      // 13. By the data recorded for NearFigures a fall reaches 0.74 after 20 steps, which is 0.45
      // s in full, so after 12 steps the figure is about 0.44 of the way down.
      for (float t = 0; t < s.seconds - 1e-4f; t += kDt) {
        world.Step(kDt);
        list.Build(world, {540, 960});
      }
    }
    const float head = HeadHeight(list);
    EXPECT_GE(head, c.minHead) << c.name;
    EXPECT_LE(head, c.maxHead) << c.name;
  }
}

// What a figure's animator says reaches its pose however the draw list last saw it: drawn
// every frame, hidden while the bool changed, built twice in one frame, or skipping frames. A
// draw list built afresh reads every animator, so the kept one must pose alike.
TEST(DrawListTest, APoseFollowsItsAnimatorHoweverTheFigureWasLastDrawn) {
  auto project = ProjectSettings::Load(VORN_CONTENT_DIR "/project.json");
  ASSERT_TRUE(project) << project.error;
  World world(*project);
  Load(world, R"({"id": "a", "components": [{"type": "SkinnedMeshRenderer"}, {"type": "Animator"}]},
                 {"id": "b", "position": [1, 0, 0], "components": [{"type": "SkinnedMeshRenderer"}, {"type": "Animator"}]})");
  auto* renderer = world.FindByFileId("a")->GetComponent<SkinnedMeshRenderer>();
  auto* animator = world.FindByFileId("a")->GetComponent<Animator>();
  // Built again and again through the whole test, so it carries over whatever it remembers of
  // earlier frames. That memory is what the comparisons put to the test.
  DrawList kept;
  // The action and progress of every figure, in drawing order. The pairs are compared exactly, so
  // both lists have to emit the figures in the same order too.
  const auto poses = [](const DrawList& list) {
    std::vector<std::pair<uint32_t, float>> out;
    for (const MeshBatch& b : list.batches())
      for (const FigureInstance& f : list.figures(b)) out.emplace_back(f.action, f.progress);
    return out;
  };
  // Builds a second list from the world as it stands, without a Step, so both lists describe the
  // same moment.
  const auto expectAsFresh = [&](const char* when) {
    DrawList fresh;
    fresh.Build(world, {540, 960});
    EXPECT_EQ(poses(kept), poses(fresh)) << when;
  };
  // One ordinary frame, a Step and then a Build. The cases below leave this pattern on purpose by
  // building twice or stepping twice.
  const auto frame = [&] {
    world.Step(kDt);
    kept.Build(world, {540, 960});
  };
  for (int i = 0; i < 3; ++i) frame();
  animator->SetBool("Death", true);
  frame();
  expectAsFresh("a bool switched between frames");
  // The kept list first builds a frame without the figure, then the bools change, then it builds
  // another. Once shown again, the figure must not come back with the pose it had before it was
  // hidden.
  renderer->SetEnabled(false);
  frame();
  animator->SetBool("Death", false);
  animator->SetBool("GetUpRun", true);
  frame();
  renderer->SetEnabled(true);
  frame();
  expectAsFresh("a bool switched while the figure was hidden");
  // No Step lies between this change and the last build, so the world is still in the same frame.
  // A list that took an unchanged frame to mean unchanged animators would keep the old pose here.
  animator->SetBool("GetUp", true);
  kept.Build(world, {540, 960});
  expectAsFresh("a bool switched between two builds of one frame");
  // The bool changes and the figure is hidden within a frame that has already been built. The
  // second build therefore passes over the figure, and the change has to be noticed when it is
  // shown again a frame later.
  animator->SetBool("GetUp", false);
  renderer->SetEnabled(false);
  kept.Build(world, {540, 960});
  renderer->SetEnabled(true);
  frame();
  expectAsFresh("a bool switched before a second build of the frame that hid the figure");
  // The change falls between two Steps with no Build, so the kept list sees the world two frames
  // on from its last build.
  world.Step(kDt);
  animator->SetBool("Death", true);
  world.Step(kDt);
  kept.Build(world, {540, 960});
  expectAsFresh("a bool switched in a frame without a build");
}

// There is no Animator on this figure: the swing has to come from the movement of its object
// alone, and without movement the legs must stay still.
TEST(DrawListTest, FigureSwingsItsLimbsWhileItsObjectMoves) {
  for (const bool moving : {false, true}) {
    World world;
    Load(world, R"({"id": "runner", "components": [{"type": "SkinnedMeshRenderer"}]})");
    SceneObject& runner = *world.FindByFileId("runner");
    DrawList list;
    std::vector<float> kneeHeights;  // of the first shin, relative to the figure
    for (int i = 0; i < 40; ++i) {
      if (moving) runner.SetPosition({0, 0, static_cast<float>(i) * 0.1f});  // 6 m/s
      world.Step(kDt);
      list.Build(world, {540, 960});
      FigurePart parts[RunnerFigure::kPartCount];
      Pose(list, parts);
      // Element 14 is the part's z, so despite its name kneeHeights holds how far the shin is
      // ahead of or behind the figure. The figure's own z is taken off because it travels almost 4
      // m in 40 frames, which would otherwise pass for a swing.
      kneeHeights.push_back(parts[3].local.m[14] - runner.position().z);
    }
    // The first 20 frames are left out because the figure blends into its run gradually;
    // NearFigures records a blend of 0.95 after 30 frames. The spread is measured over the
    // remaining 20, a third of a second.
    const auto [lo, hi] = std::minmax_element(kneeHeights.begin() + 20, kneeHeights.end());
    if (moving) {
      EXPECT_GT(*hi - *lo, 0.2f) << "legs swing";
    } else {
      EXPECT_LT(*hi - *lo, 1e-4f) << "legs rest";
    }
  }
}

TEST(DrawListTest, OverlayLaysOutTextsButtonsAndRects) {
  struct Case {
    const char* name;
    std::string objects;
    int glyphs, rects;
  };
  // The glyph counts include the copies. "AB C" has three visible letters, each with a shadow,
  // which makes 6, and the space draws nothing. "AB" with an outline is two letters of nine copies
  // each, 18, with no shadow on top. A button's label has no shadow, so "GO" counts 2.
  const Case cases[] = {
      {"text (with its shadow)", R"({"id": "t", "components": [{"type": "UIText", "text": "AB C"}]})", 6, 0},
      {"two lines", R"({"id": "t", "components": [{"type": "UIText", "text": "+1\n+2"}]})", 8, 0},
      {"outlined text (eight dark copies round it)",
       R"({"id": "t", "components": [{"type": "UIText", "text": "AB", "outline": 2}]})", 18, 0},
      {"button and label", R"({"id": "b", "components": [{"type": "UIButton", "label": "GO"}]})", 2, 1},
      {"rectangle", R"({"id": "r", "components": [{"type": "UIRect"}]})", 0, 1},
      {"inactive object",
       R"({"id": "t", "active": false, "components": [{"type": "UIText", "text": "hidden"}, {"type": "UIRect"}]})", 0,
       0},
      {"disabled element", R"({"id": "t", "components": [{"type": "UIText", "enabled": false, "text": "hidden"}]})", 0,
       0},
  };
  for (const Case& c : cases) {
    World world;
    Load(world, c.objects);
    world.Step(kDt);
    DrawList list;
    list.SetFont(&Font());
    list.Build(world, {540, 960});
    EXPECT_EQ(list.glyphCount(), c.glyphs) << c.name;
    EXPECT_EQ(list.rectCount(), c.rects) << c.name;
    // Each glyph and each rectangle is one quad of two triangles, stored as six separate vertices.
    EXPECT_EQ(list.overlay().size(), static_cast<std::size_t>(6 * (c.glyphs + c.rects))) << c.name;
  }
}

TEST(DrawListTest, TextSitsOnItsAnchorAndShowAnimationScalesItUp) {
  World world;
  Load(
      world,
      R"({"id": "r", "components": [{"type": "UIRect", "anchor": [0.5, 0.25], "size": [200, 100]}, {"type": "UIShowAnimation", "duration": 0.5}]})");
  world.Step(kDt);
  DrawList list;
  // Builds the list anew and returns the rectangle's width. Every call also checks that the centre
  // is still on the anchor, at 0.5 × 540 = 270 and 0.25 × 960 = 240, so the animation has to scale
  // about the centre. The mean y is that centre because three of a quad's six vertices lie on each
  // horizontal edge.
  auto width = [&] {
    list.Build(world, {540, 960});
    float lo = 1e9f, hi = -1e9f, y = 0;
    for (const UIVertex& v : list.overlay()) lo = std::min(lo, v.x), hi = std::max(hi, v.x), y += v.y;
    EXPECT_NEAR(0.5f * (lo + hi), 270, 0.01f);
    EXPECT_NEAR(y / static_cast<float>(list.overlay().size()), 240, 0.01f);
    return hi - lo;
  };
  // Before Play is called the rectangle has its full size, although it carries a show animation.
  EXPECT_NEAR(width(), 200, 0.01f);
  world.FindByFileId("r")->GetComponent<UIShowAnimation>()->Play();
  world.Step(kDt);
  const float early = width();
  // Makes 16 steps since Play, about 0.27 s of the 0.5 s. The 30 further steps below bring it to
  // 0.77 s, well past the end, where the full width must be back.
  for (int i = 0; i < 15; ++i) world.Step(kDt);
  const float mid = width();
  for (int i = 0; i < 30; ++i) world.Step(kDt);
  EXPECT_LT(early, mid);
  EXPECT_LT(mid, 200);
  EXPECT_NEAR(width(), 200, 0.01f);
}

TEST(DrawListTest, TheLayoutKeepsItsProportionsOnAPhoneScreen) {
  // 390×844 CSS pixels at three device pixels each: one UI pixel is 1170 / 540 screen pixels.
  const Vec2 phone{1170, 2532};
  const float k = 1170.0f / 540;
  World world;
  Load(
      world,
      R"({"id": "r", "position": [0, 40, 0], "components": [{"type": "UIRect", "anchor": [0.5, 0.25], "size": [200, 100]}]})");
  // The size is given to the world's input as well as to Build. The two must agree, or the area
  // that catches a tap at the end would not match the rectangle drawn.
  world.input().SetScreenSize(phone);
  world.Step(kDt);
  // The scale is the smaller of the two ratios to 540 × 960. The phone gives 1170 / 540 = 2.17 and
  // 2532 / 960 = 2.64, so width decides; 1080 × 960 gives 2 and 1, so height does.
  EXPECT_FLOAT_EQ(UIElement::UIScale(phone), k);
  EXPECT_FLOAT_EQ(UIElement::UIScale({540, 960}), 1);
  EXPECT_FLOAT_EQ(UIElement::UIScale({1080, 960}), 1) << "a wide screen fits the reference's height";
  DrawList list;
  list.Build(world, phone);
  float lo = 1e9f, hi = -1e9f, bottom = 1e9f, top = -1e9f;
  for (const UIVertex& v : list.overlay()) {
    lo = std::min(lo, v.x), hi = std::max(hi, v.x);
    bottom = std::min(bottom, v.y), top = std::max(top, v.y);
  }
  EXPECT_NEAR(hi - lo, 200 * k, 0.01f);
  EXPECT_NEAR(top - bottom, 100 * k, 0.01f);
  EXPECT_NEAR(0.5f * (lo + hi), 585, 0.01f);
  // The anchor is a fraction of the real screen, while the offset of 40 is in UI pixels and is
  // scaled: 633 + 86.7 = 719.7.
  EXPECT_NEAR(0.5f * (bottom + top), 0.25f * 2532 + 40 * k, 0.01f);
  // A tap is caught by the rectangle as drawn.
  const UIRect& rect = *world.FindByFileId("r")->GetComponent<UIRect>();
  EXPECT_TRUE(rect.Contains({hi - 1, top - 1}));
  EXPECT_FALSE(rect.Contains({hi + 1, top - 1}));
}

// Two rectangles are pinned to the same world spot and differ by a screenOffset of 26. At 540 ×
// 960 the UI scale is 1, so their centres must lie 26 screen pixels apart however far away the
// spot is.
TEST(DrawListTest, AWorldLabelKeepsItsOffsetFromItsSpotAtEveryDistance) {
  float offsets[3] = {};
  const float distances[] = {6, 25, 80};
  for (int i = 0; i < 3; ++i) {
    World world;
    const std::string z = std::to_string(distances[i]);
    Load(
        world,
        R"({"id": "bar", "position": [0, 3, )" + z +
            R"(], "components": [{"type": "UIRect", "worldSpace": true, "size": [120, 10]}]},
                    {"id": "mark", "position": [0, 3, )" +
            z +
            R"(], "components": [{"type": "UIRect", "worldSpace": true, "size": [10, 10], "screenOffset": [0, 26]}]})");
    world.Step(kDt);
    DrawList list;
    list.Build(world, {540, 960});
    ASSERT_EQ(list.overlay().size(), 12u);
    float bar = 0, mark = 0;
    // Sums the y of both quads at once. The first three vertices of a quad are different corners,
    // so the x differences add up to one or two widths: 10 or 20 for the mark, at least 120 for
    // the bar, with 30 between them.
    for (int v = 0; v < 6; ++v) {
      const float a = list.overlay()[static_cast<std::size_t>(v)].y,
                  b = list.overlay()[static_cast<std::size_t>(v + 6)].y;
      // The wider quad is the bar, whichever is drawn first.
      const bool firstIsBar =
          std::fabs(list.overlay()[0].x - list.overlay()[1].x) + std::fabs(list.overlay()[0].x - list.overlay()[2].x) >
          30;
      bar += firstIsBar ? a : b;
      mark += firstIsBar ? b : a;
    }
    // Each sum covers six vertices, so a sixth of the difference is the distance between the two
    // centres.
    offsets[i] = (mark - bar) / 6;
  }
  for (const float o : offsets) EXPECT_NEAR(o, 26, 0.01f);
}

TEST(DrawListTest, TrailsAreRibbonsAndParticlesAreQuads) {
  World world;
  Load(world, R"({"id": "trail", "components": [{"type": "TrailRenderer", "minVertexDistance": 0.05}]},
                 {"id": "fx", "components": [{"type": "ParticleSystem", "playOnAwake": true, "burstCount": 25, "startLifetime": 5}]})");
  SceneObject& trail = *world.FindByFileId("trail");
  // Every move of 1 m is far beyond the minimum vertex distance of 0.05, so each Step adds a point
  // and the trail ends up with ten.
  for (int i = 0; i < 10; ++i) {
    trail.SetPosition({0, 0, static_cast<float>(i)});
    world.Step(kDt);
  }
  DrawList list;
  list.Build(world, {540, 960});
  ASSERT_EQ(trail.GetComponent<TrailRenderer>()->positionCount(), 10);
  // Two vertices for each of the ten points, and two triangles, six indices, for each of the nine
  // stretches between them. The indices must therefore stay below 20.
  EXPECT_EQ(list.ribbons().size(), 2u * 10);
  EXPECT_EQ(list.ribbonIndices().size(), 6u * 9);
  EXPECT_LT(*std::max_element(list.ribbonIndices().begin(), list.ribbonIndices().end()), 20u);
  // With a lifetime of 5 s none of the 25 particles of the burst has died after ten steps, a sixth
  // of a second.
  EXPECT_EQ(list.particles().size(), 25u);
  // The ribbon keeps its width across the track (the camera looks along it from above).
  const RibbonVertex& a = list.ribbons()[0];
  const RibbonVertex& b = list.ribbons()[1];
  // The first two vertices are the two edges of the ribbon at the same point, so their distance is
  // its width. The scene sets no width, so 0.3 is the default.
  EXPECT_NEAR(std::hypot(a.position[0] - b.position[0], a.position[1] - b.position[1], a.position[2] - b.position[2]),
              0.3f, 1e-3f);
}

TEST(DrawListTest, NoiseChannelShakesTheCameraSmoothly) {
  struct Case {
    float amplitude, frequency;
    bool shakes;
  };
  // A gain of zero in either amplitude or frequency must leave the camera exactly at rest; the
  // other two cases must shake it.
  for (const Case& c : {Case{0, 1, false}, Case{1, 0, false}, Case{1, 1, true}, Case{3, 2, true}}) {
    World world;
    ASSERT_TRUE(world
                    .LoadSceneJson(R"({"objects": [{"id": "cam", "position": [0, 5, -10],
      "components": [{"type": "Camera"}, {"type": "VirtualCamera"}]}]})")
                    .ok());
    auto* vcam = world.FindByFileId("cam")->GetComponent<VirtualCamera>();
    vcam->GetNoise()->amplitudeGain = c.amplitude;
    vcam->GetNoise()->frequencyGain = c.frequency;
    DrawList list;
    float largest = 0, largestStep = 0;
    // Starts at the resting position, so a jump in the very first frame counts as a step as well.
    Vec3 previous{0, 5, -10};
    for (int i = 0; i < 120; ++i) {
      world.Step(kDt);
      list.Build(world, {540, 960});
      const Vec3 eye = list.camera().eye;
      largest = std::max(largest, (eye - Vec3{0, 5, -10}).Length());
      largestStep = std::max(largestStep, (eye - previous).Length());
      previous = eye;
    }
    const float metres = vcam->noiseAmplitude * c.amplitude;
    if (!c.shakes) {
      EXPECT_EQ(largest, 0) << c.amplitude << " " << c.frequency;
      continue;
    }
    // The lower bound shows that the camera really moves within the two seconds. The upper one
    // leaves room for both axes at full swing together, which is √2, or about 1.41, times the
    // amplitude.
    EXPECT_GT(largest, 0.2f * metres);
    EXPECT_LE(largest, 1.5f * metres);
    // Smooth: no jump bigger than the noise can move in one frame (slope 3 on two axes).
    const float perFrame = 3.0f * std::sqrt(2.0f) * metres * vcam->noiseFrequency * c.frequency * kDt;
    EXPECT_LT(largestStep, perFrame);
  }
}

// A few near figures after half a second: running, turned and sized, falling, running on the
// spot, and one carried by a moving, turned and scaled parent. Their draw data are recorded.
std::vector<FigureInstance> NearFigures() {
  // EXPECT here, since ASSERT cannot be used in a function that returns a value.
  auto project = ProjectSettings::Load(VORN_CONTENT_DIR "/project.json");
  EXPECT_TRUE(project) << project.error;
  World world(*project);
  Load(world, R"({"id": "runner", "components": [{"type": "SkinnedMeshRenderer"}, {"type": "Animator"}]},
                 {"id": "turned", "position": [2, 0, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
                  "components": [{"type": "SkinnedMeshRenderer", "height": 0.9, "material": {"color": [1, 0.5, 0, 1]}}]},
                 {"id": "fallen", "position": [-2, 0, 4], "components": [{"type": "SkinnedMeshRenderer"}, {"type": "Animator"}]},
                 {"id": "onTheSpot", "position": [-3, 0, 1], "components": [{"type": "SkinnedMeshRenderer"}, {"type": "Animator"}]},
                 {"id": "carrier", "position": [0, 0, 6], "rotation": [0, 30, 0], "scale": [1.5, 1.5, 1.5],
                  "children": [{"id": "carried", "position": [1, 0, 0],
                    "components": [{"type": "SkinnedMeshRenderer", "material": {"color": [0.2, 0.9, 0.3, 0.5]}}]}]})");
  SceneObject& runner = *world.FindByFileId("runner");
  SceneObject& carrier = *world.FindByFileId("carrier");
  // This figure does not move, so its run comes from the bool alone. Its recorded blend is a full
  // 1, and its phase is 4.5 after 30 steps, 0.15 a step.
  world.FindByFileId("onTheSpot")->GetComponent<Animator>()->SetBool("Running", true);
  DrawList list;
  for (int i = 0; i < 30; ++i) {
    runner.SetPosition({0, 0, static_cast<float>(i) * 0.1f});
    // Moved along the world's x, so the carrier's own turn does not bend its path: 30 steps of
    // 0.05 bring it to x = 1.5. The carried figure then stands at 1.5 + 1.5 × cos 30° = 2.799 and
    // z = 6 − 1.5 × sin 30° = 5.25, as recorded.
    carrier.Translate({0.05f, 0, 0}, Space::World);
    // Leaves 20 steps of falling, so the figure is caught on its way down, at a progress of 0.74.
    if (i == 10) world.FindByFileId("fallen")->GetComponent<Animator>()->SetBool("Death", true);
    world.Step(kDt);
    list.Build(world, {540, 960});
  }
  // The instances are copied because the world and the draw list end with this function.
  std::vector<FigureInstance> out;
  for (const MeshBatch& b : list.batches())
    for (const FigureInstance& f : list.figures(b)) out.push_back(f);
  return out;
}

TEST(DrawListTest, NearFiguresKeepTheirDrawData) {
  // Recorded before far figures got their impostors: near figures are drawn exactly as before.
  const FigureInstance want[] = {
      {{0, 0, 2.9000001f}, 5.10508919f, {1, 1, 1}, 0.952898681f, {0, 0, 0, 1}, {1, 1, 1, 1}, 1, 1},
      {{2, 0, 3}, 0, {1, 1, 1}, 0, {0, 0.707106769f, 0, 0.707106769f}, {1, 0.5f, 0, 1}, 0, 1},
      {{-2, 0, 4}, 0, {1, 1, 1}, 0, {0, 0, 0, 1}, {1, 1, 1, 1}, 2, 0.740740776f},
      {{-3, 0, 1}, 4.5f, {1, 1, 1}, 1, {0, 0, 0, 1}, {1, 1, 1, 1}, 1, 1},
      {{2.79903793f, 0, 5.25f},
       5.69413471f,
       {1.5f, 1.5f, 1.5f},
       0.952898681f,
       {0, 0.258819044f, 0, 0.965925813f},
       {0.200000003f, 0.899999976f, 0.300000012f, 0.5f},
       1,
       1},
  };
  // Compared entry by entry, so the order in which the list draws the figures is part of what is
  // held fixed.
  const std::vector<FigureInstance> got = NearFigures();
  // Has to stop the test on a mismatch, since the loop below uses the size of got to index want.
  ASSERT_EQ(got.size(), std::size(want));
  for (std::size_t i = 0; i < got.size(); ++i) {
    const FigureInstance &g = got[i], &w = want[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(g.position, w.position);
    // Exact equality is meant. The recorded values have up to nine significant digits, which is
    // enough to give back the very same float.
    EXPECT_EQ(g.phase, w.phase);
    EXPECT_EQ(g.scale, w.scale);
    EXPECT_EQ(g.runBlend, w.runBlend);
    EXPECT_EQ(g.rotation, w.rotation);
    // The colour is compared one channel at a time because EXPECT_EQ on plain arrays would compare
    // their addresses.
    for (int c = 0; c < 4; ++c) EXPECT_EQ(g.color[c], w.color[c]);
    EXPECT_EQ(g.action, w.action);
    EXPECT_EQ(g.progress, w.progress);
  }
}

}  // namespace
}  // namespace vorn

// The window back end draws what the camera should see: ground and track, figures posed on the
// GPU, crowd, shadows, sky and fog, particles, the shield and the overlay texts and buttons,
// checked by region statistics.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <stb/stb_image.h>

#include "engine/draw/RunnerFigure.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/UIElements.h"
#include "engine/scene/World.h"
#include "tests/window/GlSceneFixture.h"

namespace vorn::testing {
namespace {

const std::string kTestData = VORN_CONTENT_DIR "/../tests/data/window";

ProjectSettings Project() {
  auto project = ProjectSettings::Load(VORN_CONTENT_DIR "/project.json");
  EXPECT_TRUE(project) << project.error;
  return project ? *project : ProjectSettings{};
}

bool NearWhite(Rgba c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }

// Where the camera sees a world point, in pixels (y up).
Vec2 Seen(const DrawList& list, Vec3 p) {
  Vec2 px;
  EXPECT_TRUE(list.WorldToScreen(p, px));
  return px;
}

using RenderTest = GlSceneTest;

TEST_F(RenderTest, EngineDemoShowsSkyGroundBoxAndTitle) {
  World world(Project());
  ASSERT_TRUE(world.LoadSceneFile(VORN_CONTENT_DIR "/scenes/engine-demo.json").ok());
  for (int i = 0; i < 30; ++i) world.Step(1.0f / 60);
  const Image image = Render(world);
  ASSERT_EQ(image.width, 540);
  ASSERT_EQ(image.height, 960);

  const Rgba sky{0.55f, 0.75f, 0.95f, 1};
  const Vec2 box = Seen(list(), {0, 0.5f, 0});
  const Vec2 ground = Seen(list(), {1.5f, 0, -1});
  struct Region {
    const char* what;
    Vec2 centre;
    Rgba colour;
  };
  const Region regions[] = {
      {"sky above the horizon", {60, 760}, sky},
      {"ground beside the box", ground, {0.35f, 0.6f, 0.35f, 1}},
      {"box", box, {0.9f, 0.4f, 0.2f, 1}},
  };
  for (const Region& r : regions)
    EXPECT_GT(image.Fraction(r.centre, {6, 6}, [&](Rgba c) { return ChromaDistance(c, r.colour) < 0.08f; }), 0.9f)
        << r.what << " at " << r.centre.x << "," << r.centre.y;

  // The title: white glyphs around its anchor, none in the open sky beside it.
  EXPECT_GT(image.Fraction({270, 864}, {130, 22}, NearWhite), 0.08f);
  EXPECT_EQ(image.Fraction({270, 700}, {130, 22}, NearWhite), 0.0f);
}

TEST_F(RenderTest, ParadeShowsRunnerCrowdTrailSparksAndOverlay) {
  World world(Project());
  auto loaded = world.LoadSceneFile(kTestData + "/parade.json");
  ASSERT_TRUE(loaded.ok()) << loaded.error;
  SceneObject* runner = world.FindByFileId("runner");
  SceneObject* shield = world.FindByFileId("shield");
  ASSERT_TRUE(runner && shield);
  // The runner runs 3 m forward, drawing its trail; the shield moves with it.
  for (int i = 0; i < 60; ++i) {
    runner->SetPosition({std::sin(i * 0.1f) * 0.8f, 0, i * 0.05f});
    shield->SetPosition(runner->position() + Vec3{0, 1, 0});
    world.Step(1.0f / 60);
  }
  const Image image = Render(world);
  std::string out = ::testing::TempDir() + "parade.png";
  GlRenderer::WritePng(out, image.width, image.height, image.rgba);

  EXPECT_GT(image.LuminanceDeviation(), 20.0f);
  EXPECT_EQ(list().figureCount(), 8);

  const Rgba ally{0.2f, 0.45f, 1, 1};
  const Vec3 clones[] = {{-1.5f, 1.2f, 6}, {0.5f, 1.2f, 6}, {0, 1.2f, 7.2f}};
  for (const Vec3& c : clones)
    EXPECT_GT(image.Fraction(Seen(list(), c), {3, 3}, [&](Rgba p) { return ChromaDistance(p, ally) < 0.15f; }), 0.5f)
        << "clone at " << c.x << "," << c.z;

  // The runner's body shows through its shield, red-tinted blue.
  const Vec2 body = Seen(list(), runner->position() + Vec3{0, 1.2f, 0});
  EXPECT_GT(image.Fraction(body, {3, 3}, [](Rgba p) { return p.r > p.g + 0.1f; }), 0.5f);

  // The track: between the runner and the crowd, on the ground.
  const Vec2 track = Seen(list(), {-2.5f, 0, 3});
  EXPECT_GT(image.Fraction(track, {4, 4}, [](Rgba p) { return p.r < 0.45f && std::fabs(p.r - p.b) < 0.1f; }), 0.9f);

  // Sparks: yellow near the fountain.
  const Vec2 sparks = Seen(list(), {3, 1, 4});
  EXPECT_GT(image.Fraction(sparks, {60, 60}, [](Rgba p) { return p.r > 0.7f && p.g > 0.55f && p.b < 0.4f; }), 0.02f);

  // The trail behind the runner: yellow on the track.
  const Vec2 trail = Seen(list(), {std::sin(3.0f) * 0.8f, 0, 1.5f});
  EXPECT_GT(image.Fraction(trail, {30, 20}, [](Rgba p) { return p.r > 0.5f && p.g > 0.45f && p.b < 0.35f; }), 0.02f);

  // The counter's text near the top, the green button with its label at the bottom.
  EXPECT_GT(image.Fraction({270, 816}, {70, 30}, NearWhite), 0.1f);
  EXPECT_GT(image.Fraction({160, 115}, {8, 8}, [](Rgba p) { return p.g > 0.6f && p.r < 0.3f; }), 0.9f);
  EXPECT_GT(image.Fraction({270, 115}, {100, 14}, NearWhite), 0.08f);
}

TEST_F(RenderTest, DisabledRendererAndInactiveObjectAreNotDrawn) {
  const char* scene = R"({"objects": [
    {"id": "cam", "position": [0, 1, -5], "components": [{"type": "Camera", "backgroundColor": [0, 0, 0, 1]}]},
    {"id": "a", "position": [-1, 0, 0], "components": [{"type": "SkinnedMeshRenderer", "material": {"color": [1, 0, 0, 1]}}]},
    {"id": "b", "position": [1, 0, 0], "components": [{"type": "MeshRenderer", "material": {"shader": "unlit", "color": [0, 1, 0, 1]}}]}
  ]})";
  struct Case {
    const char* name;
    bool hideFigure;
    bool deactivateBox;
  };
  const Case cases[] = {
      {"both shown", false, false}, {"figure renderer disabled", true, false}, {"box object inactive", false, true}};
  for (const Case& c : cases) {
    World world;
    ASSERT_TRUE(world.LoadSceneJson(scene).ok());
    world.Step(1.0f / 60);
    if (c.hideFigure) world.FindByFileId("a")->GetComponent<SkinnedMeshRenderer>()->SetEnabled(false);
    if (c.deactivateBox) world.FindByFileId("b")->SetActive(false);
    const Image image = Render(world);
    const float red =
        image.Fraction(Seen(list(), {-1, 1.2f, 0}), {3, 3}, [](Rgba p) { return p.r > 0.2f && p.g < 0.1f; });
    const float green =
        image.Fraction(Seen(list(), {1, 0, 0}), {3, 3}, [](Rgba p) { return p.g > 0.9f && p.r < 0.1f; });
    EXPECT_EQ(red > 0.9f, !c.hideFigure) << c.name;
    EXPECT_EQ(green > 0.9f, !c.deactivateBox) << c.name;
  }
}

// The vertex shader poses each figure from its one instance as RunnerFigure::Build does on the
// CPU: seen from the side, the head (drawn lighter than the body) is where the reference puts it.
TEST_F(RenderTest, FigureShaderPosesTheFigureAsTheReferenceDoes) {
  struct Case {
    const char* name;
    const char* flag;  // animator bool switched on, or nullptr
    bool runs;
  };
  const Case cases[] = {{"standing", nullptr, false}, {"running", nullptr, true}, {"fallen", "Fall", false}};
  ProjectSettings project;
  project.figureBools.fall = "Fall";
  for (const Case& c : cases) {
    World world(project);
    ASSERT_TRUE(world
                    .LoadSceneJson(R"({"objects": [
      {"id": "cam", "position": [7, 1, 0], "rotation": [0, -90, 0], "components": [{"type": "Camera", "backgroundColor": [0, 0, 0, 1]}]},
      {"id": "runner", "components": [{"type": "Animator"},
        {"type": "SkinnedMeshRenderer", "material": {"shader": "unlit", "color": [1, 0, 0, 1]}}]}]})")
                    .ok());
    SceneObject& runner = *world.FindByFileId("runner");
    if (c.flag) runner.GetComponent<Animator>()->SetBool(c.flag, true);
    for (int i = 0; i < 50; ++i) {
      if (c.runs) runner.SetPosition({0, 0, std::fmod(static_cast<float>(i) * 0.1f, 1.0f) - 0.5f});
      world.Step(1.0f / 60);
      list().Build(world, {540, 960});
    }
    const Image image = Render(world);
    // The reference pose of the instance just drawn.
    const MeshBatch& batch = list().batches()[0];
    ASSERT_EQ(list().figures(batch).size(), 1u) << c.name;
    const FigureInstance& f = list().figures(batch)[0];
    FigurePose pose;
    pose.action = static_cast<FigureAction>(f.action);
    pose.phase = f.phase;
    pose.progress = f.progress;
    pose.runBlend = f.runBlend;
    FigurePart parts[RunnerFigure::kPartCount];
    RunnerFigure::Build(pose, Mat4::TRS(f.position, f.rotation, f.scale), parts);
    const Vec2 head = Seen(list(), {parts[1].local.m[12], parts[1].local.m[13], parts[1].local.m[14]});
    // The centre of the head's pixels: red lightened towards white.
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const Rgba p = image.At(x, y);
        if (p.r > 0.9f && p.g > 0.25f && p.g < 0.45f && std::fabs(p.g - p.b) < 0.05f) sx += x, sy += y, ++n;
      }
    ASSERT_GT(n, 50) << c.name << ": no head drawn";
    EXPECT_NEAR(sx / n, head.x, 4) << c.name;
    EXPECT_NEAR(sy / n, head.y, 4) << c.name;
  }
}

// A far figure is drawn as its impostor: seen through a narrow lens, its body, legs and lighter
// head stand where the figure stands, and the air beside it stays clear.
TEST_F(RenderTest, AFarFigureIsDrawnAsItsImpostor) {
  World world;
  ASSERT_TRUE(world
                  .LoadSceneJson(R"({"objects": [
    {"id": "cam", "position": [0, 1, -80], "components": [{"type": "Camera", "fieldOfView": 6, "backgroundColor": [0, 0, 0, 1]}]},
    {"id": "runner", "components": [{"type": "SkinnedMeshRenderer", "material": {"shader": "unlit", "color": [1, 0, 0, 1]}}]}]})")
                  .ok());
  world.Step(1.0f / 60);
  const Image image = Render(world);
  ASSERT_EQ(list().batches().size(), 1u);
  ASSERT_EQ(list().batches()[0].detail, FigureDetail::Impostor);
  auto red = [](Rgba p) { return p.r > 0.9f && p.g < 0.1f; };
  auto head = [](Rgba p) { return p.r > 0.9f && p.g > 0.25f && p.g < 0.45f; };
  EXPECT_GT(image.Fraction(Seen(list(), {0, 1.2f, 0}), {3, 3}, red), 0.9f) << "the body";
  EXPECT_GT(image.Fraction(Seen(list(), {0.1f, 0.45f, 0}), {2, 2}, red), 0.9f) << "a leg";
  EXPECT_GT(image.Fraction(Seen(list(), {0, 1.68f, 0}), {3, 3}, head), 0.9f) << "the head";
  EXPECT_EQ(image.Fraction(Seen(list(), {0.6f, 1.2f, 0}), {3, 3}, red), 0) << "beside the body";
  EXPECT_EQ(image.Fraction(Seen(list(), {0, 2.1f, 0}), {3, 3}, red), 0) << "over the head";
}

// The camera's sky gradient fills the view above the ground, its fog swallows what is far, and
// every figure has a soft shadow on the ground.
TEST_F(RenderTest, SkyGradientFogAndShadows) {
  World world;
  ASSERT_TRUE(world
                  .LoadSceneJson(R"({"objects": [
    {"id": "cam", "position": [0, 2, -6], "rotation": [10, 0, 0], "components": [{"type": "Camera",
      "skyTopColor": [0.1, 0.2, 0.8, 1], "skyHorizonColor": [0.9, 0.8, 0.6, 1], "fogColor": [0.9, 0.8, 0.6, 1],
      "fogStart": 20, "fogEnd": 60, "lightDirection": [0, -1, 0], "ambient": 0.5}]},
    {"id": "ground", "scale": [4, 1, 10], "position": [0, 0, 45],
     "components": [{"type": "MeshRenderer", "shape": "plane", "material": {"color": [1, 1, 1, 1]}}]},
    {"id": "runner", "components": [{"type": "SkinnedMeshRenderer", "material": {"color": [0.2, 0.4, 1, 1]}}]},
    {"id": "near", "position": [2.5, 0.5, 3], "components": [{"type": "MeshRenderer", "material": {"shader": "unlit", "color": [0, 1, 0, 1]}}]},
    {"id": "far", "position": [0, 2, 80], "scale": [8, 4, 1],
     "components": [{"type": "MeshRenderer", "material": {"shader": "unlit", "color": [0, 1, 0, 1]}}]}]})")
                  .ok());
  world.Step(1.0f / 60);
  const Image image = Render(world);
  GlRenderer::WritePng(::testing::TempDir() + "sky-fog-shadow.png", image.width, image.height, image.rgba);
  const Rgba top{0.1f, 0.2f, 0.8f, 1}, horizon{0.9f, 0.8f, 0.6f, 1};
  const Rgba high = image.At(20, image.height - 3);
  EXPECT_LT(Distance(high, top), Distance(high, horizon)) << "the top of the view is the sky's top colour";
  const Vec2 justAbove = Seen(list(), {-15, 3, 100});
  EXPECT_LT(Distance(image.At(static_cast<int>(justAbove.x), static_cast<int>(justAbove.y)), horizon), 0.15f)
      << "near the horizon the sky is the horizon colour";
  EXPECT_GT(image.Fraction(Seen(list(), {2.5f, 0.5f, 3}), {3, 3}, [](Rgba p) { return p.g > 0.95f && p.r < 0.05f; }),
            0.9f)
      << "a near box keeps its colour";
  EXPECT_GT(image.Fraction(Seen(list(), {0, 2, 79.5f}), {3, 3}, [&](Rgba p) { return Distance(p, horizon) < 0.05f; }),
            0.9f)
      << "a box beyond the fog's end is all fog";
  // Beside the feet, the ground is darker than in the open.
  const Rgba open =
      image.At(static_cast<int>(Seen(list(), {1.5f, 0, 0}).x), static_cast<int>(Seen(list(), {1.5f, 0, 0}).y));
  const Vec2 besideFeet = Seen(list(), {0.25f, 0, -0.05f});
  const Rgba shaded = image.At(static_cast<int>(besideFeet.x), static_cast<int>(besideFeet.y));
  EXPECT_GT(open.r, 0.9f);
  EXPECT_LT(shaded.r, open.r - 0.15f);
  EXPECT_NEAR(shaded.r, shaded.b, 0.02f) << "a shadow darkens without tinting";
}

// The demo scenes through the runner's --screenshot: non-blank, with the figures and texts
// where the same run, replayed here, says the camera sees them.
TEST_F(RenderTest, DemoScenesRenderThroughTheRunner) {
  int checked = 0;
  for (const char* name : {"runner-demo", "battle-demo"}) {
    const std::string scene = std::string(VORN_CONTENT_DIR) + "/scenes/" + name + ".json";
    if (!std::filesystem::exists(scene)) continue;
    SCOPED_TRACE(name);
    const std::string png = ::testing::TempDir() + name + ".png";
    const std::string dataDir = ::testing::TempDir() + name + "-data";
    std::filesystem::create_directories(dataDir);
    const std::string command = std::string(VORN_RUNNER_EXE) + " --scene " + scene + " --frames 90 --dt 0.0166667" +
                                " --data-dir " + dataDir + " --screenshot " + png + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int w = 0, h = 0, n = 0;
    uint8_t* data = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(data, data + static_cast<std::size_t>(w * h * 4));
    stbi_image_free(data);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    EXPECT_GT(image.LuminanceDeviation(), 15.0f);
    // The bottom middle of the screen shows the track, not the sky.
    const Rgba sky{0.55f, 0.75f, 0.95f, 1};
    EXPECT_LT(image.Fraction({270, 200}, {40, 40}, [&](Rgba p) { return Distance(p, sky) < 0.05f; }), 0.5f);
    // Somewhere a figure's colour shows.
    World world(Project());
    ASSERT_TRUE(world.LoadSceneFile(scene).ok());
    world.Step(1.0f / 60);
    DrawList probe;
    probe.Build(world, {540, 960});
    int figures = 0, seen = 0;
    for (SkinnedMeshRenderer* r : world.FindObjectsOfType<SkinnedMeshRenderer>()) {
      if (!r->enabled() || !r->sharedMaterial) continue;
      Vec2 px;
      if (!probe.WorldToScreen(r->object().position() + Vec3{0, 1.2f, 0}, px) || px.x < 0 || px.y < 0 || px.x > 540 ||
          px.y > 960) {
        continue;
      }
      ++figures;
      const Rgba want = r->sharedMaterial->color();
      for (int dy = -200; dy <= 200 && seen < figures; dy += 4)
        if (image.Fraction({px.x, px.y + static_cast<float>(dy)}, {30, 2},
                           [&](Rgba p) { return ChromaDistance(p, want) < 0.06f; }) > 0.01f)
          ++seen;
      if (figures >= 5) break;
    }
    if (figures > 0) {
      EXPECT_GT(seen, 0);
    }
    ++checked;
  }
  if (checked == 0) GTEST_SKIP() << "no demo scenes yet";
}

}  // namespace
}  // namespace vorn::testing

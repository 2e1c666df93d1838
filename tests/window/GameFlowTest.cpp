// The game as a player meets it in a window: the title, then the level; the clone counter that
// pops and fades; the HUD reading 0 for a fallen fortress; pause and resume.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "combat/DestructableBox.h"
#include "engine/core/Services.h"
#include "engine/render/UIElements.h"
#include "engine/scene/World.h"
#include "level/PauseMenu.h"
#include "level/PlayerData.h"
#include "level/SaveLoadSystem.h"
#include "tests/window/GlSceneFixture.h"

namespace vorn::testing {
namespace {

constexpr float kDt = 1.0f / 60;

ProjectSettings Project() {
  auto project = ProjectSettings::Load(VORN_CONTENT_DIR "/project.json");
  EXPECT_TRUE(project) << project.error;
  return project ? *project : ProjectSettings{};
}

class GameFlowTest : public GlSceneTest {
 protected:
  void SetUp() override {
    GlSceneTest::SetUp();
    if (IsSkipped()) return;
    // The process id keeps runs from two build folders on one machine out of each other's way.
    dataDir =
        std::filesystem::path(::testing::TempDir()) / (std::string("flow-") + std::to_string(::getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    world.SetStorage(MakeDirectoryStorage(dataDir.string()));
  }
  void TearDown() override { std::filesystem::remove_all(dataDir); }

  // Frames with the given touch (none by default) and the Escape key held or not.
  void Frames(int n, const Touch* touch = nullptr, bool escape = false) {
    for (int i = 0; i < n; ++i) {
      InputState& input = world.input();
      input.BeginFrame(kDt);
      if (touch) input.AddTouch(*touch);
      input.SetButton("Cancel", escape);
      input.EndInput();
      world.Step(kDt);
    }
  }
  void Drag(int frames) {
    Touch t;
    t.position = {270, 300};
    t.deltaPosition = {3, 0};
    t.phase = TouchPhase::Moved;
    Frames(frames, &t);
  }
  void LoadLevel(const char* name) {
    auto file = world.project().SceneFile(name);
    ASSERT_TRUE(file);
    ASSERT_TRUE(world.LoadSceneFile(*file).ok());
    Frames(2);
  }
  SceneObject& Object(const char* id) {
    SceneObject* o = world.FindByFileId(id);
    EXPECT_NE(o, nullptr) << id;
    return *o;
  }
  template <class T>
  T& Component(const char* id) {
    T* c = Object(id).GetComponent<T>();
    EXPECT_NE(c, nullptr) << id;
    return *c;
  }
  // Share of a box around a screen point whose pixels are near a colour.
  static float Near(const Image& image, Vec2 at, Vec2 half, Rgba colour, float tolerance = 0.12f) {
    return image.Fraction(at, half, [&](Rgba p) { return Distance(p, colour) < tolerance; });
  }

  std::filesystem::path dataDir;
  World world{Project()};
};

TEST_F(GameFlowTest, TheTitleShowsTheLevelReachedAndATapLoadsIt) {
  ASSERT_TRUE(VornRunner::SaveLoadSystem::WriteSaveFile(VornRunner::SaveLoadSystem::SavePath(),
                                                        VornRunner::PlayerData(std::string("Day 2"), 5)));
  ASSERT_TRUE(world.LoadSceneFile(*world.project().SceneFile("Start")).ok());
  Frames(30);
  EXPECT_EQ(Component<UIText>("level").text, "Level reached: Day 2");
  const Image title = Render(world);
  // "Tap to play" in white near the bottom, the gold title near the top.
  const Vec2 prompt = Component<UIText>("prompt").ScreenCenter();
  EXPECT_GT(Near(title, prompt, {120, 20}, {1, 1, 1, 1}, 0.2f), 0.05f);
  EXPECT_GT(Near(title, Component<UIText>("title").ScreenCenter(), {200, 30}, {1, 0.86f, 0.3f, 1}, 0.2f), 0.05f);

  // Waiting does nothing; a tap (down, then up) opens the saved level.
  Frames(60);
  EXPECT_EQ(world.FindByFileId("levelManager"), nullptr);
  Touch tap;
  tap.position = {270, 480};
  Frames(1, &tap);
  tap.phase = TouchPhase::Ended;
  Frames(1, &tap);
  Frames(3);
  EXPECT_EQ(world.sceneName(), "Day 2");
  ASSERT_NE(world.FindByFileId("levelManager"), nullptr);
  const Image level = Render(world);
  EXPECT_LT(Near(level, prompt, {120, 20}, {1, 1, 1, 1}, 0.2f), 0.01f) << "the title is gone";
  EXPECT_EQ(Component<UIText>("hud/title").text, "Day 2");
}

TEST_F(GameFlowTest, TheCloneCounterPopsHoldsAndFades) {
  LoadLevel("Day 1");
  Frames(120);  // the camera has come down to the runner
  // A release shows the counter as the trail does: its text, the object, the show animation.
  SceneObject& counter = Object("hud/counter");
  auto& text = Component<UIText>("hud/counter");
  const Vec2 at = text.ScreenCenter();
  const Rgba green = text.color;
  const float before = Near(Render(world), at, {70, 30}, green, 0.2f);
  text.SetText("+12");
  counter.SetActive(true);
  Component<UIShowAnimation>("hud/counter").Play();

  Frames(3);  // 0.05 s: still swelling
  EXPECT_LT(Component<UIShowAnimation>("hud/counter").CurrentScale(), 1.0f);
  Frames(6);  // 0.15 s: past full size, swinging back
  EXPECT_GT(Component<UIShowAnimation>("hud/counter").CurrentScale(), 1.1f);
  Frames(27);  // 0.6 s: held, in full
  EXPECT_EQ(Component<UIShowAnimation>("hud/counter").CurrentScale(), 1.0f);
  const Image held = Render(world);
  EXPECT_GT(Near(held, at, {70, 30}, green, 0.2f), before + 0.05f);
  Frames(60);  // 1.6 s: faded away, though the object is still active
  EXPECT_TRUE(counter.activeInHierarchy());
  const Image faded = Render(world);
  EXPECT_LT(Near(faded, at, {70, 30}, green, 0.2f), before + 0.005f);
}

TEST_F(GameFlowTest, TheHudReadsZeroForTheFallenFortressAndTheOutcomeScreenHasNoHintOverIt) {
  LoadLevel("Day 1");
  EXPECT_EQ(Component<UIText>("hud/enemyHealth").text, "800");
  EXPECT_EQ(Component<UIText>("hud/allyHealth").text, "500");
  Component<VornRunner::DestructableBox>("enemyFortress").ReceiveDamage(300);
  Frames(1);
  EXPECT_EQ(Component<UIText>("hud/enemyHealth").text, "500");
  Component<VornRunner::DestructableBox>("enemyFortress").ReceiveDamage(500);
  Frames(40);
  ASSERT_TRUE(Object("winScreen").activeInHierarchy());
  EXPECT_EQ(Component<UIText>("hud/enemyHealth").text, "0");
  EXPECT_EQ(Component<UIText>("hud/allyHealth").text, "500");
  // The fortress's own text keeps its last standing value, hidden with its bar.
  EXPECT_EQ(Component<UIText>("enemyFortressLook/health").text, "500");
  EXPECT_FALSE(Object("enemyFortressLook/health").activeInHierarchy());
  EXPECT_FALSE(Object("hud/hint").activeInHierarchy());
  EXPECT_FALSE(Object("hud/pauseButton").activeInHierarchy());

  const Image image = Render(world);
  const auto darkGreen = [](Rgba p) { return p.g > p.r + 0.05f && p.g > p.b && p.g < 0.45f; };
  EXPECT_GT(image.Fraction({270, 330}, {150, 8}, darkGreen), 0.5f) << "the win panel";
  EXPECT_GT(Near(image, Component<UIText>("hud/enemyHealth").ScreenCenter(), {25, 18},
                 Component<UIText>("hud/enemyHealth").color, 0.25f),
            0.03f)
      << "the 0 is drawn";
  const Vec2 hint = Component<UIText>("hud/hint").ScreenCenter();
  EXPECT_LT(Near(image, hint, {150, 12}, {1, 1, 1, 1}, 0.15f), 0.01f) << "no hint line";
}

TEST_F(GameFlowTest, PauseStillsTheLevelAndResumeLetsItGoOn) {
  LoadLevel("Day 1");
  // Before the first drag the enemy waits and the swipe hint shows.
  EXPECT_FALSE(Object("enemySpawner1").activeInHierarchy());
  EXPECT_TRUE(Object("swipeHand").activeInHierarchy());
  Drag(30);
  EXPECT_TRUE(Object("enemySpawner1").activeInHierarchy());
  EXPECT_FALSE(Object("swipeHand").activeInHierarchy());
  EXPECT_FALSE(Object("hud/hint").activeInHierarchy());

  SceneObject& player = Object("player");
  const float before = player.position().z;
  EXPECT_GT(before, 1.0f);
  Component<UIButton>("hud/pauseButton").Click();  // as a tap on it
  auto& pause = Component<VornRunner::PauseMenu>("hud");
  EXPECT_TRUE(pause.paused());
  EXPECT_EQ(world.time().timeScale, 0.0f);
  Drag(30);
  EXPECT_EQ(player.position().z, before);
  const Image paused = Render(world);
  const auto darkBlue = [](Rgba p) { return p.r + p.g + p.b < 0.6f && p.b >= p.r; };
  // (Between the Resume row and the Restart and Home row, the panel itself shows.)
  EXPECT_GT(paused.Fraction({270, 550}, {150, 6}, darkBlue), 0.5f) << "the pause panel";
  EXPECT_FALSE(Object("hud/pauseButton").activeInHierarchy());

  // Escape resumes; a second Escape pauses again, and Resume goes on.
  Frames(1, nullptr, true);
  Frames(1);
  EXPECT_FALSE(pause.paused());
  EXPECT_EQ(world.time().timeScale, 1.0f);
  Drag(20);
  EXPECT_GT(player.position().z, before);
  Frames(1, nullptr, true);
  EXPECT_TRUE(pause.paused());
  Component<UIButton>("hud/resume").Click();
  EXPECT_FALSE(pause.paused());
  EXPECT_FALSE(Object("hud/pausePanel").activeInHierarchy());
  const Image resumed = Render(world);
  EXPECT_LT(resumed.Fraction({270, 574}, {150, 6}, darkBlue), 0.2f);
}

}  // namespace
}  // namespace vorn::testing

// Window events become the game's input: a mouse drag is touch 0 with its phases, a click on
// an on-screen button raises its Signal, keys feed the named axes and buttons.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/WindowInput.h"
#include "engine/render/UIElements.h"
#include "engine/scene/World.h"

namespace vorn {
namespace {

// One frame's window events, then what touch 0 should be in that frame.
struct Event {
  enum Kind { Move, Press, Release } kind;
  Vec2 at;
};
struct FrameStep {
  std::vector<Event> events;
  std::optional<TouchPhase> phase;  // none: no touch this frame
  Vec2 position;
  Vec2 delta;
};

std::vector<std::optional<Touch>> Play(const std::vector<FrameStep>& frames) {
  WindowInput window;
  InputState input;
  std::vector<std::optional<Touch>> seen;
  for (const FrameStep& f : frames) {
    for (const Event& e : f.events) {
      if (e.kind == Event::Move)
        window.OnCursor(e.at);
      else
        window.OnMouseButton(e.kind == Event::Press, e.at);
    }
    input.BeginFrame(1.0f / 60);
    window.Apply(input);
    input.EndInput();
    const auto touches = input.Touches();
    EXPECT_LE(touches.size(), 1u);
    seen.push_back(touches.empty() ? std::nullopt : std::optional<Touch>(touches[0]));
  }
  return seen;
}

TEST(WindowInputTest, MouseDragBecomesTouchZeroWithItsPhases) {
  using P = TouchPhase;
  struct Case {
    const char* name;
    std::vector<FrameStep> frames;
  };
  const std::vector<Case> cases = {
      {"drag, rest, lift",
       {{{{Event::Move, {100, 200}}}, std::nullopt, {}, {}},
        {{{Event::Press, {100, 200}}}, P::Began, {100, 200}, {0, 0}},
        {{{Event::Move, {130, 190}}}, P::Moved, {130, 190}, {30, -10}},
        {{}, P::Stationary, {130, 190}, {0, 0}},
        {{{Event::Move, {120, 190}}, {Event::Move, {90, 195}}}, P::Moved, {90, 195}, {-40, 5}},
        {{{Event::Release, {95, 195}}}, P::Ended, {95, 195}, {5, 0}},
        {{}, std::nullopt, {}, {}}}},
      {"click between two frames",
       {{{{Event::Press, {10, 20}}, {Event::Release, {12, 20}}}, P::Began, {10, 20}, {0, 0}},
        {{}, P::Ended, {12, 20}, {2, 0}},
        {{}, std::nullopt, {}, {}}}},
      {"moving without the button is no touch",
       {{{{Event::Move, {5, 5}}}, std::nullopt, {}, {}}, {{{Event::Move, {50, 5}}}, std::nullopt, {}, {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto seen = Play(c.frames);
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i));
      const FrameStep& want = c.frames[i];
      ASSERT_EQ(seen[i].has_value(), want.phase.has_value());
      if (!want.phase) continue;
      EXPECT_EQ(seen[i]->fingerId, 0);
      EXPECT_EQ(seen[i]->phase, *want.phase);
      EXPECT_EQ(seen[i]->position, want.position);
      EXPECT_EQ(seen[i]->deltaPosition, want.delta);
    }
  }
}

TEST(WindowInputTest, MouseIsThePointerWithItsPrimaryButton) {
  WindowInput window;
  InputState input;
  const struct {
    std::optional<bool> button;
    bool down, held, up;
  } frames[] = {{std::nullopt, false, false, false},
                {true, true, true, false},
                {std::nullopt, false, true, false},
                {false, false, false, true}};
  for (const auto& f : frames) {
    window.OnCursor({40, 60});
    if (f.button) window.OnMouseButton(*f.button, {40, 60});
    input.BeginFrame(1.0f / 60);
    window.Apply(input);
    input.EndInput();
    EXPECT_EQ(input.PointerPosition(), (Vec2{40, 60}));
    EXPECT_EQ(input.PrimaryDown(), f.down);
    EXPECT_EQ(input.PrimaryHeld(), f.held);
    EXPECT_EQ(input.PrimaryUp(), f.up);
  }
}

// A button in the lower middle whose click plays a show animation elsewhere (a scene binding).
constexpr const char* kButtonScene = R"({"objects": [
  {"id": "target", "components": [{"type": "UIShowAnimation"}]},
  {"id": "button", "components": [{"type": "UIButton", "anchor": [0.5, 0.1], "size": [200, 80], "label": "Next",
    "onClick": [{"ref": "target", "component": "UIShowAnimation", "method": "Play"}]}]}
]})";

TEST(WindowInputTest, ClickOnAButtonRaisesItsSignal) {
  struct Case {
    const char* name;
    Vec2 press, release;
    bool buttonActive;
    int clicks;
  };
  // The button covers x 170..370, y 56..136 on a 540 x 960 screen.
  const Case cases[] = {
      {"press and release on it", {270, 96}, {300, 100}, true, 1},
      {"released outside", {270, 96}, {270, 400}, true, 0},
      {"pressed outside, released on it", {270, 400}, {270, 96}, true, 0},
      {"inactive button", {270, 96}, {270, 96}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    ASSERT_TRUE(world.LoadSceneJson(kButtonScene).ok());
    world.Step(1.0f / 60);
    world.FindByFileId("button")->SetActive(c.buttonActive);
    auto* target = world.FindByFileId("target")->GetComponent<UIShowAnimation>();
    WindowInput window;
    window.OnScreenSize({540, 960});
    window.OnMouseButton(true, c.press);
    for (int frame = 0; frame < 3; ++frame) {
      if (frame == 1) window.OnMouseButton(false, c.release);
      world.input().BeginFrame(1.0f / 60);
      window.Apply(world.input(), &world);
      world.input().EndInput();
      world.Step(1.0f / 60);
    }
    EXPECT_EQ(target->playCount(), c.clicks);
    EXPECT_EQ(world.events().OfKind("click").size(), static_cast<std::size_t>(c.clicks));
  }
}

// The key map of the game's own project file.
std::vector<ProjectSettings::KeyButton> GameKeyButtons() {
  auto project = ProjectSettings::Load(VORN_CONTENT_DIR "/project.json");
  EXPECT_TRUE(project) << project.error;
  return project ? project->keyButtons : std::vector<ProjectSettings::KeyButton>{};
}

TEST(WindowInputTest, TheProjectsKeyMapNamesOnlyKeysTheWindowKnows) {
  WindowInput window;
  EXPECT_TRUE(window.SetKeyButtons(GameKeyButtons()));
  const ProjectSettings::KeyButton unknown[] = {{"Space", "Jump"}, {"NoSuchKey", "Jump"}};
  EXPECT_FALSE(window.SetKeyButtons(unknown));
}

TEST(WindowInputTest, KeysFeedNamedAxesAndButtons) {
  struct Case {
    std::vector<Key> held;
    float horizontal, vertical;
    const char* button;  // held, or nullptr for none of those checked
  };
  const Case cases[] = {
      {{}, 0, 0, nullptr},
      {{Key::Right}, 1, 0, nullptr},
      {{Key::Left, Key::Up}, -1, 1, nullptr},
      {{Key::Left, Key::Right}, 0, 0, nullptr},
      {{Key::S}, 0, -1, nullptr},
      {{Key::Space}, 0, 0, "Player1_Jump"},
      {{Key::LeftControl}, 0, 0, "Player1_Shoot"},
  };
  const auto keyButtons = GameKeyButtons();
  for (const Case& c : cases) {
    WindowInput window;
    window.SetKeyButtons(keyButtons);
    InputState input;
    for (Key k : c.held) window.OnKey(static_cast<int>(k), true);
    input.BeginFrame(1.0f / 60);
    window.Apply(input);
    input.EndInput();
    EXPECT_EQ(input.AxisRaw("Player1_Horizontal"), c.horizontal);
    EXPECT_EQ(input.AxisRaw("Player1_Vertical"), c.vertical);
    for (const char* name : {"Player1_Jump", "Player1_Shoot"})
      EXPECT_EQ(input.Button(name), c.button && std::string_view(name) == c.button) << name;
  }
  // Escape closes nothing by itself: it is the game's "Cancel" button.
  WindowInput window;
  window.SetKeyButtons(keyButtons);
  InputState input;
  window.OnKey(static_cast<int>(Key::Escape), true);
  input.BeginFrame(1.0f / 60);
  window.Apply(input);
  input.EndInput();
  EXPECT_TRUE(input.ButtonDown("Cancel"));
  EXPECT_FALSE(input.quitRequested());
}

}  // namespace
}  // namespace vorn

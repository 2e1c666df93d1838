// Window events become the game's input: a mouse drag is touch 0 with its phases (what a press
// on an on-screen button does is the frame loop's, tested in tests/input with the other front
// ends), keys feed the named axes and buttons of the project's key map.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/WindowInput.h"

namespace vorn {
namespace {

// One frame's window events, then what touch 0 should be in that frame.
struct Event {
  enum Kind { Move, Press, Release } kind;
  Vec2 at;
};
// Position and delta are compared only when a phase is expected, so frames without a touch leave
// them empty.
struct FrameStep {
  std::vector<Event> events;
  std::optional<TouchPhase> phase;  // none: no touch this frame
  Vec2 position;
  Vec2 delta;
};

// Feeds the events through one window and one input state, so a press in one frame is still held
// in the next. The result has one entry per frame, at the same index.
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
    // The events are already in the window by now; Apply hands them over between BeginFrame and
    // EndInput, and the touches are read after that.
    input.BeginFrame(1.0f / 60);
    window.Apply(input);
    input.EndInput();
    const auto touches = input.Touches();
    // An EXPECT, because gtest's ASSERT macros return nothing and cannot be used in a function
    // with a result.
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
  // The delta runs from the last frame's position to this one's, however many moves came between:
  // from (130, 190) through (120, 190) to (90, 195) it is (-40, 5). A release may still move the
  // touch, here by (5, 0). A press and release within one frame are spread over two, so the click
  // is seen as Began at the press point and then Ended at the release point.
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
      // Must stop the test on a mismatch, since the lines below dereference both optionals.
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
  // An empty button means no button event in that frame. Down and up each last one frame, while
  // held starts together with down, stays through the quiet frame and is already false in the
  // frame of up.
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

// The game's own project file, for its key map.
ProjectSettings GameProject() {
  auto project = ProjectSettings::Load(VORN_CONTENT_DIR "/project.json");
  EXPECT_TRUE(project) << project.error;
  // A failed load has been reported above; default settings let the caller run on without
  // dereferencing an empty result.
  return project ? *project : ProjectSettings{};
}

TEST(WindowInputTest, TheProjectsKeyMapNamesOnlyKeysTheWindowKnows) {
  WindowInput window;
  const ProjectSettings project = GameProject();
  EXPECT_FALSE(project.keyAxes.empty());
  EXPECT_TRUE(window.SetKeyButtons(project.keyButtons));
  EXPECT_TRUE(window.SetKeyAxes(project.keyAxes));
  // One good entry beside one unknown key: a single bad name is enough to make the call return
  // false.
  const ProjectSettings::KeyButton unknown[] = {{"Space", "Jump"}, {"NoSuchKey", "Jump"}};
  EXPECT_FALSE(window.SetKeyButtons(unknown));
  const ProjectSettings::KeyAxis unknownAxis[] = {{"Right", "Horizontal", 1}, {"NoSuchKey", "Horizontal", -1}};
  EXPECT_FALSE(window.SetKeyAxes(unknownAxis));
}

TEST(WindowInputTest, KeysFeedNamedAxesAndButtons) {
  struct Case {
    std::vector<Key> held;
    float horizontal, vertical;
    const char* button;  // held, or nullptr for none of those checked
  };
  // Opposite keys cancel, so Left with Right gives 0, and keys on different axes do not disturb
  // each other. The letter keys must act as the arrows do: D with W gives 1 and 1.
  const Case cases[] = {
      {{}, 0, 0, nullptr},
      {{Key::Right}, 1, 0, nullptr},
      {{Key::Left, Key::Up}, -1, 1, nullptr},
      {{Key::Left, Key::Right}, 0, 0, nullptr},
      {{Key::S}, 0, -1, nullptr},
      {{Key::D, Key::W}, 1, 1, nullptr},
      {{Key::Space}, 0, 0, "Player1_Jump"},
      {{Key::LeftControl}, 0, 0, "Player1_Shoot"},
  };
  const ProjectSettings project = GameProject();
  for (const Case& c : cases) {
    // A fresh window and input for each case, so no key stays held from the case before.
    WindowInput window;
    window.SetKeyButtons(project.keyButtons);
    window.SetKeyAxes(project.keyAxes);
    InputState input;
    for (Key k : c.held) window.OnKey(static_cast<int>(k), true);
    input.BeginFrame(1.0f / 60);
    window.Apply(input);
    input.EndInput();
    EXPECT_EQ(input.AxisRaw("Player1_Horizontal"), c.horizontal);
    EXPECT_EQ(input.AxisRaw("Player1_Vertical"), c.vertical);
    // The plain axis names must read the same as the Player1 ones, from the same keys.
    EXPECT_EQ(input.AxisRaw("Horizontal"), c.horizontal);
    EXPECT_EQ(input.AxisRaw("Vertical"), c.vertical);
    // Both buttons are checked in each case, so a key that sets the wrong one fails too. The null
    // test comes first because a string_view cannot be compared with a null pointer.
    for (const char* name : {"Player1_Jump", "Player1_Shoot"})
      EXPECT_EQ(input.Button(name), c.button && std::string_view(name) == c.button) << name;
  }
  // Escape closes nothing by itself: it is the game's "Cancel" button.
  WindowInput window;
  window.SetKeyButtons(project.keyButtons);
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

// The three front ends feed their raw pointer events to the one touch tracker and leave the
// rest to the frame loop's button pass: the same sequence of fingers gives the same touches and
// the same clicks on the desktop (its mouse), in the browser (touches and mouse) and on the
// phone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "android/AndroidTouchInput.h"
#include "engine/core/Input.h"
#include "engine/core/WindowInput.h"
#include "engine/render/UIElements.h"
#include "engine/render/UIPointerPass.h"
#include "engine/scene/World.h"
#include "web/TouchInput.h"

namespace vorn {
namespace {

constexpr Vec2 kScreen{540, 960};

// A front end seen through its own raw events. Positions given here are screen pixels with y
// up; each front end turns them into what its platform delivers (window pixels with y down,
// CSS pixels) before it feeds them in.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  virtual void Down(int finger, Vec2 at) = 0;
  virtual void Move(int finger, Vec2 at) = 0;
  virtual void Up(int finger, Vec2 at) = 0;
  virtual void Cancel(int finger, Vec2 at) = 0;
  virtual void Apply(InputState& input) = 0;
  /// Fingers it can hold at once (a mouse has one).
  virtual int fingers() const { return 10; }
};

class Desktop : public FrontEnd {
 public:
  Desktop() { window_.OnScreenSize(kScreen); }
  void Down(int, Vec2 at) override { window_.OnMouseButton(true, at); }
  void Move(int, Vec2 at) override { window_.OnCursor(at); }
  void Up(int, Vec2 at) override { window_.OnMouseButton(false, at); }
  void Cancel(int, Vec2 at) override {
    window_.OnCursor(at);
    window_.OnFocusLost();
  }
  void Apply(InputState& input) override { window_.Apply(input); }
  int fingers() const override { return 1; }

 private:
  WindowInput window_;
};

// The phone numbers its pointers from 0 as well, but not as the game does: ids 40, 41, … here.
class Phone : public FrontEnd {
 public:
  Phone() { touches_.OnWindowSize(kScreen); }
  void Down(int f, Vec2 at) override { touches_.OnPointer(AndroidTouchInput::Action::Down, 40 + f, Window(at)); }
  void Move(int f, Vec2 at) override { touches_.OnPointer(AndroidTouchInput::Action::Move, 40 + f, Window(at)); }
  void Up(int f, Vec2 at) override { touches_.OnPointer(AndroidTouchInput::Action::Up, 40 + f, Window(at)); }
  void Cancel(int f, Vec2 at) override { touches_.OnPointer(AndroidTouchInput::Action::Cancel, 40 + f, Window(at)); }
  void Apply(InputState& input) override { touches_.Apply(input); }

 private:
  static Vec2 Window(Vec2 at) { return {at.x, kScreen.y - at.y}; }
  AndroidTouchInput touches_;
};

// A phone's browser: touch identifiers 7, 8, … on a canvas of half the framebuffer's size.
class BrowserTouch : public FrontEnd {
 public:
  BrowserTouch() {
    input_.SetScale(kScreen.y, 2);
    input_.OnScreenSize(kScreen);
  }
  void Down(int f, Vec2 at) override { input_.OnTouchStart(7 + f, at.x / 2, (kScreen.y - at.y) / 2); }
  void Move(int f, Vec2 at) override { input_.OnTouchMove(7 + f, at.x / 2, (kScreen.y - at.y) / 2); }
  void Up(int f, Vec2 at) override { input_.OnTouchEnd(7 + f, at.x / 2, (kScreen.y - at.y) / 2, false); }
  void Cancel(int f, Vec2 at) override { input_.OnTouchEnd(7 + f, at.x / 2, (kScreen.y - at.y) / 2, true); }
  void Apply(InputState& input) override { input_.Apply(input); }

 protected:
  TouchInput input_;
};

// A desktop browser: the mouse; losing the page's focus is not a mouse event, so no cancel.
class BrowserMouse : public BrowserTouch {
 public:
  void Down(int, Vec2 at) override { input_.OnMouseButton(true, at.x / 2, (kScreen.y - at.y) / 2); }
  void Move(int, Vec2 at) override { input_.OnMouseMove(at.x / 2, (kScreen.y - at.y) / 2); }
  void Up(int, Vec2 at) override { input_.OnMouseButton(false, at.x / 2, (kScreen.y - at.y) / 2); }
  int fingers() const override { return 1; }
};

struct FrontEndKind {
  const char* name;
  std::function<std::unique_ptr<FrontEnd>()> make;
  bool cancels = true;
};

const FrontEndKind kFrontEnds[] = {
    {"desktop", [] { return std::make_unique<Desktop>(); }},
    {"phone", [] { return std::make_unique<Phone>(); }},
    {"browser touch", [] { return std::make_unique<BrowserTouch>(); }},
    {"browser mouse", [] { return std::make_unique<BrowserMouse>(); }, false},
};

struct Event {
  enum Kind { Down, Move, Up, Cancel } kind;
  int finger;
  Vec2 at;
};

struct Seen {
  int fingerId;
  TouchPhase phase;
  Vec2 position;
  Vec2 delta;
  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
  *os << "{finger " << s.fingerId << " phase " << static_cast<int>(s.phase) << " at " << s.position.x << ","
      << s.position.y << " by " << s.delta.x << "," << s.delta.y << "}";
}

// One frame: the events that come before it, then the touches it should see.
struct Step {
  std::vector<Event> events;
  std::vector<Seen> touches;
};

struct Sequence {
  const char* name;
  int fingers;  // how many at once it needs
  bool cancels;
  std::vector<Step> steps;
};

using P = TouchPhase;
const Sequence kSequences[] = {
    {"tap",
     1,
     false,
     {{{{Event::Down, 0, {100, 100}}}, {{0, P::Began, {100, 100}, {}}}},
      {{{Event::Up, 0, {100, 100}}}, {{0, P::Ended, {100, 100}, {}}}},
      {{}, {}}}},
    {"tap between two frames",
     1,
     false,
     {{{{Event::Down, 0, {10, 20}}, {Event::Up, 0, {12, 20}}}, {{0, P::Began, {10, 20}, {}}}},
      {{}, {{0, P::Ended, {12, 20}, {2, 0}}}},
      {{}, {}}}},
    {"drag",
     1,
     false,
     {{{{Event::Move, 0, {100, 200}}}, {}},
      {{{Event::Down, 0, {100, 200}}}, {{0, P::Began, {100, 200}, {}}}},
      {{{Event::Move, 0, {130, 190}}}, {{0, P::Moved, {130, 190}, {30, -10}}}},
      {{}, {{0, P::Stationary, {130, 190}, {}}}},
      {{{Event::Move, 0, {120, 190}}, {Event::Move, 0, {90, 195}}}, {{0, P::Moved, {90, 195}, {-40, 5}}}},
      {{{Event::Up, 0, {95, 195}}}, {{0, P::Ended, {95, 195}, {5, 0}}}},
      {{}, {}}}},
    {"two fingers",
     2,
     false,
     {{{{Event::Down, 0, {10, 10}}, {Event::Down, 1, {20, 20}}},
       {{0, P::Began, {10, 10}, {}}, {1, P::Began, {20, 20}, {}}}},
      {{{Event::Up, 0, {10, 10}}, {Event::Move, 1, {25, 20}}},
       {{0, P::Ended, {10, 10}, {}}, {1, P::Moved, {25, 20}, {5, 0}}}},
      // The freed id 0 goes to the next finger down.
      {{{Event::Down, 2, {30, 30}}}, {{1, P::Stationary, {25, 20}, {}}, {0, P::Began, {30, 30}, {}}}},
      {{{Event::Up, 1, {25, 20}}, {Event::Up, 2, {30, 30}}},
       {{1, P::Ended, {25, 20}, {}}, {0, P::Ended, {30, 30}, {}}}},
      {{}, {}}}},
    {"cancel",
     1,
     true,
     {{{{Event::Down, 0, {50, 60}}}, {{0, P::Began, {50, 60}, {}}}},
      {{{Event::Cancel, 0, {50, 60}}}, {{0, P::Canceled, {50, 60}, {}}}},
      {{}, {}}}},
};

void Feed(FrontEnd& front, const Event& e) {
  switch (e.kind) {
    case Event::Down:
      return front.Down(e.finger, e.at);
    case Event::Move:
      return front.Move(e.finger, e.at);
    case Event::Up:
      return front.Up(e.finger, e.at);
    case Event::Cancel:
      return front.Cancel(e.finger, e.at);
  }
}

TEST(FrontEndTouchTest, TheSameEventsGiveTheSameTouchesOnEveryFrontEnd) {
  for (const FrontEndKind& kind : kFrontEnds) {
    for (const Sequence& seq : kSequences) {
      auto front = kind.make();
      if (seq.fingers > front->fingers() || (seq.cancels && !kind.cancels)) continue;
      SCOPED_TRACE(std::string(kind.name) + ": " + seq.name);
      InputState input;
      for (std::size_t i = 0; i < seq.steps.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        for (const Event& e : seq.steps[i].events) Feed(*front, e);
        input.BeginFrame(1.0f / 60);
        front->Apply(input);
        input.EndInput();
        std::vector<Seen> seen;
        for (const Touch& t : input.Touches()) seen.push_back({t.fingerId, t.phase, t.position, t.deltaPosition});
        EXPECT_EQ(seen, seq.steps[i].touches);
      }
    }
  }
}

// A button in the lower middle whose click plays a show animation elsewhere (a scene binding).
constexpr const char* kButtonScene = R"({"objects": [
  {"id": "target", "components": [{"type": "UIShowAnimation"}]},
  {"id": "button", "components": [{"type": "UIButton", "anchor": [0.5, 0.1], "size": [200, 80], "label": "Next",
    "onClick": [{"ref": "target", "component": "UIShowAnimation", "method": "Play"}]}]}
]})";

TEST(FrontEndTouchTest, APressAndReleaseOnAButtonClicksItOnEveryFrontEnd) {
  struct Case {
    const char* name;
    Vec2 down, up;
    Event::Kind lift;
    bool buttonShown;
    bool secondFinger;  // the tap is by a second finger while a first one is held elsewhere
    int clicks;
  };
  // The button covers x 170..370, y 56..136 on a 540 x 960 screen.
  const Case cases[] = {
      {"press and release on it", {270, 96}, {300, 100}, Event::Up, true, false, 1},
      {"released outside", {270, 96}, {270, 400}, Event::Up, true, false, 0},
      {"pressed outside, released on it", {270, 400}, {270, 96}, Event::Up, true, false, 0},
      {"hidden button", {270, 96}, {270, 96}, Event::Up, false, false, 0},
      {"canceled", {270, 96}, {270, 96}, Event::Cancel, true, false, 0},
      {"a second finger", {270, 96}, {270, 96}, Event::Up, true, true, 1},
  };
  for (const FrontEndKind& kind : kFrontEnds) {
    for (const Case& c : cases) {
      auto front = kind.make();
      if ((c.secondFinger && front->fingers() < 2) || (c.lift == Event::Cancel && !kind.cancels)) continue;
      SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
      World world;
      ASSERT_TRUE(world.LoadSceneJson(kButtonScene).ok());
      world.input().SetScreenSize(kScreen);
      world.Step(1.0f / 60);
      world.FindByFileId("button")->SetActive(c.buttonShown);
      auto* target = world.FindByFileId("target")->GetComponent<UIShowAnimation>();
      UIPointerPass pass;
      if (c.secondFinger) front->Down(1, {20, 20});
      front->Down(0, c.down);
      for (int frame = 0; frame < 3; ++frame) {
        if (frame == 1) Feed(*front, {c.lift, 0, c.up});
        world.input().BeginFrame(1.0f / 60);
        front->Apply(world.input());
        world.input().EndInput();
        pass.Run(world, world.input());
        world.Step(1.0f / 60);
      }
      EXPECT_EQ(target->playCount(), c.clicks);
      EXPECT_EQ(world.events().OfKind("click").size(), static_cast<std::size_t>(c.clicks));
    }
  }
}

}  // namespace
}  // namespace vorn

// First-run tips: each appears when it first matters, once, and is remembered in the settings
// file across launches; a drag without sideways movement brings the swipe hint back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controls/FirstRunTips.h"
#include "controls/SwipeControl.h"
#include "crowd/LineController.h"
#include "engine/core/Input.h"
#include "engine/render/UIElements.h"
#include "level/GameSettings.h"
#include "tests/level/DayLevel.h"

namespace {

using VornRunner::FirstRunTips;
using Tip = FirstRunTips::Tip;

class FirstRunTipsTest : public readable_test::DayLevel {
 public:
  // Every tip but `only` counts as shown already, so one trigger is tested at a time.
  void LoadWithOnly(Tip only) {
    VornRunner::GameSettings settings;
    for (int i = 0; i < FirstRunTips::kTipCount; ++i)
      if (i != static_cast<int>(only)) settings.tipsShown.insert(std::string(FirstRunTips::kTipNames[i]));
    ASSERT_TRUE(VornRunner::GameSettings::Save(settings));
    Load();
  }
  FirstRunTips& Tips() { return Get<FirstRunTips>("tips"); }
  // A short sideways swipe, as a player starts the run.
  void StartRun() {
    const vorn::TouchPhase phases[] = {vorn::TouchPhase::Began, vorn::TouchPhase::Moved, vorn::TouchPhase::Ended};
    for (const vorn::TouchPhase phase : phases) {
      world.input().BeginFrame(kDt);
      world.input().AddTouch({0, {270, 300}, {phase == vorn::TouchPhase::Moved ? 20.0f : 0.0f, 0}, phase});
      world.input().EndInput();
      world.Step(kDt);
    }
    ASSERT_TRUE(Get<VornRunner::SwipeControl>("player").GameStarted());
  }
  bool TipUp() { return Obj("hud/tip").activeInHierarchy(); }
};

struct TriggerCase {
  const char* name;
  Tip tip;
  const char* words;
  // Brings the level to the moment the tip matters, from the start of the run.
  std::function<void(FirstRunTipsTest&)> trigger;
};

class TipTriggerTest : public FirstRunTipsTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TipTriggerTest, ShownWhenItFirstMattersAndOnlyOnce) {
  const TriggerCase& c = GetParam();
  LoadWithOnly(c.tip);
  Frames(30);
  EXPECT_FALSE(TipUp()) << "no tips before the run starts";
  StartRun();
  if (c.trigger) c.trigger(*this);
  ASSERT_TRUE(TipUp());
  EXPECT_EQ(Get<vorn::UIText>("hud/tip").text, c.words);
  EXPECT_EQ(Tips().timesShown(c.tip), 1);
  EXPECT_TRUE(VornRunner::GameSettings::Load().TipShown(FirstRunTips::kTipNames[static_cast<int>(c.tip)]));

  Frames(static_cast<int>(Tips().showTime * 60) + 2);
  EXPECT_FALSE(TipUp()) << "a tip stays short";
  Frames(120);
  EXPECT_EQ(Tips().timesShown(c.tip), 1) << "still mattering, but shown already";
  EXPECT_FALSE(TipUp());

  // The next launch remembers it.
  vorn::World next{readable_test::GameProject()};
  next.SetStorage(vorn::MakeDirectoryStorage(dir.string()));
  ASSERT_TRUE(next.LoadSceneFile(*next.project().SceneFile("Day 1")).ok());
  next.Step(kDt);
  for (int i = 0; i < 60; ++i) {
    next.input().BeginFrame(kDt);
    next.input().AddTouch({0,
                           {270.0f + static_cast<float>(i) * 3, 300},
                           {3, 0},
                           i == 0 ? vorn::TouchPhase::Began : vorn::TouchPhase::Moved});
    next.input().EndInput();
    next.Step(kDt);
  }
  ASSERT_TRUE(next.FindByFileId("player")->GetComponent<VornRunner::SwipeControl>()->GameStarted());
  EXPECT_EQ(next.FindByFileId("tips")->GetComponent<FirstRunTips>()->timesShown(c.tip), 0);
}

INSTANTIATE_TEST_SUITE_P(
    EachTip, TipTriggerTest,
    ::testing::Values(
        // Day 1's first pair of pick-ups lies in view of the start: their tips come with the run.
        TriggerCase{"pickup", Tip::Pickup, "Run into pick-ups to switch on your trail", {}},
        TriggerCase{"release", Tip::Release, "Lift your finger to send your clones",
                    [](FirstRunTipsTest& t) {
                      // The runner's trail is on from the start: the tip comes as it grows long
                      // enough to send, not before.
                      const auto& trail = t.Get<VornRunner::LineController>("player/trail");
                      const float enough = t.Tips().releaseLength;
                      for (int i = 0; i < 600 && !t.TipUp(); ++i) {
                        EXPECT_LT(trail.lineLength, enough);
                        t.Frames(1);
                      }
                      EXPECT_GE(trail.lineLength, enough);
                    }},
        TriggerCase{"shield", Tip::Shield, "Shields let you plough through enemy clones", {}},
        TriggerCase{"gate", Tip::Gate, "The gate knocks you down: let your clones go first",
                    [](FirstRunTipsTest& t) {
                      const float gate = t.Obj("gate").position().z;
                      t.Obj("player").SetPosition({0, 0, gate - 30});  // clear of Day 1's obstacles
                      t.Frames(5);
                      EXPECT_FALSE(t.TipUp());
                      t.Obj("player").SetPosition({0, 0, gate - 15});
                      t.Frames(1);
                    }}),
    [](const ::testing::TestParamInfo<TriggerCase>& info) { return std::string(info.param.name); });

TEST_F(FirstRunTipsTest, AStillDragBringsTheSwipeHintBackUntilTheFingerSteers) {
  Load();
  StartRun();
  vorn::SceneObject& hint = Obj("hud/hint");
  hint.SetActive(false);  // as the run's start leaves it
  vorn::Vec2 at{270, 300};
  const auto touch = [&](vorn::TouchPhase phase, vorn::Vec2 delta) {
    at = at + delta;
    world.input().BeginFrame(kDt);
    world.input().AddTouch({0, at, delta, phase});
    world.input().EndInput();
    world.Step(kDt);
  };
  touch(vorn::TouchPhase::Began, {});
  for (int i = 0; i < 50; ++i) touch(vorn::TouchPhase::Moved, {0, 6});  // straight up
  EXPECT_FALSE(hint.activeSelf()) << "under a second";
  for (int i = 0; i < 15; ++i) touch(vorn::TouchPhase::Moved, {0, 6});
  EXPECT_TRUE(hint.activeSelf()) << "a second without sideways movement";
  touch(vorn::TouchPhase::Moved, {30, 0});
  EXPECT_FALSE(hint.activeSelf()) << "steering puts it away";
  for (int i = 0; i < 120; ++i) touch(vorn::TouchPhase::Stationary, {});
  EXPECT_FALSE(hint.activeSelf()) << "a resting finger is no drag";
  for (int i = 0; i < 61; ++i) touch(vorn::TouchPhase::Moved, {0, -5});
  EXPECT_TRUE(hint.activeSelf()) << "a second of dragging down";
  touch(vorn::TouchPhase::Ended, {});
  Frames(1);
  EXPECT_FALSE(hint.activeSelf()) << "lifting the finger puts it away";
  // Steering all along never brings it back.
  touch(vorn::TouchPhase::Began, {});
  for (int i = 0; i < 120; ++i) touch(vorn::TouchPhase::Moved, {i % 20 < 10 ? 4.0f : -4.0f, 0});
  EXPECT_FALSE(hint.activeSelf());
}

}  // namespace

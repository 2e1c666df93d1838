// The pause panel's Restart, Home, Sound and Vibration: the two switches are kept in the settings
// file (never the save file) and applied to the sound and the vibrator, also by the next level.
#include "level/PauseMenu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "effects/RunnerVibration.h"
#include "engine/audio/Audio.h"
#include "engine/render/UIElements.h"
#include "level/GameSettings.h"
#include "tests/level/LevelTestSupport.h"

namespace VornRunner {
namespace {

using testing::FlowRecords;
using testing::LevelWorldTest;

// A level of the flow project ("Day 1", whose file has no HUD) with the HUD's pause parts.
constexpr const char* kPausePanel = R"({"name": "Day 1", "objects": [
  {"id": "level-manager", "tag": "LevelManager", "components": [{"type": "LevelManager", "currentLevel": "Level 1"}]},
  {"id": "hud", "components": [{"type": "PauseMenu", "pauseButton": {"ref": "pauseButton", "component": "UIButton"},
    "pausePanel": {"ref": "panel"}, "soundButton": {"ref": "sound", "component": "UIButton"},
    "vibrationButton": {"ref": "vibration", "component": "UIButton"}}]},
  {"id": "pauseButton", "components": [{"type": "UIButton", "label": "II"}]},
  {"id": "panel", "active": false, "children": [
    {"id": "sound", "components": [{"type": "UIButton", "label": "?"}]},
    {"id": "vibration", "components": [{"type": "UIButton", "label": "?"}]}]}
]})";

class PauseMenuTest : public LevelWorldTest {
 protected:
  void SetUp() override {
    LevelWorldTest::SetUp();
    RunnerVibration::enabled = true;
    OpenLevel();
  }
  void TearDown() override { RunnerVibration::enabled = true; }
  void OpenLevel() { Open(world); }
  // Loads the level with the pause parts into `w` and runs its first frame.
  void Open(vorn::World& w) {
    const std::string file = (dir.path() / "pause-level.json").string();
    std::ofstream(file) << kPausePanel;
    const auto loaded = w.LoadSceneFile(file);
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    w.Step(1.0f / 60);
  }
  PauseMenu& Menu() { return *world.FindByFileId("hud")->GetComponent<PauseMenu>(); }
  std::string Label(const char* id) { return world.FindByFileId(id)->GetComponent<vorn::UIButton>()->label; }
};

TEST_F(PauseMenuTest, SoundAndVibrationSwitchesAreKeptInTheSettingsFileAndApplied) {
  EXPECT_EQ(Label("sound"), "Sound: on");
  EXPECT_EQ(Label("vibration"), "Vibration: on");
  EXPECT_FALSE(world.audio().muted());

  Menu().ToggleSound();
  Menu().ToggleVibration();
  EXPECT_EQ(Label("sound"), "Sound: off");
  EXPECT_EQ(Label("vibration"), "Vibration: off");
  EXPECT_TRUE(world.audio().muted());
  EXPECT_FALSE(RunnerVibration::enabled);
  const GameSettings kept = GameSettings::Load();
  EXPECT_FALSE(kept.sound);
  EXPECT_FALSE(kept.vibration);
  EXPECT_FALSE(std::filesystem::exists(SavePath())) << "the save file is not touched";

  // Muted, a cue is still counted but nothing plays; a pulse is not sent at all.
  const vorn::SoundId cue = world.audio().Define("muted-test", {});
  world.audio().Play(cue);
  EXPECT_EQ(world.audio().requests("muted-test"), 1);
  const auto callsBefore = world.events().OfKind("android").size();
  RunnerVibration::Vibrate(40);
  EXPECT_EQ(world.events().OfKind("android").size(), callsBefore);

  // The next launch: a fresh world on the same storage reads them back as its level loads.
  RunnerVibration::enabled = true;
  vorn::World next{testing::FlowProject()};
  next.SetStorage(vorn::MakeDirectoryStorage((dir.path() / "data").string()));
  Open(next);
  EXPECT_TRUE(next.audio().muted());
  EXPECT_FALSE(RunnerVibration::enabled);
  EXPECT_EQ(next.FindByFileId("sound")->GetComponent<vorn::UIButton>()->label, "Sound: off");

  next.FindByFileId("hud")->GetComponent<PauseMenu>()->ToggleSound();
  EXPECT_FALSE(next.audio().muted());
  EXPECT_TRUE(GameSettings::Load().sound);
  EXPECT_FALSE(GameSettings::Load().vibration) << "one switch leaves the other as it was";
}

TEST_F(PauseMenuTest, RestartPlaysTheLevelAgainAndHomeGoesToTheTitle) {
  Menu().Pause();
  ASSERT_EQ(world.time().timeScale, 0);
  Menu().Restart();
  Frames(3);
  EXPECT_EQ(world.sceneName(), "Day 1");
  EXPECT_EQ(world.time().timeScale, 1) << "the new start is not paused";
  const auto records = FlowRecords(world.events().Records());
  ASSERT_GE(records.size(), 4u) << world.events().ToJsonLines();
  // (The level's start was reported before: Restart reports the end, then the level starts again.)
  EXPECT_EQ(std::vector<std::string>(records.end() - 4, records.end()),
            (std::vector<std::string>{"GameFinished false 0 -", "GameFinished false 0 Level 1", "scene Day 1",
                                      "GameStarted Level 1"}));

  OpenLevel();
  Menu().Pause();
  Menu().Home();
  Frames(1);
  EXPECT_EQ(world.sceneName(), "Start");
  EXPECT_EQ(world.time().timeScale, 1);
}

}  // namespace
}  // namespace VornRunner

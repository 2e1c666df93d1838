/*
 * Checks what the level manager does at the start, the end and the restart of a level, and how its
 * timer runs. Day1 brings a world to a running level with an empty event log. Each test then calls
 * the manager, steps frames and compares the analytics and scene records, whose order matters.
 * Winning also has to update the GameManager and the save file, while a restart must leave both
 * the file and the scene alone.
 */
#include "level/LevelManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "level/GameManager.h"
#include "level/PlayerData.h"
#include "level/SaveFileFormat.h"
#include "level/SaveLoadSystem.h"
#include "tests/level/LevelTestSupport.h"

namespace VornRunner {
namespace {

using testing::ErrorLines;
using testing::FlowRecords;
using testing::LevelWorldTest;
using testing::ReadBytes;
using Strings = std::vector<std::string>;

class LevelManagerTest : public LevelWorldTest {
 protected:
  // Loads the level "Day 1" of the flow project and runs its first frame.
  LevelManager& Day1() {
    world.LoadScene("Day 1");
    Frames(1);  // the load happens at the end of this frame
    Frames(1);  // the level's first tick
    LevelManager* manager = world.FindWithTag("LevelManager")->GetComponent<LevelManager>();
    EXPECT_NE(manager, nullptr);
    // Drops the records of the load and the level start, so a test sees only what it caused
    // itself.
    world.events().Clear();
    return *manager;
  }
};

TEST_F(LevelManagerTest, FirstTickReportsTheLevelStartWithItsLabel) {
  world.LoadScene("Day 1");
  // One frame loads the level, the next reports its start, and the third shows that the report is
  // not repeated.
  Frames(3);
  EXPECT_EQ(FlowRecords(world.events().Records()), (Strings{"scene Day 1", "GameStarted Level 1"}));
}

TEST_F(LevelManagerTest, GotoNextSceneStoresTheNextLevelReportsSuccessThenLoadsIt) {
  LevelManager& level = Day1();
  GameManager& progress = GameManager::Instance();
  // Adding would give 45 instead of the 5 expected below.
  progress.currentPoints = 40;  // a won level sets the points, it does not add to them

  level.GotoNextScene();

  EXPECT_EQ(progress.currentLevel, "Day 2");
  EXPECT_EQ(progress.currentPoints, 5);
  // Checked before a frame is stepped: the file is written within the call itself.
  EXPECT_EQ(ReadBytes(SavePath()), EncodeSaveFile({"Day 2", 5}));
  EXPECT_EQ(world.sceneName(), "Day 1");  // the next level loads at the end of the frame
  Frames(2);
  EXPECT_EQ(world.sceneName(), "Day 2");
  // The finish carries the old level's label and has to come before the scene change.
  EXPECT_EQ(FlowRecords(world.events().Records()),
            (Strings{"GameFinished true 1 Level 1", "scene Day 2", "GameStarted Level 2"}));
  EXPECT_TRUE(ErrorLines(world).empty());
}

TEST_F(LevelManagerTest, LevelSuccessfullStoresAndReportsWithoutLoading) {
  LevelManager& level = Day1();
  level.LevelSuccessfull();
  // A load that had been requested would have happened in these frames.
  Frames(2);

  EXPECT_EQ(world.sceneName(), "Day 1");
  EXPECT_EQ(SaveLoadSystem::LoadPlayer(), PlayerData("Day 2", 5));
  EXPECT_EQ(FlowRecords(world.events().Records()), (Strings{"GameFinished true 1 Level 1"}));
}

TEST_F(LevelManagerTest, AFailedSaveStillReportsAndMovesOn) {
  LevelManager& level = Day1();
  // The storage path runs through manager.vorn, which the next line makes a plain file, so no
  // directory can exist there and saving has to fail.
  UseStorage(dir.path() / "data" / "manager.vorn" / "sub");  // a directory under a file
  testing::WriteBytes(dir.path() / "data" / "manager.vorn", {0x01});

  level.GotoNextScene();
  Frames(2);

  EXPECT_EQ(GameManager::Instance().currentLevel, "Day 2");
  EXPECT_EQ(world.sceneName(), "Day 2");
  // The failure is logged once, and progress in memory still moves on to Day 2.
  EXPECT_EQ(ErrorLines(world).size(), 1u);
  EXPECT_EQ(FlowRecords(world.events().Records()),
            (Strings{"GameFinished true 1 Level 1", "scene Day 2", "GameStarted Level 2"}));
}

TEST_F(LevelManagerTest, RestartLevelMakesTwoReportsAndChangesNothing) {
  LevelManager& level = Day1();
  // Starts the timer only; the records expected below hold no GameStarted for it.
  level.GameStarted();
  Frames(3);

  level.RestartLevel();
  Frames(3);

  // The first report has no label, which FlowRecords prints as a dash; the second names the level.
  EXPECT_EQ(FlowRecords(world.events().Records()), (Strings{"GameFinished false 0 -", "GameFinished false 0 Level 1"}));
  EXPECT_EQ(world.sceneName(), "Day 1");
  EXPECT_TRUE(level.IsGameStarted());
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

// The level timer, stepped in frames of 0.25 s. Each action runs before its frame.
struct TimerCase {
  const char* name;
  Strings actions;  // per frame: "", "start", "stop"
  float currentTime;
  bool running;
};

// Takes Day1 from the base fixture, so each case starts in a loaded level whose timer has not been
// started.
class LevelTimerTest : public LevelManagerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(LevelTimerTest, FollowsTheScaledClockWhileRunning) {
  const TimerCase& c = GetParam();
  LevelManager& level = Day1();
  for (const std::string& action : c.actions) {
    // The action comes before the step, so the frame of a start is counted and the frame of a stop
    // is not.
    if (action == "start") level.GameStarted();
    if (action == "stop") level.StopGame();
    Frames(1, 0.25f);
  }
  EXPECT_FLOAT_EQ(level.CurrentTime(), c.currentTime);
  EXPECT_EQ(level.IsGameStarted(), c.running);
}

// Running counts 4 * 0.25 = 1.0. The stopped case counts two frames and keeps 0.5. The second
// start resets the timer, so only the last two frames count, again 0.5.
INSTANTIATE_TEST_SUITE_P(
    Timer, LevelTimerTest,
    ::testing::Values(TimerCase{"NeverStarted", {"", "", ""}, 0, false},
                      TimerCase{"Running", {"start", "", "", ""}, 1.0f, true},
                      TimerCase{"StoppedKeepsItsLastValue", {"start", "", "stop", "", ""}, 0.5f, false},
                      TimerCase{"StopBeforeStart", {"stop", "", ""}, 0, false},
                      TimerCase{"StartedTwiceCountsFromTheSecond", {"start", "", "", "start", ""}, 0.5f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelManagerTest, TheTimerStandsStillWhileTimeIsStopped) {
  LevelManager& level = Day1();
  level.GameStarted();
  Frames(2, 0.25f);
  world.SetTimeScale(0);
  Frames(4, 0.25f);
  // Two frames of 0.25 s count; the four at time scale 0 add nothing.
  EXPECT_FLOAT_EQ(level.CurrentTime(), 0.5f);
  world.SetTimeScale(1);
}

}  // namespace
}  // namespace VornRunner

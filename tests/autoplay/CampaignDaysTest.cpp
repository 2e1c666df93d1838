// The thirty days of the campaign: Days 1-3 made by hand, Days 4-30 written by the level
// generator (tools/levelgen). Each loads through the scene loader, chains to the next, can be
// won by the autoplayer and is lost by a player who only starts the run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/Project.h"
#include "engine/scene/World.h"
#include "level/LevelManager.h"
#include "level/ReloadScene.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kDays = 30;

std::string Day(int n) { return "Day " + std::to_string(n); }

TEST(CampaignDaysTest, EveryDayLoadsAndNamesTheNextDayDayThirtyLeadingBackToDayOne) {
  const vorn::ProjectSettings project = GameProject();
  for (int n = 1; n <= kDays; ++n) {
    SCOPED_TRACE(Day(n));
    const auto file = project.SceneFile(Day(n));
    ASSERT_TRUE(file) << "not in content/project.json";
    vorn::World world(project);
    const auto loaded = world.LoadSceneFile(*file);
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_EQ(world.sceneName(), Day(n));
    const auto* manager = world.FindObjectOfType<VornRunner::LevelManager>(true);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->currentLevel, Day(n));
    EXPECT_EQ(manager->nextLevel, Day(n == kDays ? 1 : n + 1));
    const auto* retry = world.FindObjectOfType<VornRunner::ReloadScene>(true);
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->sceneName, Day(n));
    // The enemy's fortress stands at the end of a track 130 to 260 m long.
    const vorn::SceneObject* fortress = world.FindByFileId("enemyFortress");
    ASSERT_NE(fortress, nullptr);
    EXPECT_GE(fortress->position().z, 130.0f);
    EXPECT_LE(fortress->position().z, 260.0f);
    // A few frames of play meet no error either.
    for (int frame = 0; frame < 5; ++frame) world.Step(1.0f / 60);
    for (const json& log : world.events().OfKind("log")) EXPECT_NE(log["level"], "error") << log.dump();
  }
}

TEST(CampaignDaysTest, RegeneratingTheGeneratedDaysGivesTheCheckedInFilesByteForByte) {
  const std::string cmd = "python3 " VORN_SOURCE_DIR "/tools/levelgen/levelgen.py --check";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "run scripts/generate-levels and commit what changed";
}

class CampaignDayPlayTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "vorn-days-" + std::to_string(::getpid()) + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir = fs::temp_directory_path() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The fortresses' outcome as the game reported it (FinishGame's report is labelled "1"):
  // "won", "lost", or "" when the run ended first.
  std::string Play(const std::string& args) {
    fs::remove_all(dir / "data");
    const std::string cmd = std::string(VORN_RUNNER_EXE) + " --headless --level \"" + Day(GetParam()) +
                            "\" --data-dir " + (dir / "data").string() + " --events " +
                            (dir / "events.jsonl").string() + " " + args + " > /dev/null 2> " +
                            (dir / "err.txt").string();
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadAll(dir / "err.txt");
    std::istringstream lines(ReadAll(dir / "events.jsonl"));
    for (std::string line; std::getline(lines, line);) {
      const json e = json::parse(line);
      if (e["kind"] == "analytics" && e["call"] == "GameFinished" && e["label"] == "1")
        return e["completed"].get<bool>() ? "won" : "lost";
    }
    return "";
  }
  fs::path dir;
};

TEST_P(CampaignDayPlayTest, TheAutoplayerWinsOneOfEightSeeds) {
  std::string outcomes;
  for (int seed = 1; seed <= 8; ++seed) {
    const std::string outcome = Play("--bot --seed " + std::to_string(seed));
    if (outcome == "won") return;
    outcomes += " " + (outcome.empty() ? std::string("undecided") : outcome);
  }
  ADD_FAILURE() << Day(GetParam()) << " was not won with seeds 1 to 8:" << outcomes;
}

TEST_P(CampaignDayPlayTest, APlayerWhoStartsTheRunWithOneDragAndNeverTouchesTheScreenAgainLoses) {
  EXPECT_EQ(Play("--seed 1 --seconds 900 --input " VORN_TEST_DATA_DIR "/app/one-drag.json"), "lost");
}

INSTANTIATE_TEST_SUITE_P(Days, CampaignDayPlayTest, ::testing::Range(1, kDays + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Day" + std::to_string(info.param); });

}  // namespace

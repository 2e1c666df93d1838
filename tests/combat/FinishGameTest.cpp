/*
 * Checks how the fall of a fortress decides a level: the finish report, the frozen time scale and
 * the win or lose screen. The fixture tests damage a box, step the world so that it leaves play,
 * and then read the recorded analytics events, where the first entry is the start report. The time
 * scale is reached through static functions and outlives a world, so an outcome in one world
 * carries over until the next scene load sets it back to 1. The last test plays a whole battle in
 * the runner as a subprocess and reads its events and dump.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "combat/DestructableBox.h"
#include "combat/FinishGame.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "tests/support/Steps.h"

namespace {

using VornRunner::DestructableBox;

class FinishGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vorn::Time::SetTimeScale(0);  // as an earlier outcome would leave it
    auto r = world.LoadSceneFile(VORN_TEST_DATA_DIR "/combat/fortresses.json");
    ASSERT_TRUE(r.ok()) << r.error;
    world.Step(kEighthStep);
  }
  DestructableBox& Box(const char* id) { return *world.FindByFileId(id)->GetComponent<DestructableBox>(); }
  bool Shown(const char* id) { return world.FindByFileId(id)->activeSelf(); }
  vorn::World world;
};

TEST_F(FinishGameTest, CreationRestartsTimeAndReportsAStartWithoutLabel) {
  EXPECT_EQ(vorn::Time::TimeScale(), 1);
  const auto reports = world.events().OfKind("analytics");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]["call"], "GameStarted");
  EXPECT_TRUE(reports[0]["label"].is_null());
}

TEST_F(FinishGameTest, TheFirstFortressToFallDecides) {
  struct Case {
    const char* fallen;
    bool completed;
    float score;
    const char* shown;
    const char* hidden;
  } cases[] = {{"enemy", true, 1, "allyWin", "enemyWin"}, {"ally", false, 0, "enemyWin", "allyWin"}};
  for (const Case& c : cases) {
    // The case before this one ended with time frozen. Loading the scene anew restarts it, so the
    // cases don't depend on their order.
    vorn::World w;
    ASSERT_TRUE(w.LoadSceneFile(VORN_TEST_DATA_DIR "/combat/fortresses.json").ok());
    w.Step(kEighthStep);
    // Exactly the full health of 100, which is enough to destroy. The outcome still waits for the
    // step below.
    w.FindByFileId(c.fallen)->GetComponent<DestructableBox>()->ReceiveDamage(100);
    EXPECT_FALSE(w.FindByFileId(c.shown)->activeSelf()) << "decided only when the fortress leaves play";
    w.Step(kEighthStep);
    const auto reports = w.events().OfKind("analytics");
    // One start report from loading and one finish report. The assert guards reports[1].
    ASSERT_EQ(reports.size(), 2u) << c.fallen;
    EXPECT_EQ(reports[1]["call"], "GameFinished");
    EXPECT_EQ(reports[1]["completed"], c.completed);
    EXPECT_EQ(reports[1]["score"], c.score);
    EXPECT_EQ(reports[1]["label"], "1");
    EXPECT_EQ(vorn::Time::TimeScale(), 0);
    EXPECT_TRUE(w.FindByFileId(c.shown)->activeSelf()) << c.fallen;
    EXPECT_FALSE(w.FindByFileId(c.hidden)->activeSelf()) << c.fallen;
    // scaled time stands still, frames go on
    const double t = w.time().time;
    w.Step(kEighthStep);
    EXPECT_EQ(w.time().time, t);
  }
}

TEST_F(FinishGameTest, BothFallingInOneFrameRunBothOutcomes) {
  // Both hits land before a single step, so both boxes leave play in the same frame and neither
  // outcome can stop the other.
  Box("enemy").ReceiveDamage(150);
  Box("ally").ReceiveDamage(150);
  world.Step(kEighthStep);
  const auto reports = world.events().OfKind("analytics");
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[1]["call"], "GameFinished");
  EXPECT_EQ(reports[2]["call"], "GameFinished");
  // One report is a win and the other a loss. Which comes first is left open, so the test doesn't
  // depend on the order in which the boxes are handled.
  EXPECT_NE(reports[1]["completed"], reports[2]["completed"]);
  EXPECT_TRUE(Shown("allyWin"));
  EXPECT_TRUE(Shown("enemyWin"));
}

}  // namespace

namespace {

// The battle demo, played headless with its scripted drags, must end in a decided level.
TEST(BattleDemoTest, ScriptedRunEndsWithAFallenFortressFrozenTimeAndItsScreen) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("vorn-battle-demo-test-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The path macros are string literals and join with their neighbours at compile time. 2400
  // frames are the 40 s named below, at 60 a second. 2>&1 must follow the > redirection so that
  // errors land in out.txt too.
  const std::string cmd = std::string(VORN_RUNNER_EXE) + " --headless --data-dir " + (dir / "data").string() +
                          " --scene " VORN_CONTENT_DIR "/scenes/battle-demo.json --input " VORN_CONTENT_DIR
                          "/inputs/battle-demo.json --frames 2400 --dump " +
                          (dir / "dump.json").string() + " --events " + (dir / "events.jsonl").string() + " > " +
                          (dir / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);

  // Stays null until a finish report is found, so it also serves as the flag that shows a second
  // report.
  nlohmann::json finished;
  std::ifstream events(dir / "events.jsonl");
  for (std::string line; std::getline(events, line);) {
    const auto record = nlohmann::json::parse(line);
    if (record["kind"] == "analytics" && record["call"] == "GameFinished") {
      EXPECT_TRUE(finished.is_null()) << "one fortress falls";
      finished = record;
    }
  }
  ASSERT_FALSE(finished.is_null()) << "the level is decided within 40 s";
  EXPECT_EQ(finished["label"], "1");

  std::ifstream dumpFile(dir / "dump.json");
  const auto dump = nlohmann::json::parse(dumpFile);
  EXPECT_EQ(dump["timeScale"], 0);
  std::map<std::string, bool> active;
  // "active" is the object's own flag. The lookups below use at(), which throws for an id missing
  // from the dump, so a renamed object fails the test even where false is expected.
  for (const auto& o : dump["objects"]) active[o["id"].get<std::string>()] = o["active"].get<bool>();
  // The demo may end either way. The reported result fixes the other four values: after a win the
  // win screen and the ally's fortress are active, the lose screen and the enemy's fortress are
  // not.
  const bool won = finished["completed"].get<bool>();
  EXPECT_EQ(active.at("winScreen"), won);
  EXPECT_EQ(active.at("loseScreen"), !won);
  EXPECT_EQ(active.at("enemyFortress"), !won);
  EXPECT_EQ(active.at("allyFortress"), won);
  fs::remove_all(dir);
}

}  // namespace

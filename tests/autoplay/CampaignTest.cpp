// The levels played by the autoplayer through the real runner, as a subprocess: who won is read
// from what the game did (its analytics reports, scene loads, the dump and the save file), not
// from the bot's own report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/SaveFileFormat.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Frames of 1/30 s keep the runs short, also under the sanitizers.
constexpr const char* kFrameArg = "0.0333333";

// Splits on newlines and drops empty lines, so a trailing newline adds no element and the callers
// can count what is left: "a\n\nb\n" gives two lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

// Parses one JSON value per non-empty line, in file order. A malformed line makes json::parse
// throw, which fails the running test instead of losing the record.
std::vector<json> Events(const fs::path& p) {
  std::vector<json> out;
  for (const std::string& line : Lines(ReadAll(p))) out.push_back(json::parse(line));
  return out;
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

class CampaignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id together with the suite and test names gives each test its own directory, so
    // test processes running side by side don't overwrite each other's save, events and dump.
    std::string name =
        std::string("vorn-campaign-") + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name();
    // Parameterized suites and tests carry slashes in their names, as in
    // DayOneEverySeed/CampaignWinTest. Left in, they would turn the one directory name into nested
    // paths.
    for (char& c : name)
      if (c == '/') c = '_';
    dir = fs::temp_directory_path() / name;
    // Process ids get reused, so a directory left by an earlier run may exist. An old save file in
    // it would change the level that the runner starts from.
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs vorn-runner headless with the bot; stdout goes to out.txt.
  int Run(const std::string& args) {
    // The command is read by a shell and args is spliced in as it stands, so callers put their own
    // quotes around names with spaces, such as "Day 1". Both redirections truncate, so after a
    // second Run in one test, Out() and Err() show that second run.
    const std::string cmd = std::string(VORN_RUNNER_EXE) + " --headless --bot --dt " + kFrameArg + " --data-dir " +
                            (dir / "data").string() + " --events " + (dir / "events.jsonl").string() + " " + args +
                            " > " + (dir / "out.txt").string() + " 2> " + (dir / "err.txt").string();
    // std::system returns a wait status, not the exit code, so the code has to be unpacked. A
    // runner ended by a signal has no exit code and gives -1, which keeps a crash from passing as
    // 0.
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Err() { return ReadAll(dir / "err.txt"); }
  // The leading :: is needed: inside the class the plain name finds this member, which hides the
  // free function and takes no argument.
  std::vector<json> Events() { return ::Events(dir / "events.jsonl"); }
  std::vector<std::string> Out() { return Lines(ReadAll(dir / "out.txt")); }

  // Gives nullopt both when the file's content is empty and when it doesn't decode. Tests that
  // care whether a file was written at all check fs::exists instead.
  std::optional<VornRunner::SavedPlayer> Saved() {
    const std::string bytes = ReadAll(dir / "data" / "manager.vorn");
    if (bytes.empty()) return std::nullopt;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    auto decoded = VornRunner::DecodeSaveFile(std::span<const uint8_t>(p, bytes.size()));
    if (!decoded) return std::nullopt;
    return *decoded;
  }

  fs::path dir;
};

// The fortresses' outcome report (FinishGame labels it "1") and the level manager's success
// report, as the analytics service recorded them.
const json* FindReport(const std::vector<json>& events, const char* label, bool completed) {
  // Returns the first match as a pointer into events, so the vector must outlive the result and
  // stay unchanged while it is used. The order of the conditions matters: operator[] on a const
  // json needs the key to exist, and "call" is looked up only once the kind is known to be
  // analytics.
  for (const json& e : events)
    if (e["kind"] == "analytics" && e["call"] == "GameFinished" && e["label"] == label && e["completed"] == completed)
      return &e;
  return nullptr;
}

// Keeps the order and the repeats, so a reload of the same scene shows as a second entry, as in
// {"Lose", "Lose"}.
std::vector<std::string> SceneLoads(const std::vector<json>& events) {
  std::vector<std::string> out;
  for (const json& e : events)
    if (e["kind"] == "scene") out.push_back(e["name"].get<std::string>());
  return out;
}

// One run that the bot is expected to win: the level, the seed it is played with, and the level
// that Next must save and load.
struct LevelWin {
  const char* level;
  int seed;
  const char* next;
};

class CampaignWinTest : public CampaignTest, public ::testing::WithParamInterface<LevelWin> {};

TEST_P(CampaignWinTest, BotWinsTheLevelWithinThreeMinutesAndTheNextLevelIsSavedAndLoaded) {
  const LevelWin& c = GetParam();
  // The escaped quotes reach the shell, which then hands "Day 1" to the runner as one argument.
  // The string is used again below so that the second run plays the same level with the same seed.
  const std::string level = std::string("--level \"") + c.level + "\" --seed " + std::to_string(c.seed);
  ASSERT_EQ(Run(level), 0) << Err();

  const std::vector<json> events = Events();
  // Two reports tell the story of a win: the one labelled "1" when the fortress falls, and a later
  // one labelled with the level's name when Next is pressed. The asserts guard the pointers before
  // they are dereferenced.
  const json* outcome = FindReport(events, "1", true);
  ASSERT_NE(outcome, nullptr) << "the enemy's fortress never fell";
  EXPECT_EQ(FindReport(events, "1", false), nullptr) << "the player's fortress fell too";
  EXPECT_LE((*outcome)["time"].get<double>(), 180.0);
  const json* success = FindReport(events, c.level, true);
  ASSERT_NE(success, nullptr) << "the win screen's Next button was not pressed";
  // Strictly later, because Next can be pressed only on a screen that the outcome itself brings
  // up.
  EXPECT_GT((*success)["frame"].get<int64_t>(), (*outcome)["frame"].get<int64_t>());
  EXPECT_EQ(SceneLoads(events), (std::vector<std::string>{c.level, c.next}));

  const auto saved = Saved();
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->level, std::optional<std::string>(c.next));
  EXPECT_EQ(saved->points, 5);

  // The same run stopped a few frames after the outcome: scaled time stands still and the win
  // screen (with its Next button) is up, the lose screen is not.
  const int64_t decided = (*outcome)["frame"].get<int64_t>();
  // The first run left a save file here. It has to go so that the last check of this test can tell
  // whether the stopped run wrote one.
  fs::remove_all(dir / "data");
  // This relies on equal level, seed and frame length giving an equal run. If the outcome came at
  // frame 2000, the run stops at 2005, with the screen up but before Next is pressed.
  ASSERT_EQ(Run(level + " --frames " + std::to_string(decided + 5) + " --dump " + (dir / "dump.json").string()), 0)
      << Err();
  const json dump = json::parse(ReadAll(dir / "dump.json"));
  EXPECT_EQ(dump["scene"], c.level);
  EXPECT_EQ(dump["timeScale"], 0.0);
  std::map<std::string, bool> active;
  // Uses activeInHierarchy, not the object's own flag, so the Next button counts as shown only if
  // its parents are active too. An id that the dump lacks reads as false through operator[].
  for (const json& o : dump["objects"]) active[o["id"].get<std::string>()] = o["activeInHierarchy"].get<bool>();
  EXPECT_TRUE(active["winScreen"]);
  EXPECT_TRUE(active["winScreen/next"]);
  EXPECT_FALSE(active["loseScreen"]);
  EXPECT_FALSE(active["enemyFortress"]);
  EXPECT_TRUE(active["allyFortress"]);
  EXPECT_FALSE(fs::exists(dir / "data" / "manager.vorn")) << "saved before Next was pressed";
}

INSTANTIATE_TEST_SUITE_P(DayOneEverySeed, CampaignWinTest,
                         ::testing::Values(LevelWin{"Day 1", 1, "Day 2"}, LevelWin{"Day 1", 2, "Day 2"},
                                           LevelWin{"Day 1", 3, "Day 2"}, LevelWin{"Day 1", 4, "Day 2"},
                                           LevelWin{"Day 1", 5, "Day 2"}));
INSTANTIATE_TEST_SUITE_P(LaterDays, CampaignWinTest,
                         ::testing::Values(LevelWin{"Day 2", 5, "Day 3"}, LevelWin{"Day 3", 2, "Day 4"}));

TEST_F(CampaignTest, ReportsOneStatusLinePerSecondOfGameTimeAndTheOutcomeLast) {
  ASSERT_EQ(Run("--level \"Day 1\" --seed 1"), 0) << Err();
  const std::vector<json> events = Events();
  const json* outcome = FindReport(events, "1", true);
  ASSERT_NE(outcome, nullptr);
  // The cast drops the fraction. An outcome at 95.7 s gives 95, and with the line for second 0
  // that makes 96 status lines, hence seconds + 1 below.
  const auto seconds = static_cast<int>((*outcome)["time"].get<double>());

  const std::vector<std::string> out = Out();
  ASSERT_FALSE(out.empty());
  // The last line is the outcome and has another form, so it is split off. The assert before this
  // keeps out.end() - 1 valid.
  std::vector<std::string> status(out.begin(), out.end() - 1);
  ASSERT_EQ(static_cast<int>(status.size()), seconds + 1);
  for (int i = 0; i <= seconds; ++i) {
    char prefix[48];
    // %4d pads the second to four places, so second 7 reads "[Day 1    7 s]". The columns then
    // stay aligned as the time grows.
    std::snprintf(prefix, sizeof prefix, "[Day 1 %4d s] player crowd ", i);
    EXPECT_TRUE(StartsWith(status[static_cast<std::size_t>(i)], prefix)) << status[static_cast<std::size_t>(i)];
    EXPECT_NE(status[static_cast<std::size_t>(i)].find("player fortress"), std::string::npos);
    EXPECT_NE(status[static_cast<std::size_t>(i)].find("enemy fortress"), std::string::npos);
  }
  EXPECT_TRUE(StartsWith(out.back(), "Day 1: won after ")) << out.back();
  EXPECT_NE(out.back().find("enemy fortress 0); saved level: Day 2 (5 points)"), std::string::npos) << out.back();
}

TEST_F(CampaignTest, PlaysFromTheStartingSceneThroughTwoLevels) {
  ASSERT_EQ(Run("--levels 2 --seed 1"), 0) << Err();
  const std::vector<json> events = Events();
  const std::vector<std::string> loads = SceneLoads(events);
  // Must be an assert, not an expectation, since the lines below index up to loads[3].
  ASSERT_GE(loads.size(), 4u);
  EXPECT_EQ(loads[0], "Start");
  EXPECT_EQ(loads[1], "Day 1");  // no save file: the first level
  EXPECT_EQ(loads[2], "Day 2");  // Next on Day 1's win screen
  // Day 2 ends in Next (Day 3) or in Retry (Day 2 again); either way the run stops there.
  EXPECT_EQ(loads.size(), 4u);
  EXPECT_TRUE(loads[3] == "Day 3" || loads[3] == "Day 2") << loads[3];
  EXPECT_NE(FindReport(events, "Day 1", true), nullptr);

  int outcomes = 0;
  // Each outcome line adds 1. Status lines start with "[Day", so the prefixes leave them out.
  for (const std::string& line : Out()) outcomes += StartsWith(line, "Day 1: ") || StartsWith(line, "Day 2: ");
  EXPECT_EQ(outcomes, 2);
}

TEST_F(CampaignTest, RetryOnTheLoseScreenReportsTheRestartAndReloadsTheLevel) {
  ASSERT_EQ(Run("--content " VORN_TEST_DATA_DIR "/app/lose --level Lose --seconds 5"), 0) << Err();
  const std::vector<json> events = Events();
  const json* lost = FindReport(events, "1", false);
  ASSERT_NE(lost, nullptr);
  std::vector<json> restarts;
  // Keeps the finish reports from frames after the loss, which come from Retry. The frame
  // comparison leaves out the report of the loss itself, which is also a GameFinished with
  // completed false.
  for (const json& e : events)
    if (e["kind"] == "analytics" && e["call"] == "GameFinished" && e["frame"] > (*lost)["frame"]) restarts.push_back(e);
  ASSERT_EQ(restarts.size(), 2u);
  EXPECT_TRUE(restarts[0]["label"].is_null());
  EXPECT_EQ(restarts[1]["label"], "Lose");
  for (const json& r : restarts) EXPECT_EQ(r["completed"], false);
  // The same level twice: Retry loads it again, and a loss neither moves on nor writes a save
  // file.
  EXPECT_EQ(SceneLoads(events), (std::vector<std::string>{"Lose", "Lose"}));
  EXPECT_FALSE(fs::exists(dir / "data" / "manager.vorn"));
  EXPECT_TRUE(StartsWith(Out().back(), "Lose: lost after ")) << Out().back();
}

TEST_F(CampaignTest, EverySceneOfTheProjectRunsThirtySecondsWithTheBotWithoutAnError) {
  const json project = json::parse(ReadAll(fs::path(VORN_CONTENT_DIR) / "project.json"));
  ASSERT_GE(project["scenes"].size(), 4u);
  for (const json& scene : project["scenes"]) {
    const std::string name = scene["name"].get<std::string>();
    SCOPED_TRACE(name);
    // A player who has won before: the starting scene finds a save file to load.
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data");
    const auto bytes = VornRunner::EncodeSaveFile({std::string("Day 1"), 5});
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the runner opens the file. Binary mode keeps the encoded bytes as they are.
    std::ofstream(dir / "data" / "manager.vorn", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    // The high level count leaves the 30 s limit to end the run, even if the bot finishes some
    // levels on the way. The frame check below depends on that: 30 s at 1/30 s a frame is 900
    // frames.
    ASSERT_EQ(Run("--levels 99 --seconds 30 --dump " + (dir / "dump.json").string() + " --level \"" + name + "\""), 0)
        << Err();
    const std::vector<json> events = Events();
    ASSERT_FALSE(events.empty());
    for (const json& e : events) EXPECT_FALSE(e["kind"] == "log" && e["level"] == "error") << e.dump();
    // The whole 30 s ran, at 30 frames a second.
    EXPECT_EQ(json::parse(ReadAll(dir / "dump.json"))["frame"], 900);
  }
}

}  // namespace

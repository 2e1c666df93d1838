/*
 * Checks which level a launch opens, first in a world inside the test process and then by running
 * the built executable. The parameterised test leaves nothing, a record or cut-off bytes at the
 * save path, loads the Start scene, steps three frames and reads the scene name, the flow events
 * and the error lines. The run test starts the executable twice on one storage directory, so what
 * the second launch opens depends on the save the first one left behind.
 */
#include "level/StartingScreen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

struct LaunchCase {
  const char* name;
  // What the save file holds: nothing, a record, or raw bytes.
  enum class Save { Missing, Record, Damaged } save;
  // Read only for Save::Record. There, nullopt makes a record without a level, which opens Day 1
  // with no error, while an empty string counts as an unknown name and is reported.
  std::optional<std::string> level;
  const char* opens;       // the scene the starting screen opens
  const char* errorStart;  // start of the one error line, or "" for none
};

class StartingScreenTest : public LevelWorldTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(StartingScreenTest, OpensTheSavedLevelOrTheFirstOne) {
  const LaunchCase& c = GetParam();
  if (c.save == LaunchCase::Save::Record) {
    // A failed write must end the case here, or the launch would be judged against a save file
    // that is not in the intended state.
    ASSERT_TRUE(SaveLoadSystem::WriteSaveFile(SavePath(), PlayerData(c.level, 5)));
  } else if (c.save == LaunchCase::Save::Damaged) {
    std::vector<uint8_t> bytes = EncodeSaveFile({"Day 3", 5});
    // Cutting three bytes off a valid encoding makes the file present but unreadable. The bytes
    // were encoded with Day 3, yet the case expects Day 1, so a level is not salvaged from a cut
    // file.
    bytes.resize(bytes.size() - 3);
    testing::WriteBytes(SavePath(), bytes);
  }

  world.LoadScene("Start");
  Frames(3);  // load the starting scene, its first tick, then the level

  EXPECT_EQ(world.sceneName(), c.opens);
  // One side of the comparison is a std::string so that texts are compared, not pointers. Any
  // scene other than Day 3 is taken to report Level 1; a row that opens another level needs this
  // mapping extended.
  EXPECT_EQ(FlowRecords(world.events().Records()),
            (Strings{"scene Start", std::string("scene ") + c.opens,
                     "GameStarted " + std::string(c.opens == std::string("Day 3") ? "Level 3" : "Level 1")}));
  const Strings errors = ErrorLines(world);
  if (std::string(c.errorStart).empty()) {
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
  } else {
    ASSERT_EQ(errors.size(), 1u);
    // rfind from position 0 can match only at the very start, which makes this a prefix test; the
    // storage path later in the line may vary.
    EXPECT_EQ(errors[0].rfind(c.errorStart, 0), 0u) << errors[0];
  }
  // The game manager came with the player into the level.
  ASSERT_NE(world.FindObjectOfType<GameManager>(), nullptr);
  EXPECT_EQ(world.FindObjectOfType<GameManager>(), &GameManager::Instance());
}

using Save = LaunchCase::Save;
// The row names become test name suffixes, so they must be unique and alphanumeric. A saved path
// is treated like the unknown Day 99: both are reported and open Day 1.
INSTANTIATE_TEST_SUITE_P(
    Launches, StartingScreenTest,
    ::testing::Values(LaunchCase{"NoSaveFile", Save::Missing, std::nullopt, "Day 1", "Save file not found in/"},
                      LaunchCase{"SavedLevel", Save::Record, "Day 3", "Day 3", ""},
                      LaunchCase{"UnknownLevel", Save::Record, "Day 99", "Day 1", "The saved level \"Day 99\""},
                      LaunchCase{"LevelNamedByItsPath", Save::Record, "scenes/day3.json", "Day 1",
                                 "The saved level \"scenes/day3.json\""},
                      LaunchCase{"EmptyLevelName", Save::Record, "", "Day 1", "The saved level \"\""},
                      LaunchCase{"NoneLevel", Save::Record, std::nullopt, "Day 1", ""},
                      LaunchCase{"DamagedFile", Save::Damaged, std::nullopt, "Day 1", "The save file /"}),
    [](const auto& info) { return std::string(info.param.name); });

// The game as a player runs it: a first launch without a save file that ends
// the first level, then a second launch on the same storage directory.
class StartingScreenRunTest : public ::testing::Test {
 protected:
  int Run(const std::string& args, const std::string& events) {
    const std::string cmd =
        std::string(VORN_RUNNER_EXE) + " --headless --content " VORN_TEST_DATA_DIR "/level/flow --data-dir " +
        (dir.path() / "data").string() + " --events " + (dir.path() / events).string() + " " + args + " > " +
        (dir.path() / "out.txt").string() + " 2> " + (dir.path() / "err.txt").string();
    const int status = std::system(cmd.c_str());
    // std::system gives a wait status, not an exit code; on Linux, exit code 2 arrives as 512. A
    // process ended by a signal has no exit code and yields -1, which fails the callers'
    // comparison with 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Expects one JSON document per line; a malformed line throws and fails the test. A file that
  // cannot be opened gives an empty list.
  std::vector<nlohmann::json> Events(const std::string& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir.path() / file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  static Strings Errors(const std::vector<nlohmann::json>& events) {
    Strings out;
    for (const auto& e : events)
      if (e["kind"] == "log" && e["level"] == "error") out.push_back(e["message"]);
    return out;
  }
  // Run redirects with a truncating 2>, so this holds the error output of the latest run alone.
  std::string Err() {
    std::ifstream in(dir.path() / "err.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  testing::TempDir dir;
};

// The second launch goes from Start straight to Day 2 without an error, so the first process must
// have saved the next level before it exited.
TEST_F(StartingScreenRunTest, AWonLevelIsWhereTheNextLaunchStarts) {
  ASSERT_EQ(Run("--frames 6 --invoke 3:level-manager/LevelManager.GotoNextScene", "first.jsonl"), 0) << Err();
  const auto first = Events("first.jsonl");
  EXPECT_EQ(FlowRecords(first), (Strings{"scene Start", "scene Day 1", "GameStarted Level 1",
                                         "GameFinished true 1 Level 1", "scene Day 2", "GameStarted Level 2"}));
  // Comparing the whole list, not just a prefix, also rules out an error while the progress is
  // being saved.
  EXPECT_EQ(Errors(first), (Strings{"Save file not found in" + (dir.path() / "data").string() + "/manager.vorn"}));

  ASSERT_EQ(Run("--frames 4", "second.jsonl"), 0) << Err();
  const auto second = Events("second.jsonl");
  EXPECT_EQ(FlowRecords(second), (Strings{"scene Start", "scene Day 2", "GameStarted Level 2"}));
  EXPECT_TRUE(Errors(second).empty());

  // Both sessions' reports can be read back from the storage directory.
  std::ifstream analytics(dir.path() / "data" / "analytics.jsonl");
  Strings calls;
  for (std::string line; std::getline(analytics, line);) calls.push_back(nlohmann::json::parse(line)["call"]);
  // The first three calls belong to the first session and the last to the second, so a launch has
  // to append to the file instead of overwriting it.
  EXPECT_EQ(calls, (Strings{"GameStarted", "GameFinished", "GameStarted", "GameStarted"}));
}

}  // namespace
}  // namespace VornRunner

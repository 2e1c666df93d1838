/*
 * Runs the runner executable as a separate process and judges it by its exit status, its stderr
 * text and the files it writes. Each test gets its own temporary directory, which holds the data
 * directory, the captured output and any scene or input file the test creates. Run puts the
 * command line together and passes it to the shell, so arguments with spaces or unusual bytes need
 * shell quotes. Successful runs exit with 0, rejected input with 2.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

class RunnerTest : public ::testing::Test {
 protected:
  // In a parameterized test the name contains a '/', such as "…Message/0", so dir can be nested
  // and create_directories has to make each level. The directory is cleared first because an
  // aborted run with the same seed and test name may have left files there.
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vorn-runner-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The shell receives args as they are, followed by the redirections, so each call replaces
  // out.txt and err.txt. The result is the exit status, or -1 when the shell did not end normally.
  // Saves go to dir/data, which keeps tests from reading each other's.
  int Run(const std::string& args) {
    const std::string cmd = std::string(VORN_RUNNER_EXE) + " --headless --data-dir " + (dir / "data").string() + " " +
                            args + " > " + (dir / "out.txt").string() + " 2> " + (dir / "err.txt").string();
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Err() { return ReadAll(dir / "err.txt"); }
  fs::path dir;
};

TEST_F(RunnerTest, SameSeedAndDtGiveByteIdenticalDumpAndEvents) {
  const std::string scene = std::string(VORN_CONTENT_DIR) + "/scenes/engine-demo.json";
  for (const char* run : {"a", "b"}) {
    ASSERT_EQ(
        Run("--scene " + scene + " --frames 120 --seed 7 --dump " + (dir / (std::string(run) + ".json")).string() +
            " --events " + (dir / (std::string(run) + ".jsonl")).string()),
        0)
        << Err();
  }
  const std::string dump = ReadAll(dir / "a.json");
  // Two empty dumps would be equal as well, so the content is checked before the comparison.
  EXPECT_FALSE(dump.empty());
  EXPECT_NE(dump.find("\"frame\": 120"), std::string::npos);
  EXPECT_EQ(dump, ReadAll(dir / "b.json"));
  EXPECT_EQ(ReadAll(dir / "a.jsonl"), ReadAll(dir / "b.jsonl"));
}

// In args, {dir} stands for the test's temporary directory, whose path is known only at run time.
struct BadRun {
  const char* args;
  const char* expected;  // part of the message on stderr
};

class RunnerBadInputTest : public RunnerTest, public ::testing::WithParamInterface<BadRun> {};

TEST_P(RunnerBadInputTest, ExitsWithStatusTwoAndAClearMessage) {
  std::ofstream(dir / "bad-scene.json") << R"({"objects": [{"id": "a", "components": [{"type": "Nope"}]}]})";
  std::ofstream(dir / "bad-input.json") << R"({"frames": [{"frame": 3, "touches": [{"phase": "wiggle"}]}]})";
  // Each copy of the road generates a road of copies of itself: 11, 121, … objects a frame.
  std::ofstream(dir / "self-road.json")
      << R"({"objects": [{"id": "road", "components": [{"type": "RoadGenerator", "roadPrefab": {"ref": "road"}, "size": 10}]}]})";
  std::string args = GetParam().args;
  for (std::string key : {"{dir}"}) {
    // The search restarts at the beginning after each replacement; it ends because the directory's
    // path does not itself contain the key.
    for (auto pos = args.find(key); pos != std::string::npos; pos = args.find(key))
      args.replace(pos, key.size(), dir.string());
  }
  EXPECT_EQ(Run(args), 2);
  EXPECT_NE(Err().find(GetParam().expected), std::string::npos) << Err();
}

// VORN_CONTENT_DIR has to be a string literal, since it is joined to its neighbours at compile
// time. The seed 18446744073709551616 is 2^64, one more than an unsigned 64-bit integer can hold,
// while -1 and 1e23 test the sign and the notation. On Linux /dev/full opens normally but fails on
// writing, which makes the error appear after the run has started its output. Messages about JSON
// end in the path of the offending value, counted from 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerBadInputTest,
    ::testing::Values(
        BadRun{"--scene {dir}/bad-scene.json --frames 1", "bad-scene.json: /objects/0/components/0/type"},
        BadRun{"--scene {dir}/self-road.json --frames 20",
               "self-road.json: spawning a copy of \"road\" would make more than 1000000 objects"},
        BadRun{"--level Nowhere --frames 1", "--level Nowhere"}, BadRun{"--frames -3", "--frames"},
        BadRun{"--invoke 5-Start --frames 1", "expected FRAME:ID/Class.Method"},
        BadRun{"--invoke 5:x/Nope.Go --frames 1", "unknown class Nope"},
        BadRun{"--scene " VORN_CONTENT_DIR "/scenes/engine-demo.json --input {dir}/bad-input.json --frames 1",
               "bad-input.json: /frames/0/touches/0/phase"},
        BadRun{"--dt nan --frames 1", "--dt"}, BadRun{"--dt inf --frames 1", "--dt"},
        BadRun{"--seconds nan", "--seconds"}, BadRun{"--seconds 1e300", "--seconds"},
        BadRun{"--seed 18446744073709551616 --frames 1", "--seed"}, BadRun{"--seed -1 --frames 1", "--seed"},
        BadRun{"--seed 1e23 --frames 1", "--seed"}, BadRun{"--frames 1e3", "--frames"},
        BadRun{"--levels 2 --frames 1", "--levels requires --bot"},
        BadRun{"--level \"Day 99\" --frames 1", "its scenes are \"Start\", \"Day 1\""},
        BadRun{"--level \"Day 1\" --frames 3 --invoke 2:nothing/UIButton.Click", "--invoke 2:nothing/UIButton.Click"},
        BadRun{"--level \"Day 1\" --frames 3 --dump /dev/full", "/dev/full: cannot write: No space left on device"},
        BadRun{"--level \"Day 1\" --frames 3 --events /dev/full", "/dev/full: cannot write: No space left on device"},
        BadRun{"--level \"Day 1\" --frames 3 --events {dir}/no/such/dir/e.jsonl",
               "e.jsonl: cannot write: No such file or directory"}));

// Bytes that are not UTF-8 reach the outputs through a scene file's name (the scene's name
// when the file gives none) and the data directory (the log line of a missing save); they are
// written as U+FFFD and every line stays JSON.
TEST_F(RunnerTest, StringsThatAreNotUtf8AreWrittenWithReplacementCharacters) {
  const std::string replaced = "\xef\xbf\xbd";
  // Parses line by line, and parse throws on a line that is not JSON or not UTF-8, which fails the
  // test. The field is read only after the kind matches, because other kinds of record need not
  // have it.
  const auto sawEvent = [&](const char* kind, const char* field, const std::string& part) {
    std::istringstream lines(ReadAll(dir / "e.jsonl"));
    for (std::string line; std::getline(lines, line);) {
      const auto record = nlohmann::json::parse(line);
      if (record["kind"] == kind && record[field].get<std::string>().find(part) != std::string::npos) return true;
    }
    return false;
  };
  // The bytes 0xFF and 0xFE never occur in UTF-8, so neither this name nor the data directory
  // below can be taken for valid text.
  const std::string scene = (dir / "scene-\xff.json").string();
  std::ofstream(scene) << R"({"objects": [{"id": "a"}]})";
  ASSERT_EQ(Run("--scene '" + scene + "' --frames 3 --events " + (dir / "e.jsonl").string() + " --dump " +
                (dir / "d.json").string()),
            0)
      << Err();
  EXPECT_TRUE(sawEvent("scene", "name", "scene-" + replaced)) << ReadAll(dir / "e.jsonl");
  EXPECT_EQ(nlohmann::json::parse(ReadAll(dir / "d.json"))["scene"], "scene-" + replaced);

  // The title's Play (a tap) lets the starting screen read the save.
  const std::string cmd = std::string(VORN_RUNNER_EXE) +
                          " --headless --level Start --frames 3 --invoke 1:titleScreen/TitleScreen.Play --data-dir '" +
                          (dir / "data-\xfe").string() + "' --events " + (dir / "e.jsonl").string() + " 2> " +
                          (dir / "err.txt").string();
  // Run is not used here because it passes a data directory of its own. The directory named here
  // was never created, so there is no save to find and the log line about it is written. A result
  // of 0 means that the runner exited normally with status 0.
  ASSERT_EQ(std::system(cmd.c_str()), 0) << Err();
  EXPECT_TRUE(sawEvent("log", "message", "data-" + replaced)) << ReadAll(dir / "e.jsonl");
}

// A control inside a prefab instance has an id with a '/' of its own.
TEST_F(RunnerTest, InvokeReachesAControlInsideAPrefabInstance) {
  // After the frame and the colon, the last '/' divides the id from Class.Method: "winScreen/next"
  // is the id and "UIButton.Click" the call.
  ASSERT_EQ(Run("--level \"Day 1\" --frames 6 --invoke 5:winScreen/next/UIButton.Click --events " +
                (dir / "e.jsonl").string()),
            0)
      << Err();
  const std::string events = ReadAll(dir / "e.jsonl");
  // The click record shows that the whole id reached the control; the scene record below shows
  // that the click took effect. Both are matched as raw text, so they depend on the key order and
  // on there being no spaces.
  EXPECT_NE(events.find(R"("kind":"click","object":"winScreen/next")"), std::string::npos) << events;
  EXPECT_NE(events.find(R"("kind":"scene","name":"Day 2")"), std::string::npos) << events;
}

}  // namespace

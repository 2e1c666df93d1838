/*
 * Runs the built runner as a separate headless process and judges it by its exit status, its
 * stderr and the files it writes. Each test gets its own temporary directory, which holds the
 * inputs, the runner's data and the captured output, and is deleted afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A parameterized test's name contains a slash, as in "Name/0", so this path can be more than
    // one level deep; create_directories below makes the missing parents too.
    dir = fs::temp_directory_path() / ("vorn-runner-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  int Run(const std::string& args) {
    const std::string cmd = std::string(VORN_RUNNER_EXE) + " --headless --data-dir " + (dir / "data").string() + " " +
                            args + " > " + (dir / "out.txt").string() + " 2> " + (dir / "err.txt").string();
    const int status = std::system(cmd.c_str());
    // A status that is not a normal exit becomes -1, which matches neither the 0 nor the 2 the
    // tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Err() { return ReadAll(dir / "err.txt"); }
  fs::path dir;
};

TEST_F(RunnerTest, SameSeedAndDtGiveByteIdenticalDumpAndEvents) {
  const std::string scene = std::string(VORN_CONTENT_DIR) + "/scenes/engine-demo.json";
  for (const char* run : {"a", "b"}) {
    ASSERT_EQ(Run("--scene " + scene + " --frames 120 --seed 7 --dump " + (dir / (std::string(run) + ".json")).string() +
                  " --events " + (dir / (std::string(run) + ".jsonl")).string()),
              0)
        << Err();
  }
  const std::string dump = ReadAll(dir / "a.json");
  // ReadAll returns an empty string for a file it cannot open, so comparing the dumps alone would
  // pass if neither run had written one.
  EXPECT_FALSE(dump.empty());
  EXPECT_NE(dump.find("\"frame\": 120"), std::string::npos);
  EXPECT_EQ(dump, ReadAll(dir / "b.json"));
  EXPECT_EQ(ReadAll(dir / "a.jsonl"), ReadAll(dir / "b.jsonl"));
}

struct BadRun {
  const char* args;
  const char* expected;  // part of the message on stderr
};

class RunnerBadInputTest : public RunnerTest, public ::testing::WithParamInterface<BadRun> {};

TEST_P(RunnerBadInputTest, ExitsWithStatusTwoAndAClearMessage) {
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the runner reads it.
  std::ofstream(dir / "bad-scene.json") << R"({"objects": [{"id": "a", "components": [{"type": "Nope"}]}]})";
  std::ofstream(dir / "bad-input.json") << R"({"frames": [{"frame": 3, "touches": [{"phase": "wiggle"}]}]})";
  std::string args = GetParam().args;
  for (std::string key : {"{dir}"}) {
    // Each search starts again from the front, so the loop ends only as long as the directory's
    // own path does not contain the key.
    for (auto pos = args.find(key); pos != std::string::npos; pos = args.find(key)) args.replace(pos, key.size(), dir.string());
  }
  EXPECT_EQ(Run(args), 2);
  EXPECT_NE(Err().find(GetParam().expected), std::string::npos) << Err();
}

// The expected texts name the offending option or, for a file, the place in its JSON:
// /objects/0/components/0/type is the "Nope" written above. The bad input file is paired with a
// good scene, so the scene cannot be what fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerBadInputTest,
    ::testing::Values(BadRun{"--scene {dir}/bad-scene.json --frames 1", "bad-scene.json: /objects/0/components/0/type"},
                      BadRun{"--level Nowhere --frames 1", "--level Nowhere"},
                      BadRun{"--frames -3", "--frames"},
                      BadRun{"--invoke 5-Start --frames 1", "expected FRAME:ID/Class.Method"},
                      BadRun{"--invoke 5:x/Nope.Go --frames 1", "unknown class Nope"},
                      BadRun{"--scene " VORN_CONTENT_DIR "/scenes/engine-demo.json --input {dir}/bad-input.json --frames 1",
                             "bad-input.json: /frames/0/touches/0/phase"}));

}  // namespace

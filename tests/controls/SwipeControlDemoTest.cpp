// The runner demo, played headless by the game's runner with its scripted drags.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// Runs the game executable as a child process and inspects the files it leaves. The directory name
// holds the process id and the test name, so tests running at once do not share files.
class SwipeControlDemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vorn-runner-demo-" + std::to_string(::getpid()) + "-" +
                                       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A process id can be reused, so leftovers from an earlier run are cleared first.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Plays `frames` frames and returns the dump; the events go to `events`.
  nlohmann::json Play(int frames, std::vector<nlohmann::json>* events = nullptr) {
    const std::string content = VORN_CONTENT_DIR;
    const fs::path dump = dir / "dump.json";
    const fs::path log = dir / "events.jsonl";
    // Standard output and error both go to out.txt, which becomes the failure message if the exit
    // status is not 0.
    const std::string cmd = std::string(VORN_RUNNER_EXE) + " --headless --data-dir " + (dir / "data").string() +
                            " --scene " + content + "/scenes/runner-demo.json --input " + content +
                            "/inputs/runner-demo.json --frames " + std::to_string(frames) + " --dump " + dump.string() +
                            " --events " + log.string() + " > " + (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(status, 0) << Read(dir / "out.txt");
    if (events) {
      // The log holds one JSON object per line; entries are appended, so the caller's vector keeps
      // what it had.
      std::ifstream in(log);
      for (std::string line; std::getline(in, line);)
        if (!line.empty()) events->push_back(nlohmann::json::parse(line));
    }
    return nlohmann::json::parse(Read(dump));
  }
  // Returns an empty string for a file that cannot be opened, on which the JSON parse in Play
  // throws.
  static std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The pointer refers into `dump`, which must outlive it; null means no object has that id.
  static const nlohmann::json* Find(const nlohmann::json& dump, const std::string& id) {
    for (const auto& o : dump["objects"])
      if (o["id"] == id) return &o;
    return nullptr;
  }
  // Returns a reference into `object`, or a shared null value when it has no component of that
  // type.
  static const nlohmann::json& Fields(const nlohmann::json& object, const std::string& type) {
    for (const auto& c : object["components"])
      if (c["type"] == type) return c["fields"];
    static const nlohmann::json none;
    return none;
  }
  static int ActiveClones(const nlohmann::json& dump) {
    int n = 0;
    // rfind with start 0 can match only at the beginning, so this is a prefix test.
    for (const auto& o : dump["objects"])
      if (o["id"].get<std::string>().rfind("allyClone#", 0) == 0 && o["active"].get<bool>()) ++n;
    return n;
  }
  fs::path dir;
};

TEST_F(SwipeControlDemoTest, TheRunnerWaitsForTheFirstDragThenRunsAndItsTrailTurnsIntoClones) {
  const nlohmann::json before = Play(59);
  const nlohmann::json* runner = Find(before, "player");
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ((*runner)["position"], nlohmann::json::parse("[0.0, 0.0, 0.0]"));
  EXPECT_TRUE(Fields(*runner, "PlayerController")["freeze"].get<bool>());
  EXPECT_EQ(ActiveClones(before), 0);

  std::vector<nlohmann::json> events;
  // A fresh process starting again at frame 0, not a continuation of the 59 frames above.
  const nlohmann::json after = Play(600, &events);
  runner = Find(after, "player");
  ASSERT_NE(runner, nullptr);
  EXPECT_GT((*runner)["position"][2].get<double>(), 20);
  EXPECT_TRUE(Fields(*runner, "SwipeControl")["gameStarted"].get<bool>());

  const int clones = ActiveClones(after);
  EXPECT_GE(clones, 2);
  EXPECT_EQ(clones % 2, 0) << "two rows of the same length";
  const nlohmann::json* counter = Find(after, "counter");
  ASSERT_NE(counter, nullptr);
  EXPECT_TRUE((*counter)["active"].get<bool>());
  EXPECT_EQ(Fields(*counter, "UIText")["text"], "+" + std::to_string(clones));

  int pulses = 0;
  // value() gives an empty string for events without a method, which skips them.
  for (const auto& e : events)
    if (e["kind"] == "android" && e.value("method", "") == "vibrate") {
      EXPECT_EQ(e["args"], nlohmann::json::parse(R"([{"long": 10}])"));
      ++pulses;
    }
  EXPECT_EQ(pulses, 1);
}

}  // namespace

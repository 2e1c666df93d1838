#include "session/Session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "autoplay/Bot.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

TEST(ParseInvokeTest, TheClassFollowsTheLastSlashBeforeTheMethod) {
  struct Case {
    const char* text;
    std::optional<ScheduledInvoke> expected;
  } cases[] = {
      {"5:winScreen/next/UIButton.Click", ScheduledInvoke{5, "winScreen/next", "UIButton", "Click"}},
      {"12:a/LevelManager.GotoNextScene", ScheduledInvoke{12, "a", "LevelManager", "GotoNextScene"}},
      {"3:p1/a.b/UIButton.Click", ScheduledInvoke{3, "p1/a.b", "UIButton", "Click"}},
      {"5-Start", std::nullopt},
      {"0:a/B.C", std::nullopt},
      {"x:a/B.C", std::nullopt},
      {":a/B.C", std::nullopt},
      {"5:/B.C", std::nullopt},
      {"5:a/.C", std::nullopt},
      {"5:a/B.", std::nullopt},
      {"5:aB.C", std::nullopt},
      {"5:a.b/B", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = ParseInvoke(c.text);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
    if (!got) continue;
    EXPECT_EQ(got->frame, c.expected->frame) << c.text;
    EXPECT_EQ(got->objectId, c.expected->objectId) << c.text;
    EXPECT_EQ(got->className, c.expected->className) << c.text;
    EXPECT_EQ(got->method, c.expected->method) << c.text;
  }
}

class SessionEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / (std::string("vorn-session-") + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The bot plays `levels` levels from the starting scene, as `--bot --levels N` does.
  std::unique_ptr<Session> PlayLevels(int levels, const std::string& eventsFile) {
    Session::Options options;
    options.contentDir = VORN_CONTENT_DIR;
    options.dataDir = (dir / "data").string();
    options.level = "Start";
    options.eventsFile = eventsFile;
    std::string error;
    auto session = Session::Start(options, error);
    EXPECT_TRUE(session) << error;
    if (!session) return nullptr;
    Bot bot(levels, nullptr);
    World& world = session->world();
    for (int frame = 0; frame < 600 * 30 * levels && !bot.done(); ++frame) {
      session->Frame(1.0f / 30, [&](InputState& input) { bot.Feed(world, input); });
      bot.AfterFrame(world, 0);
    }
    EXPECT_TRUE(bot.done());
    return session;
  }
  fs::path dir;
};

// A long run must not carry its history: the events go to their file as they happen, and
// without a file they are not kept at all.
TEST_F(SessionEventsTest, EventsAreWrittenAsTheyComeAndNoneAreKept) {
  const std::string file = (dir / "events.jsonl").string();
  auto streamed = PlayLevels(2, file);
  ASSERT_TRUE(streamed);
  EXPECT_TRUE(streamed->world().events().Records().empty());
  std::string error;
  ASSERT_TRUE(streamed->Finish(error)) << error;
  std::ifstream in(file);
  int finished = 0, lines = 0;
  for (std::string line; std::getline(in, line); ++lines)
    if (line.find(R"("call":"GameFinished")") != std::string::npos && line.find(R"("label":"1")") != std::string::npos)
      ++finished;
  EXPECT_EQ(finished, 2);
  EXPECT_GT(lines, 100);

  auto quiet = PlayLevels(2, "");
  ASSERT_TRUE(quiet);
  EXPECT_TRUE(quiet->world().events().Records().empty());
}

// A scripted tap presses an on-screen button as a finger would, with no window: "Next" on the
// win screen stores the next level and opens it. The same tap while the screen is still hidden
// does nothing.
TEST_F(SessionEventsTest, AScriptedTapOnNextAfterAWinOpensTheNextLevel) {
  // "Next" is at (270, 400) on the 540 x 960 screen; the fortress falls in the first second.
  const fs::path script = dir / "tap-next.json";
  std::ofstream(script) << R"({"screen": [540, 960], "frames": [
    {"frame": 5, "touches": [{"id": 0, "phase": "began", "position": [270, 400]}]},
    {"frame": 6, "touches": [{"id": 0, "phase": "ended", "position": [270, 400]}]},
    {"frame": 150, "touches": [{"id": 0, "phase": "began", "position": [270, 400]}]},
    {"frame": 151, "touches": [{"id": 0, "phase": "ended", "position": [272, 398]}]}]})";
  Session::Options options;
  options.contentDir = VORN_TEST_DATA_DIR "/app/win";
  options.dataDir = (dir / "data").string();
  options.inputFile = script.string();
  std::string error;
  auto session = Session::Start(options, error);
  ASSERT_TRUE(session) << error;
  World& world = session->world();
  world.events().KeepRecords(true);
  for (int frame = 1; frame <= 150; ++frame) session->Frame(1.0f / 60);
  EXPECT_EQ(world.sceneName(), "Win");
  ASSERT_TRUE(world.FindByFileId("winScreen")->activeInHierarchy()) << "won before the tap";
  EXPECT_TRUE(world.events().OfKind("click").empty()) << "the tap on the hidden screen clicked nothing";
  session->Frame(1.0f / 60);
  session->Frame(1.0f / 60);
  EXPECT_EQ(world.sceneName(), "Next");
  ASSERT_EQ(world.events().OfKind("click").size(), 1u);
  EXPECT_EQ(world.events().OfKind("click")[0]["frame"], 150);
  EXPECT_TRUE(fs::exists(dir / "data" / "manager.vorn")) << "the next level is saved";
}

}  // namespace
}  // namespace vorn

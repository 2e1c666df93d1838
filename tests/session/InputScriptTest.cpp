/*
 * Writes small JSON scripts to a temporary folder, loads them and checks either the touches they
 * put into an InputState or the exact error text. Errors consist of the file's path, a JSON
 * pointer to the offending value and the reason.
 */
#include "session/InputScript.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class InputScriptFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder,
    // which TearDown deletes.
    dir = fs::temp_directory_path() / ("vorn-input-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  vorn::Result<vorn::InputScript> Load(const std::string& json) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(dir / "input.json") << json;
    return vorn::InputScript::Load(path());
  }
  std::string path() const { return (dir / "input.json").string(); }
  fs::path dir;
};

TEST_F(InputScriptFile, TouchesReachTheirFrameOnly) {
  // The id is the largest 32-bit signed integer and must survive unchanged. 10.5 has an exact
  // float value, so the position can be compared with ==.
  const auto script = Load(R"({"screen": [540, 960], "frames": [
    {"frame": 2, "touches": [{"id": 2147483647, "phase": "began", "position": [10.5, 20], "delta": [1, -1]}]}]})");
  ASSERT_TRUE(script) << script.error;
  EXPECT_EQ(script->screen, (vorn::Vec2{540, 960}));
  vorn::InputState input;
  script->Apply(1, input);
  EXPECT_TRUE(input.Touches().empty());
  script->Apply(2, input);
  ASSERT_EQ(input.Touches().size(), 1u);
  EXPECT_EQ(input.Touches()[0].fingerId, 2147483647);
  EXPECT_EQ(input.Touches()[0].position, (vorn::Vec2{10.5f, 20}));
}

struct BadScript {
  const char* json;
  const char* message;  // after "PATH: "
};

class InputScriptErrorTest : public InputScriptFile, public ::testing::WithParamInterface<BadScript> {};

TEST_P(InputScriptErrorTest, NamesTheFileAndThePlace) {
  const auto script = Load(GetParam().json);
  ASSERT_FALSE(script);
  EXPECT_EQ(script.error, path() + ": " + GetParam().message);
}

// The numbers lie just or far outside their type: -2147483649 is one below the 32-bit minimum,
// 1e39 exceeds the float maximum of about 3.4e38, and 18446744073709551615 is the largest unsigned
// 64-bit value. In a JSON pointer a slash inside a key is written ~1, so "Mouse/X" appears as
// Mouse~1X.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputScriptErrorTest,
    ::testing::Values(
        BadScript{
            R"({"frames": [{"frame": 8E888}]})",
            "/frames/0/frame: unreadable JSON: [json.exception.out_of_range.406] number overflow parsing '8E888'"},
        BadScript{R"({"frames": [{"frame": 1, "touches": [{"id": 10000000000, "phase": "began"}]}]})",
                  "/frames/0/touches/0/id: integer out of range"},
        BadScript{R"({"frames": [{"frame": 1, "touches": [{"id": -2147483649, "phase": "began"}]}]})",
                  "/frames/0/touches/0/id: integer out of range"},
        BadScript{R"({"frames": [{"frame": 1, "touches": [{"phase": "moved", "delta": [0, 1e39]}]}]})",
                  "/frames/0/touches/0/delta/1: number out of range"},
        BadScript{R"({"screen": [1e39, 960], "frames": []})", "/screen/0: number out of range"},
        BadScript{R"({"frames": [{"frame": 1, "axes": {"Mouse/X": -1e39}}]})",
                  "/frames/0/axes/Mouse~1X: number out of range"},
        BadScript{R"({"frames": [{"frame": 18446744073709551615}]})",
                  "/frames/0/frame: expected a frame number from 1"}));

TEST_F(InputScriptFile, ADirectoryGivesTheSystemsReason) {
  // The path exists but cannot be read as a file, so the message carries the operating system's
  // text, with "/" as the place because no value was reached.
  const auto script = vorn::InputScript::Load(dir.string());
  EXPECT_EQ(script.error, dir.string() + ": /: cannot read the file: Is a directory");
}

}  // namespace

/*
 * Checks how project settings load from JSON, mostly on faulty input. A failed load gives a result
 * that tests false and an error made of the file path, a JSON pointer to the faulty place and the
 * reason. The parameterised test writes each faulty text to a temporary file and compares the
 * whole message; the plain tests cover unreadable paths and the game's own project file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/Project.h"

namespace {

namespace fs = std::filesystem;

struct BadProject {
  const char* json;
  const char* message;  // after "PATH: "
};

class ProjectFileErrorTest : public ::testing::TestWithParam<BadProject> {};

TEST_P(ProjectFileErrorTest, NamesTheFileAndThePlace) {
  // The process id in the name keeps test processes running side by side out of each other's
  // directory.
  const fs::path dir = fs::temp_directory_path() / ("vorn-project-test-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / "project.json").string();
  // The temporary stream closes at the end of this statement, so the text is on disk before Load
  // reads it.
  std::ofstream(path) << GetParam().json;
  const auto project = vorn::ProjectSettings::Load(path);
  // Removed before the checks, because a failing ASSERT returns at once and would leave the
  // directory behind.
  fs::remove_all(dir);
  ASSERT_FALSE(project);
  EXPECT_EQ(project.error, path + ": " + GetParam().message);
}

// 8E888 is too large for a double and stops the parser, while 1e39 parses but exceeds a float, so
// the field's own check reports it. 4294967304 is 2^32 + 8 and would pass as layer 8 if cut to 32
// bits. The key "a/b" shows as a~1b because a JSON pointer escapes the slash.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectFileErrorTest,
    ::testing::Values(
        BadProject{
            R"({"fixedDeltaTime": 8E888})",
            "/fixedDeltaTime: unreadable JSON: [json.exception.out_of_range.406] number overflow parsing '8E888'"},
        BadProject{R"({"fixedDeltaTime": 1e39})", "/fixedDeltaTime: expected a positive number of seconds"},
        BadProject{R"({"screen": [540, 1e39]})", "/screen: expected [width, height] in pixels"},
        BadProject{R"({"layers": {"Runner": 8, "Far": 4294967304}})", "/layers/Far: expected a layer number 0..31"},
        BadProject{R"({"layers": {"a/b": -1}})", "/layers/a~1b: expected a layer number 0..31"},
        BadProject{R"({"keyButtons": ["Space"]})", "/keyButtons: expected {\"KEY\": [button names]}"},
        BadProject{R"({"keyButtons": {"Space": "Jump"}})", "/keyButtons/Space: expected a list of button names"},
        BadProject{R"({"keyButtons": {"Space": ["Jump", 7]}})", "/keyButtons/Space/1: expected a button name"},
        BadProject{R"({"keyAxes": {"Horizontal": {"Right": 2}}})",
                   "/keyAxes/Horizontal/Right: expected a value from -1 to 1"},
        BadProject{R"({"keyAxes": {"Horizontal": ["Right"]}})",
                   "/keyAxes/Horizontal: expected {\"KEY\": value from -1 to 1}"},
        BadProject{R"({"figureBools": {"jump": "Jump"}})",
                   "/figureBools/jump: not a figure pose: fall, rise, runAgain or running"},
        BadProject{R"({"figureBools": {"fall": true}})", "/figureBools/fall: expected an animator bool's name"},
        BadProject{R"([1, 2])", "/: not a JSON object"}));

TEST(ProjectFileTest, ADirectoryOrAMissingFileGivesTheSystemsReason) {
  const std::string dir = VORN_TEST_DATA_DIR "/engine";
  // The pointer is "/" since nothing was parsed, and the reason is the operating system's own
  // text.
  EXPECT_EQ(vorn::ProjectSettings::Load(dir).error, dir + ": /: cannot read the file: Is a directory");
  EXPECT_EQ(vorn::ProjectSettings::Load(dir + "/none.json").error,
            dir + "/none.json: /: cannot read the file: No such file or directory");
}

TEST(ProjectFileTest, TheGamesProjectLoads) {
  const auto project = vorn::ProjectSettings::Load(VORN_CONTENT_DIR "/project.json");
  ASSERT_TRUE(project) << project.error;
  EXPECT_FALSE(project->scenes.empty());
}

}  // namespace

/*
 * Checks that the settings survive a round trip through their own file and that bad content never
 * gets past loading. The fixture's storage is a temporary directory, and tests either save through
 * GameSettings or write raw text to the same path. Faults are judged by two things together: the
 * returned defaults and the error lines in the world's event log.
 */
#include "level/GameSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/level/LevelTestSupport.h"

namespace VornRunner {
namespace {

using testing::ErrorLines;
using testing::LevelWorldTest;

class GameSettingsTest : public LevelWorldTest {
 protected:
  std::string Path() const { return (dir.path() / "data").string() + "/settings.json"; }
  // The temporary stream closes at the end of the statement, so the text is on disk before a test
  // calls Load.
  void Write(const std::string& text) { std::ofstream(Path(), std::ios::binary) << text; }
};

TEST_F(GameSettingsTest, KeptAcrossLaunchesBesideTheSaveFile) {
  EXPECT_EQ(GameSettings::Path(), Path());
  EXPECT_EQ(GameSettings::Load(), GameSettings{});  // no file yet: the defaults, silently

  GameSettings settings;
  settings.sound = false;
  settings.density = 1.5;
  settings.tipsShown.insert("pickup");
  // RecordStars returns true only when the best improves: 2 is new, 1 is refused and 3 replaces 2.
  EXPECT_TRUE(settings.RecordStars("Day 1", 2));
  EXPECT_FALSE(settings.RecordStars("Day 1", 1));  // the best is kept
  EXPECT_TRUE(settings.RecordStars("Day 1", 3));
  ASSERT_TRUE(GameSettings::Save(settings));

  const GameSettings loaded = GameSettings::Load();
  EXPECT_EQ(loaded, settings);
  EXPECT_TRUE(loaded.TipShown("pickup"));
  EXPECT_FALSE(loaded.TipShown("gate"));
  EXPECT_EQ(loaded.BestStars("Day 1"), 3);
  EXPECT_EQ(loaded.BestStars("Day 2"), 0);
  EXPECT_FALSE(std::filesystem::exists(SavePath()));  // the save file is another file
  EXPECT_TRUE(ErrorLines(world).empty());
}

// fault is a piece of text that the logged error must contain.
struct DamagedCase {
  const char* name;
  const char* text;
  const char* fault;
};

class DamagedSettingsTest : public GameSettingsTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSettingsTest, FallsBackToTheDefaultsWithALogLine) {
  Write(GetParam().text);
  EXPECT_EQ(GameSettings::Load(), GameSettings{});
  const auto errors = ErrorLines(world);
  // Stops the test here if there is no line, as errors[0] is read below.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(Path()), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(GetParam().fault), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("using the default settings"), std::string::npos) << errors[0];
}

// Each text has one fault, and most expected messages give the place as a path. Indexes count from
// zero, so /tipsShown/1 is the 3 after "gate".
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSettingsTest,
    ::testing::Values(DamagedCase{"NotJson", "{\"sound\": fal", "/"},
                      DamagedCase{"NotAnObject", "[true]", "expected an object"},
                      DamagedCase{"SoundNotABool", "{\"sound\": 1}", "/sound: expected true or false"},
                      DamagedCase{"DensityOutOfRange", "{\"density\": 9}", "/density: expected 0 or a number"},
                      DamagedCase{"DensityNotANumber", "{\"density\": \"high\"}", "/density: "},
                      DamagedCase{"TipNotAName", "{\"tipsShown\": [\"gate\", 3]}", "/tipsShown/1"},
                      DamagedCase{"StarsOutOfRange", "{\"bestStars\": {\"Day 1\": 4}}", "/bestStars/Day 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameSettingsTest, ADirectoryInItsPlaceIsReportedAndNotLost) {
  std::filesystem::create_directory(Path());
  EXPECT_EQ(GameSettings::Load(), GameSettings{});
  // Counted before Save is tried, so the one line belongs to Load.
  EXPECT_EQ(ErrorLines(world).size(), 1u);
  EXPECT_FALSE(GameSettings::Save(GameSettings{}));
  // The failed save must not have replaced or removed what stood at the path.
  EXPECT_TRUE(std::filesystem::is_directory(Path()));
}

}  // namespace
}  // namespace VornRunner

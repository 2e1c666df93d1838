// The run report's lines, as the bot's run prints them and scripts read them.
#include "autoplay/RunReport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace vorn {
namespace {

// Everything written to a report's stream.
class RunReportTest : public ::testing::Test {
 protected:
  // A temporary file has no name and disappears when closed, so the tests share nothing and leave
  // nothing behind.
  void SetUp() override { file = std::tmpfile(); }
  void TearDown() override { std::fclose(file); }
  std::string Written() {
    std::rewind(file);
    std::string out;
    // c is an int so that EOF stays distinct from every byte value; a char could confuse the two.
    for (int c; (c = std::fgetc(file)) != EOF;) out += static_cast<char>(c);
    return out;
  }
  std::FILE* file = nullptr;
};

TEST_F(RunReportTest, StatusLinesCarryTheCrowdsTheFortressesAndTheFramesOfTheirSecond) {
  RunReport report(file);
  report.StartLevel();
  report.AddFrame(0.002);
  report.AddFrame(0.004);
  report.PrintStatus("Day 1", 7, 12, 3, RunReport::Fortresses{250, 137.5f});
  // Printing a status starts a new set of frames. The first line averages 2 and 4 ms to 3.000 with
  // a maximum of 4.000; the second sees just this 1 ms frame.
  report.AddFrame(0.001);
  report.PrintStatus("Sandbox", 8, 0, 1, std::nullopt);
  EXPECT_EQ(Written(),
            "[Day 1    7 s] player crowd 12, enemy crowd 3 | player fortress 250, enemy fortress 137.5 | frame 3.000 "
            "ms avg, 4.000 ms max\n"
            "[Sandbox    8 s] player crowd 0, enemy crowd 1 | frame 1.000 ms avg, 1.000 ms max\n");
}

TEST_F(RunReportTest, OutcomeLinesNameTheOutcomeAndTheSavedLevel) {
  RunReport report(file);
  report.PrintOutcome("Day 2", "won", 118.43, RunReport::Fortresses{130, 0}, "Day 3 (5 points)");
  report.PrintOutcome("Day 3", "not decided", 30, RunReport::Fortresses{90, 200}, "none");
  // Without fortresses the line takes another form, and the outcome word passed in is not printed.
  report.PrintOutcome("Gallery", "not decided", 12.5, std::nullopt, "none");
  EXPECT_EQ(Written(),
            "Day 2: won after 118.4 s (player fortress 130, enemy fortress 0); saved level: Day 3 (5 points)\n"
            "Day 3: not decided after 30.0 s (player fortress 90, enemy fortress 200); saved level: none\n"
            "Gallery: played 12.5 s (the scene has no fortresses to decide it); saved level: none\n");
}

TEST_F(RunReportTest, WithoutAStreamNothingIsWritten) {
  // A null stream is a valid argument that turns the report off, so PrintOutcome must not touch
  // it.
  RunReport report(nullptr);
  report.PrintOutcome("Day 1", "lost", 1, std::nullopt, "none");
  EXPECT_EQ(Written(), "");
}

}  // namespace
}  // namespace vorn

/*
 * Drives LogAnalytics and the engine's Log, then compares everything the system log recorded, so
 * an extra, missing or reordered line fails as surely as a wrong one. The record is one static
 * list shared by both tests, so each clears it before anything is written.
 */
#include <gtest/gtest.h>

#include "PlatformStandIns.h"
#include "android/LogAnalytics.h"
#include "engine/core/Log.h"

namespace {

TEST(LogAnalyticsTest, EachReportIsOneSystemLogLine) {
  SystemLogStandIn().clear();
  vorn::LogAnalytics analytics;
  analytics.GameStarted(std::string_view("Day 2"));
  analytics.GameStarted(std::nullopt);
  analytics.GameFinished(true, 5, std::string_view("Day 2"));
  analytics.GameFinished(false, 0.5f, std::nullopt);
  EXPECT_EQ(SystemLogStandIn(),
            (std::vector<LoggedLine>{
                {ANDROID_LOG_INFO, "VornAnalytics", "GameStarted label=Day 2"},
                {ANDROID_LOG_INFO, "VornAnalytics", "GameStarted label=none"},
                {ANDROID_LOG_INFO, "VornAnalytics", "GameFinished completed=1 score=5 label=Day 2"},
                {ANDROID_LOG_INFO, "VornAnalytics", "GameFinished completed=0 score=0.5 label=none"},
            }));
}

TEST(LogAnalyticsTest, TheGamesLogGoesToTheSystemLogByLevel) {
  SystemLogStandIn().clear();
  vorn::LogToSystemLog();
  vorn::Log::Info("Wall Hit");
  vorn::Log::Error("Save file not found in /data/x");
  // The sink belongs to Log itself, not to this test; left in place it would go on sending later
  // messages to the shared record.
  vorn::Log::SetSink({});
  EXPECT_EQ(SystemLogStandIn(),
            (std::vector<LoggedLine>{{ANDROID_LOG_INFO, "VornRunner", "Wall Hit"},
                                     {ANDROID_LOG_ERROR, "VornRunner", "Save file not found in /data/x"}}));
}

}  // namespace

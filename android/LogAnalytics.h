#pragma once
#include <optional>
#include <string_view>

#include "engine/core/Services.h"

namespace vorn {

/// The analytics reports on a phone: one line each in the system log, tag "VornAnalytics".
class LogAnalytics final : public AnalyticsService {
 public:
  void GameStarted(std::optional<std::string_view> levelLabel) override;
  void GameFinished(bool completed, float score, std::optional<std::string_view> levelLabel) override;
};

/// Sends the game's log lines to the system log as well (tag "VornRunner").
void LogToSystemLog();

}  // namespace vorn

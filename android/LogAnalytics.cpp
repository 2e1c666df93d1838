/*
 * Formats analytics events and the game's log lines for Android's logger, one stateless call per
 * line, with error lines keeping their own priority.
 */
#include "android/LogAnalytics.h"

#include <android/log.h>

#include "engine/core/Log.h"

namespace vorn {
namespace {

constexpr const char* kAnalyticsTag = "VornAnalytics";

// Length and Text serve "%.*s" as a pair: the length bounds the read, since a string_view need not
// end in a null character. Without a label they give 4 and "none", whose four characters print
// whole.
int Length(std::optional<std::string_view> label) { return label ? static_cast<int>(label->size()) : 4; }
const char* Text(std::optional<std::string_view> label) { return label ? label->data() : "none"; }

}  // namespace

void LogAnalytics::GameStarted(std::optional<std::string_view> levelLabel) {
  __android_log_print(ANDROID_LOG_INFO, kAnalyticsTag, "GameStarted label=%.*s", Length(levelLabel), Text(levelLabel));
}

void LogAnalytics::GameFinished(bool completed, float score, std::optional<std::string_view> levelLabel) {
  __android_log_print(ANDROID_LOG_INFO, kAnalyticsTag, "GameFinished completed=%d score=%g label=%.*s",
                      completed ? 1 : 0, static_cast<double>(score), Length(levelLabel), Text(levelLabel));
}

void LogToSystemLog() {
  Log::SetSink([](LogLevel level, std::string_view line) {
    __android_log_print(level == LogLevel::Error ? ANDROID_LOG_ERROR : ANDROID_LOG_INFO, "VornRunner", "%.*s",
                        static_cast<int>(line.size()), line.data());
  });
}

}  // namespace vorn

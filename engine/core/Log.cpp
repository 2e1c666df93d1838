/*
 * Passes each line to the installed event record, then to stderr for errors or stdout for echoed
 * info, and last to an extra sink. Info and Error are shorthands for Write.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <string>

#include "engine/core/EventLog.h"

namespace vorn::Log {
namespace {
bool gEcho = false;
EventLog* gEvents = nullptr;
// Built on first use, so it is ready even for logging during static initialisation.
std::function<void(LogLevel, std::string_view)>& Sink() {
  static std::function<void(LogLevel, std::string_view)> sink;
  return sink;
}
}  // namespace

void Write(LogLevel level, std::string_view message) {
  if (gEvents && gEvents->wanted()) {
    gEvents->Add("log", {{"level", level == LogLevel::Info ? "info" : "error"}, {"message", std::string(message)}});
  }
  if (level == LogLevel::Error) {
    // The explicit length is needed because a string_view may have no terminating null.
    std::fprintf(stderr, "error: %.*s\n", static_cast<int>(message.size()), message.data());
  } else if (gEcho) {
    std::fprintf(stdout, "%.*s\n", static_cast<int>(message.size()), message.data());
  }
  if (Sink()) Sink()(level, message);
}

void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }
void SetEcho(bool echoInfo) { gEcho = echoInfo; }
void SetEventLog(EventLog* events) { gEvents = events; }
void SetSink(std::function<void(LogLevel, std::string_view)> sink) { Sink() = std::move(sink); }

}  // namespace vorn::Log

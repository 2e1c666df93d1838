#pragma once
#include <functional>
#include <string_view>

namespace vorn {

class EventLog;
enum class LogLevel { Info, Error };

/// The game's log. Lines go to the event record the current world installs (see EventLog)
/// and, for errors, to stderr. Info lines are printed only when echo is switched on.
namespace Log {
void Info(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);
/// Print info lines to stdout as well (the runner's --verbose).
void SetEcho(bool echoInfo);
/// The event record that receives every line as a "log" record; nullptr for none. The world
/// that becomes current installs its own.
void SetEventLog(EventLog* events);
/// An extra receiver of every line; tests use it. Empty function removes it.
void SetSink(std::function<void(LogLevel, std::string_view)> sink);
}  // namespace Log

}  // namespace vorn

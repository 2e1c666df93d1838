#pragma once
#include <functional>
#include <string_view>

namespace vorn {

enum class LogLevel { Info, Error };

/// The game's log. Lines go to the current world's event record (see EventLog) and,
/// for errors, to stderr. Info lines are printed only when echo is switched on.
namespace Log {
void Info(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);
/// Print info lines to stdout as well (the runner's --verbose).
void SetEcho(bool echoInfo);
/// An extra receiver of every line; tests use it. Empty function removes it.
void SetSink(std::function<void(LogLevel, std::string_view)> sink);
}  // namespace Log

}  // namespace vorn

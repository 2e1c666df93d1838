#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorn {

/// What happened during a run, in order: log lines, analytics reports, Android bridge calls,
/// scene loads. The runner writes it as JSON lines (--events); tests read it directly.
/// Every record has "frame", "time" (game time, seconds) and "kind".
class EventLog {
 public:
  /// Adds a record; `fields` are merged after frame, time and kind.
  void Add(std::string_view kind, nlohmann::json fields = nlohmann::json::object());

  const std::vector<nlohmann::json>& Records() const { return records_; }
  /// Records of one kind, in order.
  std::vector<nlohmann::json> OfKind(std::string_view kind) const;
  /// Whether a "log" record carries exactly this message (any level when level is empty).
  bool HasLog(std::string_view message, std::string_view level = {}) const;
  void Clear() { records_.clear(); }
  /// One JSON object a line.
  std::string ToJsonLines() const;

 private:
  std::vector<nlohmann::json> records_;
};

}  // namespace vorn

#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorn {

/// What happened during a run, in order: log lines, analytics reports, Android bridge calls,
/// scene loads. Every record has "frame", "time" (game time, seconds) and "kind".
///
/// A fresh log keeps its records in memory for tests to read. The runner instead streams them
/// to its --events file as they come, or keeps none when nobody will read them: a long run
/// must not grow with its history.
class EventLog {
 public:
  /// Adds a record; `fields` are merged after frame, time and kind.
  void Add(std::string_view kind, nlohmann::json fields = nlohmann::json::object());

  /// Where "frame" and "time" come from (the owning world's clock); 0 until set.
  void SetClock(const int64_t* frame, const double* time) {
    frame_ = frame;
    time_ = time;
  }

  /// Whether records are kept in memory (Records, OfKind, HasLog see only kept records).
  void KeepRecords(bool keep) { keep_ = keep; }
  /// Writes every later record to `path` as one JSON line, truncating the file. False with
  /// "PATH: cannot write: reason" in `error` when it cannot be opened.
  bool StreamTo(const std::string& path, std::string& error);
  /// Ends the stream: flushes and closes the file. False with "PATH: cannot write: reason"
  /// when any write to it failed. Without a stream it does nothing.
  bool CloseStream(std::string& error);
  /// Whether a record added now goes anywhere; callers may skip building one when not.
  bool wanted() const { return keep_ || stream_ != nullptr; }
  /// Whether a write to the stream has failed (the run can stop early).
  bool streamFailed() const { return streamErrno_ != 0; }

  const std::vector<nlohmann::json>& Records() const { return records_; }
  /// Records of one kind, in order.
  std::vector<nlohmann::json> OfKind(std::string_view kind) const;
  /// Whether a "log" record carries exactly this message (any level when level is empty).
  bool HasLog(std::string_view message, std::string_view level = {}) const;
  void Clear() { records_.clear(); }
  /// One JSON object a line.
  std::string ToJsonLines() const;
  /// One record as a line without its newline. Strings that are not UTF-8 (a file name, an
  /// object id from a command line) are written with U+FFFD in place of each invalid byte.
  static std::string ToJsonLine(const nlohmann::json& record);

 private:
  struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  void Write(const nlohmann::json& record);

  std::vector<nlohmann::json> records_;
  bool keep_ = true;
  const int64_t* frame_ = nullptr;
  const double* time_ = nullptr;
  std::unique_ptr<std::FILE, CloseFile> stream_;
  std::string streamPath_;
  int streamErrno_ = 0;
};

}  // namespace vorn

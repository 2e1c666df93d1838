/*
 * Builds JSON records of events and sends each to memory, to a file as one line, or to both. A
 * failed write is not reported by Add: the first error number is kept, stops further writes and is
 * turned into a message by CloseStream.
 */
#include "engine/core/EventLog.h"

#include <cerrno>
#include <cstring>

namespace vorn {

namespace {
std::string CannotWrite(const std::string& path, int error) { return path + ": cannot write: " + std::strerror(error); }
}  // namespace

void EventLog::Add(std::string_view kind, nlohmann::json fields) {
  if (!wanted()) return;
  nlohmann::json record = nlohmann::json::object();
  record["frame"] = frame_ ? *frame_ : 0;
  record["time"] = time_ ? *time_ : 0.0;
  record["kind"] = kind;
  // A field called "frame", "time" or "kind" replaces the value set above.
  for (auto& [key, value] : fields.items()) record[key] = std::move(value);
  // Writing comes first because the next step moves the record away.
  if (stream_) Write(record);
  if (keep_) records_.push_back(std::move(record));
}

bool EventLog::StreamTo(const std::string& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = CannotWrite(path, errno);
    return false;
  }
  // An earlier stream is closed here, only after the new file has opened.
  stream_.reset(file);
  streamPath_ = path;
  streamErrno_ = 0;
  return true;
}

void EventLog::Write(const nlohmann::json& record) {
  if (streamErrno_ != 0) return;
  const std::string line = ToJsonLine(record);
  // A failed write may leave errno untouched, so it is cleared first and EIO stands in for zero;
  // streamErrno_ is then nonzero after every failure.
  errno = 0;
  if (std::fwrite(line.data(), 1, line.size(), stream_.get()) != line.size() || std::fputc('\n', stream_.get()) == EOF)
    streamErrno_ = errno != 0 ? errno : EIO;
}

bool EventLog::CloseStream(std::string& error) {
  if (!stream_) return true;
  errno = 0;
  if (std::fflush(stream_.get()) != 0 && streamErrno_ == 0) streamErrno_ = errno != 0 ? errno : EIO;
  errno = 0;
  // Closing can fail too, as buffered data may be written only now. release() keeps the deleter
  // from closing the file again.
  if (std::fclose(stream_.release()) != 0 && streamErrno_ == 0) streamErrno_ = errno != 0 ? errno : EIO;
  if (streamErrno_ == 0) return true;
  error = CannotWrite(streamPath_, streamErrno_);
  return false;
}

std::vector<nlohmann::json> EventLog::OfKind(std::string_view kind) const {
  std::vector<nlohmann::json> out;
  for (const auto& r : records_)
    if (r["kind"] == kind) out.push_back(r);
  return out;
}

bool EventLog::HasLog(std::string_view message, std::string_view level) const {
  for (const auto& r : records_) {
    // The kind is tested first: other records may lack "message", and nlohmann's const lookup
    // needs the key to exist.
    if (r["kind"] != "log" || r["message"] != message) continue;
    if (level.empty() || r["level"] == level) return true;
  }
  return false;
}

std::string EventLog::ToJsonLine(const nlohmann::json& record) {
  return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string EventLog::ToJsonLines() const {
  std::string out;
  for (const auto& r : records_) {
    out += ToJsonLine(r);
    out += '\n';
  }
  return out;
}

}  // namespace vorn

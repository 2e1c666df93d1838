/*
 * Stands in for the platform services by writing requests down instead of carrying them out.
 * Analytics calls become JSON objects that go to the event log and, when a directory is given, to
 * a line-based file as well. Android calls are logged with invented handles, so a caller can pass
 * the result of one call as the target of the next and the log shows how they connect. Storage is
 * a plain directory, created when its path is asked for.
 */
#include "engine/core/Services.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/EventLog.h"

namespace vorn {
namespace {

// A missing label becomes JSON null, which keeps it distinct from a label that is present but
// empty.
nlohmann::json Label(std::optional<std::string_view> label) {
  return label ? nlohmann::json(std::string(*label)) : nlohmann::json(nullptr);
}

class RecordingAnalytics final : public AnalyticsService {
 public:
  RecordingAnalytics(EventLog& events, std::string storageDir) : events_(events), storageDir_(std::move(storageDir)) {}

  void GameStarted(std::optional<std::string_view> levelLabel) override {
    Report({{"call", "GameStarted"}, {"label", Label(levelLabel)}});
  }
  void GameFinished(bool completed, float score, std::optional<std::string_view> levelLabel) override {
    Report({{"call", "GameFinished"}, {"completed", completed}, {"score", score}, {"label", Label(levelLabel)}});
  }

 private:
  // Both analytics calls end here, so the log entry and the file line are built from the same
  // fields. An empty storage directory means the event log alone is used.
  void Report(nlohmann::json fields) {
    events_.Add("analytics", fields);
    if (storageDir_.empty()) return;
    // A player's sessions can be read back from this file; losing a line is harmless.
    std::error_code ec;
    // The error code overload keeps a failed creation from throwing; the stream test below then
    // decides whether a line is written. Append mode keeps the lines of earlier runs.
    std::filesystem::create_directories(storageDir_, ec);
    std::ofstream out(std::filesystem::path(storageDir_) / "analytics.jsonl", std::ios::app);
    if (out) out << EventLog::ToJsonLine(fields) << '\n';
  }
  EventLog& events_;
  std::string storageDir_;
};

nlohmann::json ArgJson(const AndroidArg& arg) {
  // Wraps the value in an object keyed by its type, so the log tells apart arguments that print
  // the same: an int32_t 5 gives {"int": 5} and an int64_t 5 gives {"long": 5}. The lambda names
  // its return type because the branches return braced lists, from which none can be deduced.
  return std::visit(
      [](const auto& v) -> nlohmann::json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>)
          return {{"string", v}};
        else if constexpr (std::is_same_v<T, int64_t>)
          return {{"long", v}};
        else if constexpr (std::is_same_v<T, int32_t>)
          return {{"int", v}};
        else
          return {{"long[]", v}};
      },
      arg);
}

nlohmann::json ArgsJson(const std::vector<AndroidArg>& args) {
  nlohmann::json out = nlohmann::json::array();
  for (const AndroidArg& a : args) out.push_back(ArgJson(a));
  return out;
}

class RecordingAndroidBridge final : public AndroidBridge {
 public:
  explicit RecordingAndroidBridge(EventLog& events) : events_(events) {}
  AndroidObject FindClass(std::string_view className) override {
    // The handle is taken before the check for a wanted log, so numbering is the same whether or
    // not anything is recorded. Counting starts at 1 because 0 means no object. The early return
    // only saves building the JSON.
    AndroidObject h{next_++};
    if (!events_.wanted()) return h;
    events_.Add("android", {{"call", "FindClass"}, {"class", std::string(className)}, {"result", h.handle}});
    return h;
  }
  AndroidObject GetStaticObjectField(AndroidObject cls, std::string_view field) override {
    AndroidObject h{next_++};
    if (!events_.wanted()) return h;
    events_.Add("android",
                {{"call", "GetStatic"}, {"target", cls.handle}, {"field", std::string(field)}, {"result", h.handle}});
    return h;
  }
  AndroidObject CallObject(AndroidObject target, std::string_view method,
                           const std::vector<AndroidArg>& args) override {
    AndroidObject h{next_++};
    if (!events_.wanted()) return h;
    events_.Add("android", {{"call", "CallObject"},
                            {"target", target.handle},
                            {"method", std::string(method)},
                            {"args", ArgsJson(args)},
                            {"result", h.handle}});
    return h;
  }
  void Call(AndroidObject target, std::string_view method, const std::vector<AndroidArg>& args) override {
    // Without a result there is no handle to hand out, so this call leaves the numbering alone.
    if (!events_.wanted()) return;
    events_.Add(
        "android",
        {{"call", "Call"}, {"target", target.handle}, {"method", std::string(method)}, {"args", ArgsJson(args)}});
  }

 private:
  EventLog& events_;
  int64_t next_ = 1;
};

class DirectoryStorage final : public StorageService {
 public:
  // Trailing slashes are stripped so callers can append "/name": "data//" becomes "data". The size
  // check keeps the root "/" from turning into an empty path.
  explicit DirectoryStorage(std::string dir) : dir_(std::move(dir)) {
    while (dir_.size() > 1 && dir_.back() == '/') dir_.pop_back();
  }
  std::string PersistentDataPath() const override {
    std::error_code ec;
    // Runs on each request, so a directory deleted in the meantime is made again. A failure is
    // ignored and the path is returned all the same.
    std::filesystem::create_directories(dir_, ec);
    return dir_;
  }

 private:
  std::string dir_;
};

}  // namespace

std::unique_ptr<AnalyticsService> MakeRecordingAnalytics(EventLog& events, std::string storageDir) {
  return std::make_unique<RecordingAnalytics>(events, std::move(storageDir));
}
std::unique_ptr<AndroidBridge> MakeRecordingAndroidBridge(EventLog& events) {
  return std::make_unique<RecordingAndroidBridge>(events);
}
std::unique_ptr<StorageService> MakeDirectoryStorage(std::string directory) {
  return std::make_unique<DirectoryStorage>(std::move(directory));
}

std::string DefaultDataDirectory() {
  // A variable that is set but empty counts as unset; otherwise the path would start at the file
  // system root.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/vorn-runner";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/vorn-runner";
  return std::filesystem::absolute("vorn-data").string();
}

}  // namespace vorn

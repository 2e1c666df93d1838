#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorn {

/// The analytics SDK: a level started, a level finished.
class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void GameStarted(std::optional<std::string_view> levelLabel) = 0;
  virtual void GameFinished(bool completed, float score, std::optional<std::string_view> levelLabel) = 0;
};

/// A handle to an object on the Android side; 0 is none.
struct AndroidObject {
  int64_t handle = 0;
  explicit operator bool() const { return handle != 0; }
};

using AndroidArg = std::variant<std::string, int64_t, std::vector<int64_t>, int32_t>;

/// The bridge to the Android runtime: class handles, static fields, instance calls.
class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;
  virtual AndroidObject FindClass(std::string_view className) = 0;
  virtual AndroidObject GetStaticObjectField(AndroidObject cls, std::string_view field) = 0;
  /// Calls an instance method that returns an object.
  virtual AndroidObject CallObject(AndroidObject target, std::string_view method,
                                   const std::vector<AndroidArg>& args) = 0;
  /// Calls an instance method without a result.
  virtual void Call(AndroidObject target, std::string_view method, const std::vector<AndroidArg>& args) = 0;
};

/// The app's private storage directory.
class StorageService {
 public:
  virtual ~StorageService() = default;
  /// Absolute directory path, without a trailing slash.
  virtual std::string PersistentDataPath() const = 0;
};

class EventLog;

/// The back ends of the desktop and headless runs: they record every request in `events`
/// (kinds "analytics" and "android"), which must outlive them.
std::unique_ptr<AnalyticsService> MakeRecordingAnalytics(EventLog& events, std::string storageDir);
std::unique_ptr<AndroidBridge> MakeRecordingAndroidBridge(EventLog& events);
std::unique_ptr<StorageService> MakeDirectoryStorage(std::string directory);
/// $XDG_DATA_HOME/vorn-runner, else $HOME/.local/share/vorn-runner, else ./vorn-data.
std::string DefaultDataDirectory();

}  // namespace vorn

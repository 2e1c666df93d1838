#include "web/WebServices.h"

#include <emscripten/emscripten.h>

#include <array>
#include <variant>

namespace vorn {

namespace {

// Times in milliseconds; none stops a running vibration. Inside the Android app the page has
// window.VornAndroid, the phone's vibrator, for single pulses and for stopping.
EM_JS(void, BrowserVibrate, (const double* times, int count), {
  var phone = window["VornAndroid"];
  if (phone && count == 1 && typeof phone["vibrate"] == "function") {
    phone["vibrate"](HEAPF64[times >> 3]);
    return;
  }
  if (phone && count == 0 && typeof phone["cancel"] == "function") {
    phone["cancel"]();
    return;
  }
  if (!navigator.vibrate) return;
  if (count == 1) {
    navigator.vibrate(HEAPF64[times >> 3]);
  } else {
    var pattern = [];
    for (var i = 0; i < count; i++) pattern.push(HEAPF64[(times >> 3) + i]);
    navigator.vibrate(pattern);
  }
});

EM_JS(void, MountAndLoad, (const char* directory), {
  var dir = UTF8ToString(directory);
  try {
    FS.mkdirTree(dir);
  } catch (e) {
  }
  // A stored entry whose timestamp is not a Date (written by another program, or an old
  // browser) would make every comparison of the write-back throw: it counts as the oldest.
  var getRemoteSet = IDBFS.getRemoteSet;
  IDBFS.getRemoteSet = function(mount, callback) {
    getRemoteSet(
        mount, function(err, remote) {
          if (!err && remote && remote.entries) {
            for (var key in remote.entries) {
              var entry = remote.entries[key];
              if (!(entry["timestamp"] instanceof Date) || isNaN(entry["timestamp"].getTime()))
                entry["timestamp"] = new Date(0);
            }
          }
          callback(err, remote);
        });
  };
  FS.mount(IDBFS, {}, dir);
  FS.syncfs(
      true, function(err) {
        if (err) console.error("vorn-runner: cannot load the saved game: " + err);
        _vorn_web_storage_ready();
      });
});

// window.vorn.pendingSyncs and .syncs tell the page (and tests) when a save is safe in IndexedDB;
// .syncErrors counts write-backs that failed, which the page also shows.
EM_JS(void, WriteBack, (), {
  var vorn = window["vorn"] = window["vorn"] || {};
  vorn["pendingSyncs"] = (vorn["pendingSyncs"] || 0) + 1;
  var finished = false;
  function done(err) {
    if (finished) return;
    finished = true;
    vorn["pendingSyncs"]--;
    vorn["syncs"] = (vorn["syncs"] || 0) + 1;
    if (!err) return;
    vorn["syncErrors"] = (vorn["syncErrors"] || 0) + 1;
    console.error("vorn-runner: cannot save the game: " + err);
    if (Module["showNotice"]) Module["showNotice"]("Your progress could not be saved in this browser (" + err + ").");
  }
  try {
    FS.syncfs(false, done);
  } catch (e) {
    done(e);
  }
});

EM_JS(void, AcquireTabLock, (), {
  var locks = navigator["locks"];
  if (!locks) return _vorn_web_only_tab();
  var forever = function() { return new Promise(function(){}); };
  locks["request"](
      "vorn-runner", {"ifAvailable" : true}, function(lock) {
        if (lock) {
          _vorn_web_only_tab();
          return forever();
        }
        if (Module["onOpenElsewhere"]) Module["onOpenElsewhere"]();
        locks["request"](
            "vorn-runner", function() {
              if (Module["onPlayHere"]) Module["onPlayHere"]();
              _vorn_web_only_tab();
              return forever();
            });
        return undefined;
      });
});

}  // namespace

AndroidObject VibratingBridge::CallObject(AndroidObject target, std::string_view method,
                                          const std::vector<AndroidArg>& args) {
  const AndroidObject result = recording_->CallObject(target, method, args);
  if (method == "getSystemService" && args.size() == 1) {
    const auto* service = std::get_if<std::string>(&args[0]);
    if (service && *service == "vibrator") vibrator_ = result;
  }
  return result;
}

void VibratingBridge::Call(AndroidObject target, std::string_view method, const std::vector<AndroidArg>& args) {
  recording_->Call(target, method, args);
  if (!vibrator_ || target.handle != vibrator_.handle) return;
  if (method == "cancel") {
    BrowserVibrate(nullptr, 0);
  } else if (method == "vibrate" && args.size() == 1) {
    if (const auto* ms = std::get_if<int64_t>(&args[0])) {
      const double pulse = static_cast<double>(*ms);
      BrowserVibrate(&pulse, 1);
    }
  } else if (method == "vibrate" && args.size() == 2) {
    // Android's pattern starts with a pause and the browser's with a pulse: a zero pulse in
    // front keeps the times in step. The browser cannot repeat a pattern; it plays once.
    if (const auto* pattern = std::get_if<std::vector<int64_t>>(&args[0])) {
      std::array<double, 33> times{};
      int n = 1;
      for (int64_t ms : *pattern)
        if (n < static_cast<int>(times.size())) times[n++] = static_cast<double>(ms);
      BrowserVibrate(times.data(), n);
    }
  }
}

namespace {
void (*readyCallback)() = nullptr;
void (*onlyTabCallback)() = nullptr;
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void vorn_web_only_tab() {
  if (onlyTabCallback) onlyTabCallback();
}

void WaitForTheOnlyTab(void (*ready)()) {
  onlyTabCallback = ready;
  AcquireTabLock();
}

extern "C" EMSCRIPTEN_KEEPALIVE void vorn_web_storage_ready() {
  if (readyCallback) readyCallback();
}

void MountPersistentDirectory(const std::string& directory, void (*ready)()) {
  readyCallback = ready;
  MountAndLoad(directory.c_str());
}

void SyncPersistentDirectory() { WriteBack(); }

}  // namespace vorn

#pragma once
#include <memory>
#include <string>

#include "engine/core/Services.h"

namespace vorn {

/// The storage directory on the page: a folder of the browser's IndexedDB mounted into the
/// file system. Anything that asked for the directory may have written to it, so the frame
/// loop copies the folder back to IndexedDB after such a frame (`TakeWritePending`).
class SyncedStorage final : public StorageService {
 public:
  explicit SyncedStorage(std::unique_ptr<StorageService> directory) : directory_(std::move(directory)) {}
  std::string PersistentDataPath() const override {
    used_ = true;
    return directory_->PersistentDataPath();
  }
  /// Whether the directory was used since the last call.
  bool TakeWritePending() {
    const bool used = used_;
    used_ = false;
    return used;
  }

 private:
  std::unique_ptr<StorageService> directory_;
  mutable bool used_ = false;
};

/// The Android bridge on the page: every call is recorded as on the desktop, and the
/// vibrator's `vibrate` and `cancel` also go to the browser's vibration, where it has one.
class VibratingBridge final : public AndroidBridge {
 public:
  explicit VibratingBridge(std::unique_ptr<AndroidBridge> recording) : recording_(std::move(recording)) {}
  AndroidObject FindClass(std::string_view className) override { return recording_->FindClass(className); }
  AndroidObject GetStaticObjectField(AndroidObject cls, std::string_view field) override {
    return recording_->GetStaticObjectField(cls, field);
  }
  AndroidObject CallObject(AndroidObject target, std::string_view method, const std::vector<AndroidArg>& args) override;
  void Call(AndroidObject target, std::string_view method, const std::vector<AndroidArg>& args) override;

 private:
  std::unique_ptr<AndroidBridge> recording_;
  AndroidObject vibrator_;
};

/// Calls `ready` once this is the only tab of the game playing (at once, or when the others have
/// closed; meanwhile the page says the game is open elsewhere). Where the browser cannot tell
/// (no Web Locks: an insecure origin, an old browser) at once.
void WaitForTheOnlyTab(void (*ready)());
/// Mounts IndexedDB at `directory` and loads it, then calls `ready` (asynchronously).
void MountPersistentDirectory(const std::string& directory, void (*ready)());
/// Writes the mounted directory back to IndexedDB (asynchronously; the page may close meanwhile).
/// A write-back that fails says so on the page.
void SyncPersistentDirectory();

}  // namespace vorn

// The few functions of the phone's asset manager and system log that the front end calls,
// standing in for libandroid and liblog so its content unpacking and analytics run here.
#include "PlatformStandIns.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

namespace {

// The assets open now; the C interface hands out and takes back plain pointers to them.
std::map<AAsset*, std::unique_ptr<AAsset>>& OpenAssets() {
  static std::map<AAsset*, std::unique_ptr<AAsset>> open;
  return open;
}

}  // namespace

std::vector<LoggedLine>& SystemLogStandIn() {
  static std::vector<LoggedLine> lines;
  return lines;
}

extern "C" {

AAsset* AAssetManager_open(AAssetManager* mgr, const char* filename, int) {
  auto it = mgr->files.find(filename);
  if (it == mgr->files.end()) return nullptr;
  ++mgr->opened;
  auto asset = std::make_unique<AAsset>(AAsset{it->second, 0});
  AAsset* handle = asset.get();
  OpenAssets()[handle] = std::move(asset);
  return handle;
}

int AAsset_read(AAsset* asset, void* buf, size_t count) {
  const size_t n = std::min(count, asset->bytes.size() - asset->at);
  std::memcpy(buf, asset->bytes.data() + asset->at, n);
  asset->at += n;
  return static_cast<int>(n);
}

void AAsset_close(AAsset* asset) { OpenAssets().erase(asset); }

int __android_log_print(int prio, const char* tag, const char* fmt, ...) {
  char text[1024];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  SystemLogStandIn().push_back({prio, tag, text});
  return 1;
}

}  // extern "C"

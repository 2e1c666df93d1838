#pragma once
#include <android/asset_manager.h>
#include <android/log.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

/// The APK's assets: path under assets/ to bytes.
struct AAssetManager {
  std::map<std::string, std::string> files;
  int opened = 0;
};

struct AAsset {
  std::string bytes;
  std::size_t at = 0;
};

struct LoggedLine {
  int priority;
  std::string tag;
  std::string text;
  bool operator==(const LoggedLine&) const = default;
};

/// What the front end wrote to the system log, in order.
std::vector<LoggedLine>& SystemLogStandIn();

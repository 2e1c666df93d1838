#pragma once
#include <string>

struct AAssetManager;

namespace vorn {

/// The game reads its content (project, scenes, prefabs, shaders, font) as files; on a phone it
/// travels inside the APK as assets. The asset manager lists no folders, so the APK carries
/// "content.list", every content file's path one a line, and this unpacks them under
/// `dataDir`/content. It runs again only when the list differs from the one unpacked last.
class AssetContent {
 public:
  /// The folder the content is in; empty with `error` set when an asset is missing or a file
  /// cannot be written (a file half written is never taken for content).
  static std::string Unpack(AAssetManager* assets, const std::string& dataDir, std::string& error);
};

}  // namespace vorn

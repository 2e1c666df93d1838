/*
 * Copies the files named in the APK's list into the data folder, holding one file at a time in
 * memory, and keeps a copy of that list there as a stamp. ReadAsset fetches the bytes and
 * WriteWhole stores them, the stamp included. A failure in the loop returns with the stamp
 * untouched, so the next start compares unequal and copies again.
 */
#include "android/AssetContent.h"

#include <android/asset_manager.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace vorn {
namespace {

constexpr const char* kListAsset = "content.list";

struct AssetCloser {
  void operator()(AAsset* a) const { AAsset_close(a); }
};
using AssetHandle = std::unique_ptr<AAsset, AssetCloser>;

bool ReadAsset(AAssetManager* assets, const std::string& name, std::string& out) {
  AssetHandle asset(AAssetManager_open(assets, name.c_str(), AASSET_MODE_STREAMING));
  if (!asset) return false;
  out.clear();
  char buffer[16384];
  // A 40000-byte asset may arrive as 16384, 16384 and 7232 bytes; a read of 0 marks the end.
  for (int n; (n = AAsset_read(asset.get(), buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<std::size_t>(n));
  return true;
}

// The bytes go to a .part file that is then renamed over the target, so a failed write leaves the
// earlier file in place.
bool WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  const std::filesystem::path part = path.string() + ".part";
  {
    // The block closes the stream before the rename.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
  }
  std::filesystem::rename(part, path, ec);
  return !ec;
}

}  // namespace

std::string AssetContent::Unpack(AAssetManager* assets, const std::string& dataDir, std::string& error) {
  const std::filesystem::path root = std::filesystem::path(dataDir) / "content";
  const std::filesystem::path stamp = root / ".content.list";
  std::string list;
  if (!ReadAsset(assets, kListAsset, list)) {
    error = std::string("assets/") + kListAsset + ": missing from the APK";
    return {};
  }
  std::string unpacked;
  if (std::ifstream in(stamp, std::ios::binary); in) {
    std::stringstream ss;
    ss << in.rdbuf();
    unpacked = ss.str();
  }
  if (unpacked == list) return root.string();

  std::istringstream lines(list);
  std::string bytes;
  for (std::string name; std::getline(lines, name);) {
    if (name.empty()) continue;
    // An absolute name would replace root in root / name, and ".." could climb out of it. The test
    // is on plain text, so a name like a..b is refused too.
    if (name.find("..") != std::string::npos || name.front() == '/') {
      error = std::string("assets/") + kListAsset + ": " + name + ": not a path inside content/";
      return {};
    }
    if (!ReadAsset(assets, "content/" + name, bytes)) {
      error = "assets/content/" + name + ": missing from the APK";
      return {};
    }
    if (!WriteWhole(root / name, bytes)) {
      error = (root / name).string() + ": cannot write";
      return {};
    }
  }
  // Written last: an unpacking cut short runs again at the next start.
  if (!WriteWhole(stamp, list)) {
    error = stamp.string() + ": cannot write";
    return {};
  }
  return root.string();
}

}  // namespace vorn

/*
 * Serialises a world to JSON text and writes it to a file, reporting the first failure.
 */
#include "session/DumpWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/scene/SceneDump.h"

namespace vorn {

std::string DumpText(const World& world) {
  // Invalid UTF-8 in a string becomes the replacement character; the default handler would throw.
  return DumpWorld(world).dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool WriteDumpFile(const World& world, const std::string& path, std::string& error) {
  const std::string text = DumpText(world);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = path + ": cannot write: " + std::strerror(errno);
    return false;
  }
  // A write, flush or close that fails names the path and the reason.
  errno = 0;
  // Flushing here brings out buffered write errors while errno can still be saved, before fclose
  // may change it.
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
  int reason = errno;
  errno = 0;
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    reason = errno;
  }
  // EIO stands in when the failing call left errno at 0.
  if (!ok) error = path + ": cannot write: " + std::strerror(reason != 0 ? reason : EIO);
  return ok;
}

}  // namespace vorn

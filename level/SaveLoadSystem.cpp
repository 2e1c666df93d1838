#include "level/SaveLoadSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "level/GameManager.h"
#include "level/SaveFileFormat.h"

namespace VornRunner {
namespace {

// The largest file a save can be: the fixed records plus the longest level
// name the reader accepts, with room to spare. Anything bigger is not read.
constexpr std::size_t kMaxSaveFileBytes = kSaveMaxStringBytes + 4096;

std::string Reason(const std::string& step, const std::string& path, int error) {
  return step + " " + path + ": " + std::strerror(error);
}

// Writes all of `bytes` to `fd`, retrying short and interrupted writes.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      errno = EIO;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

// Makes the rename itself durable. A directory that cannot be synced does
// not undo a save that is already in place, so failures are ignored.
void SyncDirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool SaveLoadSystem::ReplaceFile(const std::string& path, std::span<const uint8_t> bytes, std::string& reason) {
  const std::string temp = path + std::string(SaveLoadSystem::kTempSuffix);
  // A temp file left by an interrupted save is stale; whatever else sits there (a link, a
  // FIFO) must not be written through, so the new one is made afresh and never followed.
  if (::unlink(temp.c_str()) != 0 && errno != ENOENT) {
    reason = Reason("cannot remove the stale", temp, errno);
    return false;
  }
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    reason = Reason("cannot create", temp, errno);
    return false;
  }
  bool ok = WriteAll(fd, bytes);
  if (!ok) reason = Reason("cannot write", temp, errno);
  if (ok && ::fsync(fd) != 0) {
    reason = Reason("cannot flush", temp, errno);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    reason = Reason("cannot close", temp, errno);
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    reason = Reason("cannot rename " + temp + " to", path, errno);
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncDirectoryOf(path);
  return true;
}

namespace {

enum class ReadStatus { Ok, Missing, Failed };

ReadStatus ReadFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& reason) {
  // Without O_NONBLOCK a FIFO would hold the open until some writer came along.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadStatus::Missing;
    reason = std::strerror(errno);
    return ReadStatus::Failed;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    reason = S_ISDIR(info.st_mode) ? "it is a directory" : "it is not a regular file";
    ::close(fd);
    return ReadStatus::Failed;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (static_cast<uint64_t>(info.st_size) > kMaxSaveFileBytes) {
    reason = "it is " + std::to_string(info.st_size) + " bytes, more than a save file can be";
    ::close(fd);
    return ReadStatus::Failed;
  }
  // Read up to one byte past the limit, in case the file grew since fstat.
  bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t used = 0;
  while (used < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      reason = std::strerror(errno);
      ::close(fd);
      return ReadStatus::Failed;
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
    if (used == bytes.size() && bytes.size() <= kMaxSaveFileBytes) {
      bytes.resize(std::min(bytes.size() * 2, kMaxSaveFileBytes + 1));
    }
  }
  ::close(fd);
  if (used > kMaxSaveFileBytes) {
    reason = "it is more than " + std::to_string(kMaxSaveFileBytes) + " bytes, more than a save file can be";
    return ReadStatus::Failed;
  }
  bytes.resize(used);
  return ReadStatus::Ok;
}

}  // namespace

std::string SaveLoadSystem::SavePath() {
  return vorn::World::Current().storage().PersistentDataPath() + std::string(kSaveFileName);
}

void SaveLoadSystem::SavePlayer(const GameManager& manager) { WriteSaveFile(SavePath(), PlayerData(manager)); }

std::optional<PlayerData> SaveLoadSystem::LoadPlayer() { return ReadSaveFile(SavePath()); }

bool SaveLoadSystem::WriteSaveFile(const std::string& path, const PlayerData& data) {
  const std::vector<uint8_t> bytes = EncodeSaveFile(SavedPlayer{data.level, data.points});
  std::string reason;
  if (ReplaceFile(path, bytes, reason)) return true;
  vorn::Log::Error("Could not write the save file " + path + ": " + reason + "; the progress is kept in memory only");
  return false;
}

std::optional<PlayerData> SaveLoadSystem::ReadSaveFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string reason;
  switch (ReadFile(path, bytes, reason)) {
    case ReadStatus::Missing:
      vorn::Log::Error("Save file not found in" + path);
      return std::nullopt;
    case ReadStatus::Failed:
      vorn::Log::Error("Could not read the save file " + path + ": " + reason);
      return std::nullopt;
    case ReadStatus::Ok:
      break;
  }
  vorn::Result<SavedPlayer> decoded = DecodeSaveFile(bytes);
  if (decoded) return PlayerData(std::move(decoded->level), decoded->points);
  // A record of another class is no save of ours: none, as for a missing file.
  if (!IsRecordOfAnotherClass(bytes)) vorn::Log::Error("The save file " + path + " is damaged: " + decoded.error);
  return std::nullopt;
}

}  // namespace VornRunner

#include "engine/core/JsonReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace vorn {

namespace {

/// Builds the document like nlohmann's own parser does, and knows at each moment where in the
/// document it is, so a fault the parser reports (a number beyond double range, a bad token) can
/// be given its JSON pointer.
class DocumentBuilder {
 public:
  using json = nlohmann::json;

  bool null() { return Add(nullptr); }
  bool boolean(bool v) { return Add(v); }
  bool number_integer(json::number_integer_t v) { return Add(v); }
  bool number_unsigned(json::number_unsigned_t v) { return Add(v); }
  bool number_float(json::number_float_t v, const std::string&) { return Add(v); }
  bool string(json::string_t& v) { return Add(std::move(v)); }
  bool binary(json::binary_t& v) { return Add(json::binary(std::move(v))); }
  bool start_object(std::size_t) { return Open(json::object()); }
  bool start_array(std::size_t) { return Open(json::array()); }
  bool key(json::string_t& k) {
    Level& level = levels_.back();
    // A repeated key takes the later value, as nlohmann's own parser does.
    auto member = level.node->get_ref<json::object_t&>().try_emplace(std::move(k)).first;
    level.key = &member->first;
    level.slot = &member->second;
    level.keyed = true;
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    message = std::string("unreadable JSON: ") + e.what();
    for (std::size_t i = 0; i < levels_.size(); ++i) {
      const Level& level = levels_[i];
      if (level.node->is_object()) {
        if (!level.keyed) break;
        pointer += "/" + EscapePointerToken(*level.key);
      } else {
        // The element being read: the last one when it is itself an open container.
        std::size_t index = level.node->size();
        if (i + 1 < levels_.size() && index > 0) --index;
        pointer += "/" + std::to_string(index);
      }
    }
    return false;
  }

  json root;
  std::string pointer;
  std::string message;

 private:
  struct Level {
    json* node = nullptr;
    json* slot = nullptr;  // the member the next value of an object goes to
    const std::string* key = nullptr;
    bool keyed = false;
  };

  json* Place(json&& value) {
    if (levels_.empty()) {
      root = std::move(value);
      return &root;
    }
    Level& level = levels_.back();
    if (level.node->is_array()) {
      level.node->push_back(std::move(value));
      return &level.node->back();
    }
    *level.slot = std::move(value);
    return level.slot;
  }
  bool Add(json&& value) {
    Place(std::move(value));
    MemberDone();
    return true;
  }
  // A fault after a complete member is the enclosing object's, not that member's.
  void MemberDone() {
    if (!levels_.empty() && levels_.back().node->is_object()) levels_.back().keyed = false;
  }
  bool Open(json&& container) {
    Level level;
    level.node = Place(std::move(container));
    levels_.push_back(std::move(level));
    return true;
  }
  bool Close() {
    levels_.pop_back();
    MemberDone();
    return true;
  }

  std::vector<Level> levels_;
};

}  // namespace

std::string EscapePointerToken(std::string_view token) {
  std::string out;
  out.reserve(token.size());
  for (char c : token) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::string FormatError(std::string_view file, std::string_view pointer, std::string_view what) {
  std::string line(file);
  line += ": ";
  line += pointer.empty() ? std::string_view("/") : pointer;
  line += ": ";
  line += what;
  return line;
}

Result<std::string> ReadTextFile(const std::string& path) {
  // Not blocking: a FIFO put where a file belongs must not stop the game in open().
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Result<std::string>::Failure(std::strerror(errno));
  struct stat info {};
  std::string text;
  std::string reason;
  if (::fstat(fd, &info) != 0) {
    reason = std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    reason = std::strerror(EISDIR);
  } else if (!S_ISREG(info.st_mode)) {
    reason = "not a regular file";
  } else {
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    while (true) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0) {
        break;
      } else if (errno != EINTR) {
        reason = std::strerror(errno);
        break;
      }
    }
  }
  ::close(fd);
  if (!reason.empty()) return Result<std::string>::Failure(std::move(reason));
  return text;
}

Result<nlohmann::json> ParseJson(std::string_view text, std::string_view file) {
  DocumentBuilder builder;
  if (!nlohmann::json::sax_parse(text, &builder))
    return Result<nlohmann::json>::Failure(FormatError(file, builder.pointer, builder.message));
  return std::move(builder.root);
}

Result<double> JsonToDouble(const nlohmann::json& j) {
  if (!j.is_number()) return Result<double>::Failure(std::string("expected a number, found ") + j.type_name());
  const double v = j.get<double>();
  if (!std::isfinite(v)) return Result<double>::Failure("number out of range");
  return v;
}

Result<float> JsonToFloat(const nlohmann::json& j) {
  Result<double> v = JsonToDouble(j);
  if (!v) return Result<float>::Failure(std::move(v.error));
  if (std::fabs(*v) > std::numeric_limits<float>::max()) return Result<float>::Failure("number out of range");
  return static_cast<float>(*v);
}

}  // namespace vorn

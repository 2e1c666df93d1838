/*
 * Turns a `SavedPlayer` into the bytes of a save file and back. The encoder writes a fixed
 * sequence: header, library, class description, the two values, end mark. The decoder walks the
 * same sequence through one `Reader`, whose position and first error are shared by the helper
 * functions, so each must run in stream order. It is looser than the encoder in two places: it
 * takes another library name, and it takes the members in either order, remembering that order to
 * read the values. `IsRecordOfAnotherClass` repeats the first steps to tell a foreign record from
 * a damaged one.
 */
#include "level/SaveFileFormat.h"

#include <array>
#include <cstdio>
#include <utility>

namespace VornRunner {
namespace {

// Record types of the binary format used by the save file.
constexpr uint8_t kRecordHeader = 0x00;
constexpr uint8_t kRecordClassWithMembersAndTypes = 0x05;
constexpr uint8_t kRecordString = 0x06;
constexpr uint8_t kRecordNull = 0x0A;
constexpr uint8_t kRecordMessageEnd = 0x0B;
constexpr uint8_t kRecordLibrary = 0x0C;

// Member type tags and the primitive type of `points`.
constexpr uint8_t kBinaryTypePrimitive = 0x00;
constexpr uint8_t kBinaryTypeString = 0x01;
constexpr uint8_t kPrimitiveInt32 = 0x08;

// The ids and versions every save file carries.
constexpr int32_t kRootId = 1;
// As a 32-bit value in the file this is FF FF FF FF.
constexpr int32_t kHeaderId = -1;
constexpr int32_t kMajorVersion = 1;
constexpr int32_t kMinorVersion = 0;
// Appears twice in a file, in the library record and at the end of the class record; the two must
// agree, as the class refers to its library by this id.
constexpr int32_t kLibraryId = 2;
constexpr int32_t kClassObjectId = 1;
constexpr int32_t kLevelObjectId = 3;
// Also the size of the `order` array, so the count in the file is checked before the array is
// filled.
constexpr int32_t kMemberCount = 2;

// A length prefix is at most five groups of 7 bits.
constexpr int kMaxLengthPrefixBytes = 5;

// writing

void PutByte(std::vector<uint8_t>& out, uint8_t value) { out.push_back(value); }

// Low byte first, whatever the byte order of the machine: 0x01020304 goes out as 04 03 02 01. The
// shifts work on the unsigned copy so that negative values keep their bit pattern.
void PutInt32(std::vector<uint8_t>& out, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<uint8_t>(bits >> shift));
  }
}

// Writes the length in groups of 7 bits, lowest first, with the top bit set on each group that has
// another after it. A length of 300 gives AC 02: 300 & 0x7F is 0x2C, marked as 0xAC, and 300 >> 7
// is 2. The loop tests at its end so that an empty string still gets its one 00 byte.
void PutString(std::vector<uint8_t>& out, std::string_view text) {
  auto length = static_cast<uint64_t>(text.size());
  do {
    auto group = static_cast<uint8_t>(length & 0x7F);
    length >>= 7;
    if (length != 0) group |= 0x80;
    out.push_back(group);
  } while (length != 0);
  out.insert(out.end(), text.begin(), text.end());
}

// reading

std::string Hex(uint8_t value) {
  std::array<char, 8> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "0x%02X", static_cast<unsigned>(value));
  return buffer.data();
}

// A name from the file, quoted for an error message: printable ASCII kept,
// everything else as \xNN, long names cut short.
std::string Quote(std::string_view text) {
  // Counts bytes of the input, not of the output: 64 unprintable bytes become 256 characters.
  constexpr std::size_t kShown = 64;
  std::string quoted = "'";
  for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The quote and the backslash are escaped too, so a name cannot appear to end early or imitate
    // an escape.
    if (c >= 0x20 && c < 0x7F && c != '\'' && c != '\\') {
      quoted += static_cast<char>(c);
    } else {
      std::array<char, 8> buffer{};
      std::snprintf(buffer.data(), buffer.size(), "\\x%02X", static_cast<unsigned>(c));
      quoted += buffer.data();
    }
  }
  if (text.size() > kShown) quoted += "...";
  quoted += "'";
  return quoted;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
// Returns the index of the first bad byte, or text.size() when all is well.
std::size_t FirstInvalidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    // Bounds for the first byte after the lead only. Some leads narrow them: E0 80 80 would be an
    // overlong form, so E0 needs at least A0; ED above 9F would be a surrogate; F4 above 8F would
    // pass U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      // Reached for 80 to C1, which are continuation bytes or overlong leads, and for F5 to FF.
      return i;
    }
    for (std::size_t k = 1; k <= static_cast<std::size_t>(extra); ++k) {
      // A sequence that is cut short or broken is reported at its lead byte, not at the byte that
      // breaks it.
      if (i + k >= text.size()) return i;
      const auto next = static_cast<unsigned char>(text[i + k]);
      if (k == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xBF)) return i;
    }
    i += static_cast<std::size_t>(extra) + 1;
  }
  return text.size();
}

// Reads the record stream front to back. The first failure is kept; every
// later read then fails too, so callers may chain reads and check once.
class Reader {
 public:
  // Only a view is kept, so the bytes must outlive the reader.
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  std::size_t Offset() const { return pos_; }
  // `pos_` advances only after a check against this count, so the subtraction cannot wrap below
  // zero.
  std::size_t Left() const { return bytes_.size() - pos_; }
  bool Failed() const { return !error_.empty(); }
  // Moves the message out, so call it last: `Failed` relies on the same string afterwards.
  std::string TakeError() { return std::move(error_); }

  // Returns false in each case so that callers can write `return Fail(...)`. A later failure does
  // not overwrite the first, which is nearest the cause.
  bool Fail(std::size_t offset, const std::string& what) {
    if (error_.empty()) error_ = "offset " + std::to_string(offset) + ": " + what;
    return false;
  }

  bool Byte(const char* what, uint8_t& value) {
    if (Failed()) return false;
    if (Left() < 1) return Fail(pos_, std::string("file ends before ") + what);
    value = bytes_[pos_++];
    return true;
  }

  bool Int32(const char* what, int32_t& value) {
    if (Failed()) return false;
    if (Left() < 4) {
      return Fail(pos_,
                  std::string("file ends inside ") + what + " (4 bytes needed, " + std::to_string(Left()) + " left)");
    }
    uint32_t bits = 0;
    // The reverse of `PutInt32`: 04 03 02 01 gives 0x01020304. Each byte is widened before the
    // shift so that the top one does not land in a sign bit.
    for (std::size_t k = 0; k < 4; ++k) bits |= static_cast<uint32_t>(bytes_[pos_ + k]) << (8 * k);
    pos_ += 4;
    value = static_cast<int32_t>(bits);
    return true;
  }

  bool ExpectByte(const char* what, uint8_t expected) {
    // Taken before the read, which moves `pos_` on, so the error names where the value starts.
    const std::size_t at = pos_;
    uint8_t found = 0;
    if (!Byte(what, found)) return false;
    if (found != expected) {
      return Fail(at, std::string(what) + " is " + Hex(found) + ", expected " + Hex(expected));
    }
    return true;
  }

  bool ExpectInt32(const char* what, int32_t expected) {
    const std::size_t at = pos_;
    int32_t found = 0;
    if (!Int32(what, found)) return false;
    if (found != expected) {
      return Fail(at, std::string(what) + " is " + std::to_string(found) + ", expected " + std::to_string(expected));
    }
    return true;
  }

  // A length-prefixed string. The length is checked against the limit and
  // against the bytes left before anything is allocated.
  bool String(const char* what, std::string& text) {
    if (Failed()) return false;
    const std::size_t at = pos_;
    uint64_t length = 0;
    for (int k = 0;; ++k) {
      // Tested before a sixth byte is read. Five groups hold at most 35 bits, which the 64-bit
      // `length` can take without overflow.
      if (k == kMaxLengthPrefixBytes) {
        return Fail(at, std::string("length prefix of ") + what + " is longer than 5 bytes");
      }
      if (Left() < 1) {
        return Fail(pos_, std::string("file ends inside the length prefix of ") + what);
      }
      const uint8_t group = bytes_[pos_++];
      // For AC 02 the first group adds 44 and the second 2 << 7 = 256, giving 300.
      length |= static_cast<uint64_t>(group & 0x7F) << (7 * k);
      if ((group & 0x80) == 0) break;
    }
    if (length > kSaveMaxStringBytes) {
      return Fail(at, std::string("length ") + std::to_string(length) + " of " + what + " is over the limit of " +
                          std::to_string(kSaveMaxStringBytes) + " bytes");
    }
    if (length > Left()) {
      return Fail(at, std::string("length ") + std::to_string(length) + " of " + what +
                          " runs past the end of the file (" + std::to_string(Left()) + " bytes left)");
    }
    const auto* first = reinterpret_cast<const char*>(bytes_.data() + pos_);
    text.assign(first, static_cast<std::size_t>(length));
    pos_ += static_cast<std::size_t>(length);
    return true;
  }

 private:
  std::span<const uint8_t> bytes_;
  std::size_t pos_ = 0;
  // Empty means no failure so far; there is no separate flag.
  std::string error_;
};

enum class Member { Level, Points };

bool ReadHeader(Reader& in) {
  return in.ExpectByte("record type of the serialization header", kRecordHeader) &&
         in.ExpectInt32("root object id", kRootId) && in.ExpectInt32("header id", kHeaderId) &&
         in.ExpectInt32("major version", kMajorVersion) && in.ExpectInt32("minor version", kMinorVersion);
}

bool ReadLibrary(Reader& in) {
  std::string name;  // any library name is accepted
  return in.ExpectByte("record type of the library record", kRecordLibrary) &&
         in.ExpectInt32("library id", kLibraryId) && in.String("the library name", name);
}

// The class record: name, members and their types. Fills `order` with the
// members in the order the record lists them; their values follow in that
// order.
bool ReadClass(Reader& in, std::array<Member, kMemberCount>& order, bool& otherClass) {
  if (!in.ExpectByte("record type of the class record", kRecordClassWithMembersAndTypes) ||
      !in.ExpectInt32("object id of the class record", kClassObjectId)) {
    return false;
  }

  std::size_t at = in.Offset();
  std::string className;
  if (!in.String("the class name", className)) return false;
  if (className != kSaveClassName) {
    // Set only once the header, library and class name have been read intact, which is what lets
    // the caller tell a foreign record from damage.
    otherClass = true;
    return in.Fail(at, "root object is of class " + Quote(className) + ", not " + std::string(kSaveClassName));
  }

  if (!in.ExpectInt32("member count", kMemberCount)) return false;

  bool seenLevel = false;
  bool seenPoints = false;
  // With two slots, two known names and no repeats allowed, finishing this loop means that each
  // member was listed exactly once.
  for (Member& member : order) {
    at = in.Offset();
    std::string name;
    if (!in.String("a member name", name)) return false;
    bool* seen = nullptr;
    if (name == kSaveLevelMember) {
      member = Member::Level;
      seen = &seenLevel;
    } else if (name == kSavePointsMember) {
      member = Member::Points;
      seen = &seenPoints;
    } else {
      return in.Fail(at, "unknown member " + Quote(name));
    }
    if (*seen) return in.Fail(at, "member " + Quote(name) + " is listed twice");
    *seen = true;
  }

  // The type tags come as a block after the names, in the same order as them.
  for (Member member : order) {
    if (member == Member::Level) {
      if (!in.ExpectByte("member type of 'level' (string)", kBinaryTypeString)) return false;
    } else {
      if (!in.ExpectByte("member type of 'points' (primitive)", kBinaryTypePrimitive)) {
        return false;
      }
    }
  }
  // Only the primitive member carries additional type information.
  return in.ExpectByte("primitive type of 'points' (32-bit signed integer)", kPrimitiveInt32) &&
         in.ExpectInt32("library id of the class", kLibraryId);
}

bool ReadLevelValue(Reader& in, std::optional<std::string>& level) {
  // Kept for the error below, since reading the record type moves the position on.
  const std::size_t at = in.Offset();
  uint8_t recordType = 0;
  if (!in.Byte("the value of 'level'", recordType)) return false;
  if (recordType == kRecordNull) {
    level.reset();
    return true;
  }
  if (recordType != kRecordString) {
    return in.Fail(at, "value of 'level' has record type " + Hex(recordType) + ", expected " + Hex(kRecordString) +
                           " (string) or " + Hex(kRecordNull) + " (null)");
  }
  if (!in.ExpectInt32("object id of the 'level' string", kLevelObjectId)) return false;
  const std::size_t textAt = in.Offset();
  std::string text;
  if (!in.String("the 'level' text", text)) return false;
  const std::size_t bad = FirstInvalidUtf8(text);
  if (bad != text.size()) {
    // The reader has consumed prefix and text together, so the rest is the prefix. A 300-byte text
    // consumes 302 bytes, leaving 2; a bad byte at index 5 is then reported at `textAt` + 7.
    const std::size_t prefixBytes = in.Offset() - textAt - text.size();
    return in.Fail(textAt + prefixBytes + bad, "the 'level' text is not valid UTF-8");
  }
  level = std::move(text);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodeSaveFile(const SavedPlayer& data) {
  std::vector<uint8_t> out;
  // Besides the library name, a record without a level takes 80 bytes; the remainder covers the id
  // and length prefix of a level string.
  out.reserve(96 + kSaveLibraryName.size() + (data.level ? data.level->size() : 0));

  PutByte(out, kRecordHeader);
  PutInt32(out, kRootId);
  PutInt32(out, kHeaderId);
  PutInt32(out, kMajorVersion);
  PutInt32(out, kMinorVersion);

  PutByte(out, kRecordLibrary);
  PutInt32(out, kLibraryId);
  PutString(out, kSaveLibraryName);

  PutByte(out, kRecordClassWithMembersAndTypes);
  PutInt32(out, kClassObjectId);
  PutString(out, kSaveClassName);
  PutInt32(out, kMemberCount);
  // The names, their type tags and the values below must stay in the same order, because the
  // values carry no names of their own.
  PutString(out, kSaveLevelMember);
  PutString(out, kSavePointsMember);
  PutByte(out, kBinaryTypeString);
  PutByte(out, kBinaryTypePrimitive);
  PutByte(out, kPrimitiveInt32);
  PutInt32(out, kLibraryId);

  if (data.level) {
    PutByte(out, kRecordString);
    PutInt32(out, kLevelObjectId);
    PutString(out, *data.level);
  } else {
    PutByte(out, kRecordNull);
  }
  PutInt32(out, data.points);

  PutByte(out, kRecordMessageEnd);
  return out;
}

// The file is always written whole and holds exactly one record stream, so
// any byte after the message end record means the file is damaged: trailing
// bytes are rejected rather than ignored.
vorn::Result<SavedPlayer> DecodeSaveFile(std::span<const uint8_t> bytes) {
  Reader in(bytes);
  std::array<Member, kMemberCount> order{Member::Level, Member::Points};
  SavedPlayer player;

  bool otherClass = false;  // told apart by IsRecordOfAnotherClass
  bool ok = ReadHeader(in) && ReadLibrary(in) && ReadClass(in, order, otherClass);
  // The order filled in by `ReadClass` decides which value is read next; the initial order is only
  // a placeholder. The loop stops at the first failure.
  for (std::size_t i = 0; ok && i < order.size(); ++i) {
    ok =
        order[i] == Member::Level ? ReadLevelValue(in, player.level) : in.Int32("the value of 'points'", player.points);
  }
  ok = ok && in.ExpectByte("record type of the message end", kRecordMessageEnd);
  if (ok && in.Left() != 0) {
    in.Fail(in.Offset(), std::to_string(in.Left()) + " unexpected bytes after the message end");
    ok = false;
  }

  // A `player` that was partly filled before the failure is dropped here.
  if (!ok) return vorn::Result<SavedPlayer>::Failure(in.TakeError());
  return player;
}

bool IsRecordOfAnotherClass(std::span<const uint8_t> bytes) {
  Reader in(bytes);
  std::array<Member, kMemberCount> order{Member::Level, Member::Points};
  bool otherClass = false;
  // `ReadClass` must fail and also have set the flag: a matching class with damage further on
  // gives false, as does damage before the class name. Bytes after a foreign class name are not
  // looked at.
  return ReadHeader(in) && ReadLibrary(in) && !ReadClass(in, order, otherClass) && otherClass;
}

}  // namespace VornRunner

/*
 * Pins the byte layout of a save file by building the expected bytes by hand and comparing them
 * with what EncodeSaveFile writes and DecodeSaveFile accepts. Prefix gives the bytes ahead of the
 * level value, DayOneFile completes them to a whole file, and the damage tests cut, splice or flip
 * bytes of that file. Most positions are a literal plus kLibraryLength, so a change to Prefix or
 * DayOneFile shifts the ones behind it and has to be carried through the tests. A failed decode is
 * matched by offset and wording as well as by the failure itself.
 */
#include "level/SaveFileFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VornRunner {
namespace {

using Bytes = std::vector<uint8_t>;

// Gives the bare characters, with no length or terminator; callers put the length byte in front
// themselves or leave the existing one standing.
Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Replaces `erase` bytes at `offset` with `insert`.
Bytes Splice(Bytes bytes, std::size_t offset, std::size_t erase, const Bytes& insert) {
  // Erasing before inserting keeps `offset` valid for both steps. The two sizes may differ:
  // erasing 1 byte and inserting 4 moves everything behind them by 3.
  bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
              bytes.begin() + static_cast<std::ptrdiff_t>(offset + erase));
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(offset), insert.begin(), insert.end());
  return bytes;
}

// These 65 characters fit a one-byte length prefix. From 128 on the prefix would take two bytes,
// and Prefix and the offsets built on kLibraryLength would no longer hold.
constexpr std::string_view kLibraryText = "VornRunner, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr std::size_t kLibraryLength = kLibraryText.size();

// Everything up to the value of `level`: header, library and class records.
Bytes Prefix() {
  // With L for kLibraryLength, the parts start here: library record 17, its name 23, class record
  // 23 + L, length of the class name 28 + L, member count 50 + L, member names 54 + L and 60 + L,
  // member types 67 + L, library id of the class 70 + L. The result ends just before offset 74 +
  // L. Ids and counts take four bytes, lowest byte first.
  return Join({
      {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,                 // header, root id 1, header id -1
       0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},                      // version 1.0
      {0x0C, 0x02, 0x00, 0x00, 0x00, static_cast<uint8_t>(kLibraryLength)},  // library record, id 2
      Text(kLibraryText),
      {0x05, 0x01, 0x00, 0x00, 0x00, 0x15},  // class record, object id 1
      Text("VornRunner.PlayerData"),
      {0x02, 0x00, 0x00, 0x00},  // two members
      {0x05},
      Text("level"),
      {0x06},
      Text("points"),
      {0x01, 0x00, 0x08},        // string, primitive: int32
      {0x02, 0x00, 0x00, 0x00},  // library id 2
  });
}

Bytes DayOneFile() {
  // The sixteen added bytes are the string record 0x06, its object id 3, the length 5, the text
  // "Day 1", the points 5 as four bytes, and the message end 0x0B.
  return Join(
      {Prefix(), {0x06, 0x03, 0x00, 0x00, 0x00, 0x05, 0x44, 0x61, 0x79, 0x20, 0x31, 0x05, 0x00, 0x00, 0x00, 0x0B}});
}

TEST(SaveFileFormat, DayOneWithFivePointsIsTheExactSaveFile) {
  const Bytes encoded = EncodeSaveFile({"Day 1", 5});

  EXPECT_EQ(encoded, DayOneFile());
  // 74 bytes and the library name come before the level value, and 16 follow from there, so this
  // file has 155 bytes.
  EXPECT_EQ(encoded.size(), 90 + kLibraryLength);
  const Bytes tail(encoded.end() - 16, encoded.end());
  EXPECT_EQ(tail,
            (Bytes{0x06, 0x03, 0x00, 0x00, 0x00, 0x05, 0x44, 0x61, 0x79, 0x20, 0x31, 0x05, 0x00, 0x00, 0x00, 0x0B}));

  const vorn::Result<SavedPlayer> decoded = DecodeSaveFile(encoded);
  ASSERT_TRUE(decoded.ok()) << decoded.error;
  EXPECT_EQ(decoded->level, std::optional<std::string>("Day 1"));
  EXPECT_EQ(decoded->points, 5);
  EXPECT_TRUE(decoded.error.empty());
}

// One level value and the bytes that must introduce it. `name` becomes part of the test's name, so
// it must be unique and hold only letters, digits or underscores.
struct EncodedLevelCase {
  const char* name;
  std::optional<std::string> level;
  Bytes valueRecord;  // the bytes at offset 74 + kLibraryLength, up to the text itself
};

class LevelEncoding : public ::testing::TestWithParam<EncodedLevelCase> {};

TEST_P(LevelEncoding, WritesTheValueRecordAndReadsItBack) {
  const EncodedLevelCase& c = GetParam();
  const SavedPlayer saved{c.level, -7};
  const Bytes encoded = EncodeSaveFile(saved);

  // An absent level has no text: its single byte 0x0A is followed directly by the points. The
  // points -7 appear as F9 FF FF FF, two's complement with the lowest byte first.
  const Bytes text = c.level ? Text(*c.level) : Bytes{};
  EXPECT_EQ(encoded, Join({Prefix(), c.valueRecord, text, {0xF9, 0xFF, 0xFF, 0xFF, 0x0B}}));

  const vorn::Result<SavedPlayer> decoded = DecodeSaveFile(encoded);
  ASSERT_TRUE(decoded.ok()) << decoded.error;
  EXPECT_EQ(*decoded, saved);
}

// The length prefix holds seven bits per byte, lowest group first, and a set top bit means another
// byte follows. So 127 is 7F, 128 is 80 01, 200 is C8 01 (72 + 1 × 128) and 16384 is 80 80 01. The
// cases sit on both sides of the step to two bytes and at the start of three. An empty level still
// gets a string record with length 0, which keeps it distinct from an absent one.
INSTANTIATE_TEST_SUITE_P(
    SaveFileFormat, LevelEncoding,
    ::testing::Values(
        EncodedLevelCase{"None", std::nullopt, {0x0A}},
        EncodedLevelCase{"Empty", std::string(), {0x06, 0x03, 0x00, 0x00, 0x00, 0x00}},
        EncodedLevelCase{"Longest1ByteLength", std::string(127, 'a'), {0x06, 0x03, 0x00, 0x00, 0x00, 0x7F}},
        EncodedLevelCase{"Shortest2ByteLength", std::string(128, 'b'), {0x06, 0x03, 0x00, 0x00, 0x00, 0x80, 0x01}},
        EncodedLevelCase{"TwoHundredChars", std::string(200, 'c'), {0x06, 0x03, 0x00, 0x00, 0x00, 0xC8, 0x01}},
        EncodedLevelCase{
            "Shortest3ByteLength", std::string(16384, 'd'), {0x06, 0x03, 0x00, 0x00, 0x00, 0x80, 0x80, 0x01}},
        // The prefix counts UTF-8 bytes, not characters: "Día 2" is 6 bytes.
        EncodedLevelCase{"MultiByteText",
                         std::string("D\xC3\xAD"
                                     "a 2"),
                         {0x06, 0x03, 0x00, 0x00, 0x00, 0x06}}),
    [](const ::testing::TestParamInfo<EncodedLevelCase>& param) { return param.param.name; });

TEST(SaveFileFormat, PointsRoundTripOverTheWholeRange) {
  for (int32_t points :
       {std::numeric_limits<int32_t>::min(), -1, 0, 5, 0x01020304, std::numeric_limits<int32_t>::max()}) {
    // The level decides where the points start: one byte after the value's offset when it is
    // absent, twelve bytes after it for "Day 12". Both shapes must lead the reader to the same
    // number.
    for (const std::optional<std::string>& level :
         {std::optional<std::string>(), std::optional<std::string>("Day 12")}) {
      const SavedPlayer saved{level, points};
      const vorn::Result<SavedPlayer> decoded = DecodeSaveFile(EncodeSaveFile(saved));
      ASSERT_TRUE(decoded.ok()) << decoded.error;
      EXPECT_EQ(*decoded, saved) << points;
    }
  }
}

TEST(SaveFileFormat, AnyLibraryNameIsAccepted) {
  // A 130-byte library name needs a two-byte length prefix (82 01).
  const Bytes longName = Join({{0x82, 0x01}, Bytes(130, 'x')});
  // Offset 22 is the name's length byte, so prefix and text are replaced together. 82 01 reads as
  // 2 + 1 × 128 = 130.
  const Bytes file = Splice(DayOneFile(), 22, 1 + kLibraryLength, longName);

  const vorn::Result<SavedPlayer> decoded = DecodeSaveFile(file);
  ASSERT_TRUE(decoded.ok()) << decoded.error;
  EXPECT_EQ(*decoded, (SavedPlayer{"Day 1", 5}));
}

// A record of another class is told apart from damage: the caller ignores the
// one quietly and reports the other.
TEST(SaveFileFormat, ARecordOfAnotherClassIsNotCalledDamaged) {
  // The 22 bytes are the length prefix and the 21-character class name. The new name is also 21
  // characters long, so the rest of the file stays well formed and only the class differs.
  const Bytes otherClass = Splice(DayOneFile(), 28 + kLibraryLength, 22, Join({{0x15}, Text("VornRunner.EnemyStats")}));
  const vorn::Result<SavedPlayer> other = DecodeSaveFile(otherClass);
  EXPECT_FALSE(other.ok());
  EXPECT_TRUE(IsRecordOfAnotherClass(otherClass)) << other.error;

  const Bytes whole = DayOneFile();
  // Three kinds of damage: a cut inside the library name, a wrong first record type, and a member
  // count of 3 in a record whose class name is still right.
  for (const Bytes& damaged : {Bytes(whole.begin(), whole.begin() + 40), Splice(DayOneFile(), 0, 1, {0x07}),
                               Splice(DayOneFile(), 50 + kLibraryLength, 4, {3, 0, 0, 0})}) {
    const vorn::Result<SavedPlayer> decoded = DecodeSaveFile(damaged);
    EXPECT_FALSE(decoded.ok());
    EXPECT_FALSE(IsRecordOfAnotherClass(damaged)) << decoded.error;
  }
  EXPECT_FALSE(IsRecordOfAnotherClass(DayOneFile()));
}

TEST(SaveFileFormat, MembersAreTakenByNameInTheOrderTheClassListsThem) {
  // The class record lists `points` first; its value then comes first too.
  const Bytes prefix = Prefix();
  // The kept part ends after the member count. From there the names, the types and the values all
  // follow the new order: 0x00 with 0x08 describes the int32 `points`, 0x01 the string `level`,
  // and 0x2A is 42. A reader that assumed `level` first would meet 0x2A where it expects a string
  // record.
  const Bytes file = Join({
      Bytes(prefix.begin(), prefix.begin() + static_cast<std::ptrdiff_t>(54 + kLibraryLength)),
      {0x06},
      Text("points"),
      {0x05},
      Text("level"),
      {0x00, 0x01, 0x08},
      {0x02, 0x00, 0x00, 0x00},
      {0x2A, 0x00, 0x00, 0x00},
      {0x06, 0x03, 0x00, 0x00, 0x00, 0x05},
      Text("Day 3"),
      {0x0B},
  });

  const vorn::Result<SavedPlayer> decoded = DecodeSaveFile(file);
  ASSERT_TRUE(decoded.ok()) << decoded.error;
  EXPECT_EQ(*decoded, (SavedPlayer{"Day 3", 42}));
}

TEST(SaveFileFormat, EveryTruncationIsRejected) {
  // The three saves differ in the level record: a one-byte length, no string at all, and a
  // two-byte length, so cuts also fall between the two length bytes.
  for (const SavedPlayer& saved :
       {SavedPlayer{"Day 1", 5}, SavedPlayer{std::nullopt, 1}, SavedPlayer{std::string(200, 'z'), 0}}) {
    const Bytes full = EncodeSaveFile(saved);
    for (std::size_t length = 0; length < full.size(); ++length) {
      const vorn::Result<SavedPlayer> decoded = DecodeSaveFile(std::span<const uint8_t>(full.data(), length));
      EXPECT_FALSE(decoded.ok()) << "length " << length;
      // The error points into what is there and says the file ends too early.
      EXPECT_EQ(decoded.error.rfind("offset ", 0), 0u) << decoded.error;
      // Skipping the 7 characters of "offset " leaves the number, and std::stoul stops at the
      // first non-digit. An offset equal to `length` is allowed: it is the first byte that is
      // absent.
      EXPECT_LE(std::stoul(decoded.error.substr(7)), length) << decoded.error;
      EXPECT_NE(decoded.error.find("end"), std::string::npos) << decoded.error;
    }
  }
}

// Bytes whose value the reader takes as data: the library name text, the
// level text and the points value. Every other byte is structure.
bool IsPayload(std::size_t offset, std::size_t size) {
  // In the 155-byte day-one file these ranges are 23 to 87, 145 to 149 and 150 to 153. The length
  // bytes in front of both texts are left out because they are structure. The level range is fixed
  // to a five-byte text, while the points are found from the end of the file.
  const bool libraryText = offset >= 23 && offset < 23 + kLibraryLength;
  const bool levelText = offset >= 80 + kLibraryLength && offset < 85 + kLibraryLength;
  const bool points = offset >= size - 5 && offset < size - 1;
  return libraryText || levelText || points;
}

TEST(SaveFileFormat, EverySingleBitFlipInTheStructureIsRejected) {
  const Bytes valid = DayOneFile();
  for (std::size_t offset = 0; offset < valid.size(); ++offset) {
    // A flip in the payload can give another valid save, for example 5 points turning into 4, so
    // rejection cannot be demanded there.
    if (IsPayload(offset, valid.size())) continue;
    for (int bit = 0; bit < 8; ++bit) {
      Bytes damaged = valid;
      damaged[offset] = static_cast<uint8_t>(damaged[offset] ^ (1u << bit));
      const vorn::Result<SavedPlayer> decoded = DecodeSaveFile(damaged);
      EXPECT_FALSE(decoded.ok()) << "offset " << offset << " bit " << bit;
      EXPECT_FALSE(decoded.error.empty()) << "offset " << offset << " bit " << bit;
    }
  }
}

struct DamagedFileCase {
  const char* name;
  Bytes file;
  std::size_t offset;  // where the error must point
  const char* fault;   // what the error must say
};

class DamagedFile : public ::testing::TestWithParam<DamagedFileCase> {};

TEST_P(DamagedFile, IsRejectedWithTheOffsetAndTheFault) {
  const DamagedFileCase& c = GetParam();
  const vorn::Result<SavedPlayer> decoded = DecodeSaveFile(c.file);

  EXPECT_FALSE(decoded.ok());
  // The colon ends the number, so an expected offset of 1 does not match an error at 17. Searching
  // backwards from position 0 finds the text only at the very start.
  const std::string where = "offset " + std::to_string(c.offset) + ":";
  EXPECT_EQ(decoded.error.rfind(where, 0), 0u) << decoded.error;
  EXPECT_NE(decoded.error.find(c.fault), std::string::npos) << decoded.error;
}

// For the 155-byte file this is 154. Data after the end record is reported one further on.
const std::size_t kEnd = 90 + kLibraryLength - 1;  // offset of the message end record

// An error points to the start of the faulty item: a wrong class or member name is reported at its
// length byte, not at the changed letter. Lengths have separate faults: FF 7F is 16383 and runs
// past the end, 81 80 80 01 is 2097153 and breaks the limit, and 85 80 80 80 80 00 would still
// mean 5 but takes six bytes. In LevelNotUtf8, C3 announces a second byte, yet a space follows.
INSTANTIATE_TEST_SUITE_P(
    SaveFileFormat, DamagedFile,
    ::testing::Values(
        DamagedFileCase{"Empty", {}, 0, "file ends"},
        DamagedFileCase{"HeaderRecordType", Splice(DayOneFile(), 0, 1, {0x01}), 0, "serialization header"},
        DamagedFileCase{"RootId", Splice(DayOneFile(), 1, 1, {0x02}), 1, "root object id is 2"},
        DamagedFileCase{"HeaderId", Splice(DayOneFile(), 5, 4, {0, 0, 0, 0}), 5, "header id is 0"},
        DamagedFileCase{"MajorVersion", Splice(DayOneFile(), 9, 1, {0x02}), 9, "major version"},
        DamagedFileCase{"MinorVersion", Splice(DayOneFile(), 13, 1, {0x01}), 13, "minor version"},
        DamagedFileCase{"LibraryRecordType", Splice(DayOneFile(), 17, 1, {0x05}), 17, "library record"},
        DamagedFileCase{"LibraryId", Splice(DayOneFile(), 18, 1, {0x03}), 18, "library id is 3"},
        DamagedFileCase{"LibraryNamePastEnd", Splice(DayOneFile(), 22, 1, {0xFF, 0x7F}), 22, "runs past the end"},
        DamagedFileCase{"ClassRecordType", Splice(DayOneFile(), 23 + kLibraryLength, 1, {0x04}), 23 + kLibraryLength,
                        "class record"},
        DamagedFileCase{"ClassObjectId", Splice(DayOneFile(), 24 + kLibraryLength, 1, {0x03}), 24 + kLibraryLength,
                        "object id of the class record"},
        DamagedFileCase{"OtherClass", Splice(DayOneFile(), 49 + kLibraryLength, 1, Text("X")), 28 + kLibraryLength,
                        "'VornRunner.PlayerDatX'"},
        DamagedFileCase{"MemberCount", Splice(DayOneFile(), 50 + kLibraryLength, 1, {0x03}), 50 + kLibraryLength,
                        "member count is 3"},
        DamagedFileCase{"UnknownMember", Splice(DayOneFile(), 55 + kLibraryLength, 5, Text("lives")),
                        54 + kLibraryLength, "unknown member 'lives'"},
        DamagedFileCase{"DuplicateMember", Splice(DayOneFile(), 60 + kLibraryLength, 7, Join({{0x05}, Text("level")})),
                        60 + kLibraryLength, "listed twice"},
        DamagedFileCase{"LevelMemberType", Splice(DayOneFile(), 67 + kLibraryLength, 1, {0x02}), 67 + kLibraryLength,
                        "member type of 'level'"},
        DamagedFileCase{"PointsMemberType", Splice(DayOneFile(), 68 + kLibraryLength, 1, {0x01}), 68 + kLibraryLength,
                        "member type of 'points'"},
        DamagedFileCase{"PointsPrimitiveType", Splice(DayOneFile(), 69 + kLibraryLength, 1, {0x09}),
                        69 + kLibraryLength, "primitive type"},
        DamagedFileCase{"ClassLibraryId", Splice(DayOneFile(), 70 + kLibraryLength, 1, {0x01}), 70 + kLibraryLength,
                        "library id of the class"},
        DamagedFileCase{"LevelRecordType", Splice(DayOneFile(), 74 + kLibraryLength, 1, {0x09}), 74 + kLibraryLength,
                        "record type 0x09"},
        DamagedFileCase{"LevelObjectId", Splice(DayOneFile(), 75 + kLibraryLength, 1, {0x04}), 75 + kLibraryLength,
                        "object id of the 'level' string"},
        DamagedFileCase{"LevelLengthPastEnd", Splice(DayOneFile(), 79 + kLibraryLength, 1, {0x7F}), 79 + kLibraryLength,
                        "runs past the end"},
        DamagedFileCase{"LevelLengthOverLimit", Splice(DayOneFile(), 79 + kLibraryLength, 1, {0x81, 0x80, 0x80, 0x01}),
                        79 + kLibraryLength, "over the limit"},
        DamagedFileCase{"LengthPrefixOver5Bytes",
                        Splice(DayOneFile(), 79 + kLibraryLength, 1, {0x85, 0x80, 0x80, 0x80, 0x80, 0x00}),
                        79 + kLibraryLength, "longer than 5 bytes"},
        DamagedFileCase{"LevelNotUtf8", Splice(DayOneFile(), 82 + kLibraryLength, 1, {0xC3}), 82 + kLibraryLength,
                        "UTF-8"},
        DamagedFileCase{"WrongEndRecord", Splice(DayOneFile(), kEnd, 1, {0x0C}), kEnd, "message end"},
        DamagedFileCase{"MissingEndRecord", Splice(DayOneFile(), kEnd, 1, {}), kEnd,
                        "file ends before record type of the message end"},
        DamagedFileCase{"TrailingByte", Join({DayOneFile(), {0x00}}), kEnd + 1, "1 unexpected bytes"},
        DamagedFileCase{"SecondRecordStream", Join({DayOneFile(), DayOneFile()}), kEnd + 1,
                        "unexpected bytes after the message end"}),
    [](const ::testing::TestParamInfo<DamagedFileCase>& param) { return param.param.name; });

}  // namespace
}  // namespace VornRunner

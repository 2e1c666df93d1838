/*
 * Runs saving and loading against real files: GameManager::SaveGame or
 * SaveLoadSystem::WriteSaveFile writes to the save path, and LoadPlayer or GameManager::LoadGame
 * reads it back. The tests look at the bytes on disk, the progress held by the shared GameManager
 * and the error lines of the world. A save has to replace the old file as a whole or leave it as
 * it was. A failed load has to leave the manager's progress alone. Damaged files are made by
 * editing an encoded save at offsets counted from kLevelValueOffset.
 */
#include "level/SaveLoadSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "level/GameManager.h"
#include "level/PlayerData.h"
#include "level/SaveFileFormat.h"
#include "tests/level/LevelTestSupport.h"

namespace VornRunner {
namespace {

using testing::ErrorLines;
using testing::LevelWorldTest;
using testing::ReadBytes;
using testing::WriteBytes;
using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// The offsets built on this assume a name shorter than 128 bytes, whose length fits in one byte.
constexpr std::size_t kSaveNameLength = kSaveLibraryName.size();
// Offset of the record that holds the value of `level`.
constexpr std::size_t kLevelValueOffset = 74 + kSaveNameLength;

class SaveLoadSystemTest : public LevelWorldTest {
 protected:
  // Changes the one shared instance, so the values stay until they are set again or a load
  // replaces them. Tests use this to give the manager progress that differs from what the file
  // holds.
  GameManager& Manager(const std::string& level, int points) {
    GameManager& manager = GameManager::Instance();
    manager.currentLevel = level;
    manager.currentPoints = points;
    return manager;
  }
  // Must match the name the save code gives its temporary file; otherwise the checks that nothing
  // is left behind would look at the wrong path and pass regardless.
  std::string TempPath() const { return SavePath() + ".tmp"; }
};

TEST_F(SaveLoadSystemTest, DayOneWithFivePointsIsTheExactRecordStream) {
  Manager("Day 1", 5).SaveGame();

  const Bytes file = ReadBytes(SavePath());
  ASSERT_EQ(file.size(), 90 + kSaveNameLength);
  EXPECT_EQ(Bytes(file.end() - 16, file.end()),
            (Bytes{0x06, 0x03, 0x00, 0x00, 0x00, 0x05, 0x44, 0x61, 0x79, 0x20, 0x31, 0x05, 0x00, 0x00, 0x00, 0x0B}));
  // The file on disk is exactly the encoder's output, with nothing added by the writing step. The
  // temporary file must be gone afterwards, as the rename moves it to the save path.
  EXPECT_EQ(file, EncodeSaveFile({"Day 1", 5}));
  EXPECT_FALSE(fs::exists(TempPath()));
  EXPECT_TRUE(ErrorLines(world).empty());

  const std::optional<PlayerData> loaded = SaveLoadSystem::LoadPlayer();
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(*loaded, PlayerData("Day 1", 5));
}

// `level` can be absent here, which the fixture's Manager helper cannot express because it takes a
// plain string.
struct SavedLevelCase {
  const char* name;
  std::optional<std::string> level;
  Bytes valueRecord;  // the bytes at the value of `level`, up to its text
};

class SaveLoadLevelTest : public SaveLoadSystemTest, public ::testing::WithParamInterface<SavedLevelCase> {};

TEST_P(SaveLoadLevelTest, WritesTheLevelRecordAndReadsItBack) {
  const SavedLevelCase& c = GetParam();
  // Writes directly instead of through the manager, so that an absent level can reach the file.
  ASSERT_TRUE(SaveLoadSystem::WriteSaveFile(SavePath(), PlayerData(c.level, -3)));

  const Bytes file = ReadBytes(SavePath());
  // Fatal on purpose: the iterators in the next check would run past the end of a shorter file.
  ASSERT_GE(file.size(), kLevelValueOffset + c.valueRecord.size());
  EXPECT_EQ(Bytes(file.begin() + kLevelValueOffset, file.begin() + kLevelValueOffset + c.valueRecord.size()),
            c.valueRecord);
  const std::size_t textBytes = c.level ? c.level->size() : 0;
  // The last 5 bytes are the four of the points and the message end. For "Day 1" the value record
  // adds 6 and the text 5, which together give the 90 bytes beyond the library name.
  EXPECT_EQ(file.size(), kLevelValueOffset + c.valueRecord.size() + textBytes + 5);

  const std::optional<PlayerData> loaded = SaveLoadSystem::LoadPlayer();
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->level, c.level);
  EXPECT_EQ(loaded->points, -3);

  // The manager takes a saved name, even an empty one; a none level leaves its own.
  GameManager& manager = Manager("Day 3", 0);
  // "Day 3" differs from each case's level, so a name left in place shows. The points are taken
  // over in every case, even when the level is absent.
  manager.LoadGame();
  EXPECT_EQ(manager.currentLevel, c.level.value_or("Day 3"));
  EXPECT_EQ(manager.currentPoints, -3);
}

INSTANTIATE_TEST_SUITE_P(Levels, SaveLoadLevelTest,
                         ::testing::Values(SavedLevelCase{"Short", "Day 1", {0x06, 0x03, 0x00, 0x00, 0x00, 0x05}},
                                           SavedLevelCase{"TwoHundredCharacters",
                                                          std::string(200, 'x'),
                                                          {0x06, 0x03, 0x00, 0x00, 0x00, 0xC8, 0x01}},
                                           SavedLevelCase{"Empty", std::string(), {0x06, 0x03, 0x00, 0x00, 0x00, 0x00}},
                                           SavedLevelCase{"None", std::nullopt, {0x0A}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveLoadSystemTest, TwoSavesInARowLeaveOnlyTheSecond) {
  // The first save is the longer one, so bytes surviving from it would show up behind the shorter
  // second save.
  Manager("A much longer level name than the next", 9).SaveGame();
  Manager("Day 2", 5).SaveGame();

  EXPECT_EQ(ReadBytes(SavePath()), EncodeSaveFile({"Day 2", 5}));
  EXPECT_EQ(SaveLoadSystem::LoadPlayer(), PlayerData("Day 2", 5));
}

// The save goes to a new file that replaces the old one: a file still linked to
// the old save keeps the old bytes, so the old save is never rewritten in place.
TEST_F(SaveLoadSystemTest, SaveReplacesTheOldFileInsteadOfRewritingIt) {
  Manager("Day 1", 5).SaveGame();
  const fs::path oldLink = dir.path() / "old-save";
  // A hard link is a second name for the same file data. Rewriting the save in place would change
  // what this link reads, while renaming a new file over the save path leaves the old data
  // reachable here.
  fs::create_hard_link(SavePath(), oldLink);

  Manager("Day 2", 5).SaveGame();

  EXPECT_EQ(ReadBytes(oldLink), EncodeSaveFile({"Day 1", 5}));
  EXPECT_EQ(ReadBytes(SavePath()), EncodeSaveFile({"Day 2", 5}));
}

TEST_F(SaveLoadSystemTest, MissingFileLogsWhereItLookedAndKeepsTheDefaults) {
  EXPECT_FALSE(SaveLoadSystem::LoadPlayer().has_value());
  GameManager& manager = GameManager::Instance();
  manager.LoadGame();

  EXPECT_EQ(manager.currentLevel, "Day 1");
  EXPECT_EQ(manager.currentPoints, 0);
  // Two lines because LoadPlayer and LoadGame each try to read the file. The message is compared
  // whole, and it has no space between "in" and the path.
  EXPECT_EQ(ErrorLines(world), (std::vector<std::string>(2, "Save file not found in" + SavePath())));
}

TEST_F(SaveLoadSystemTest, RecordOfAnotherClassIsNoneWithoutALogLine) {
  Bytes file = EncodeSaveFile({"Day 2", 5});
  const std::string other = "VornRunner.OthersData";  // as long as the real name
  // 29 + kSaveNameLength is the first letter of the class name, just behind its length byte. Since
  // the new name has the same 21 characters, the length and all later offsets stay right and the
  // class is the only difference.
  std::copy(other.begin(), other.end(), file.begin() + static_cast<std::ptrdiff_t>(29 + kSaveNameLength));
  WriteBytes(SavePath(), file);

  EXPECT_FALSE(SaveLoadSystem::LoadPlayer().has_value());
  EXPECT_TRUE(ErrorLines(world).empty());
}

struct DamagedSaveCase {
  const char* name;
  // Returns void because some cases use ASSERT_EQ, which needs that. Such a failure leaves only
  // this function; the test body carries on.
  void (*make)(const fs::path& savePath);
  const char* reason;  // part of the error line
};

// Holds other values than the "Day 3" and 7 that the test gives the manager, so progress taken
// from a damaged file would be noticed.
Bytes Good() { return EncodeSaveFile({"Day 2", 5}); }

class DamagedSaveTest : public SaveLoadSystemTest, public ::testing::WithParamInterface<DamagedSaveCase> {};

TEST_P(DamagedSaveTest, LoadsNoneAndLogsThePathAndTheFault) {
  const DamagedSaveCase& c = GetParam();
  c.make(SavePath());
  GameManager& manager = Manager("Day 3", 7);

  EXPECT_FALSE(SaveLoadSystem::LoadPlayer().has_value());
  manager.LoadGame();

  EXPECT_EQ(manager.currentLevel, "Day 3");
  EXPECT_EQ(manager.currentPoints, 7);
  const std::vector<std::string> errors = ErrorLines(world);
  // One line from LoadPlayer and one from LoadGame. The count is fatal because the first line is
  // read next.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find(SavePath()), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
}

// Each case names a part of the error that belongs to its own fault, so being rejected for a
// different reason fails the test. The FIFO case also guards against waiting: opening a FIFO for
// reading normally blocks until a writer appears, which would hang the load.
INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedSaveTest,
    ::testing::Values(
        DamagedSaveCase{"EmptyFile", [](const fs::path& p) { WriteBytes(p, {}); }, "file ends"},
        DamagedSaveCase{"CutInHalf",
                        [](const fs::path& p) {
                          Bytes b = Good();
                          // With a 65-byte library name the 155 bytes shrink to 77, which falls
                          // inside that name (23 to 87). Its length then promises more than is
                          // left.
                          b.resize(b.size() / 2);
                          WriteBytes(p, b);
                        },
                        "runs past the end"},
        DamagedSaveCase{"LastByteMissing",
                        [](const fs::path& p) {
                          Bytes b = Good();
                          // Removes the message end, so the level and the points are still
                          // complete and only the closing record is absent.
                          b.pop_back();
                          WriteBytes(p, b);
                        },
                        "message end"},
        DamagedSaveCase{"WrongFirstRecord",
                        [](const fs::path& p) {
                          Bytes b = Good();
                          b[0] = 0x01;
                          WriteBytes(p, b);
                        },
                        "serialization header"},
        DamagedSaveCase{"WrongLevelRecord",
                        [](const fs::path& p) {
                          Bytes b = Good();
                          b[kLevelValueOffset] = 0x07;
                          WriteBytes(p, b);
                        },
                        "record type 0x07"},
        DamagedSaveCase{"LengthPastTheEnd",
                        [](const fs::path& p) {
                          Bytes b = Good();
                          // Five bytes into the value record, after its type and four-byte id,
                          // lies the text length. 0x7F claims 127 bytes where only 10 remain.
                          b[kLevelValueOffset + 5] = 0x7F;
                          WriteBytes(p, b);
                        },
                        "runs past the end"},
        DamagedSaveCase{
            "AbsurdLength",
            [](const fs::path& p) {
              Bytes b = Good();
              b[kLevelValueOffset + 5] = 0xFF;
              // The length becomes FF FF FF FF 0F: four groups of seven bits and one of four, or
              // 4294967295. The prefix has a permitted size, so it is the value that has to be
              // refused.
              b.insert(b.begin() + static_cast<std::ptrdiff_t>(kLevelValueOffset + 6), {0xFF, 0xFF, 0xFF, 0x0F});
              WriteBytes(p, b);
            },
            "over the limit"},
        DamagedSaveCase{
            "SixByteLengthPrefix",
            [](const fs::path& p) {
              Bytes b = Good();
              b[kLevelValueOffset + 5] = 0x85;
              // 85 80 80 80 80 00 still adds up to 5, but its fifth byte asks for a sixth. The
              // number of bytes is the fault, not the length they spell.
              b.insert(b.begin() + static_cast<std::ptrdiff_t>(kLevelValueOffset + 6), {0x80, 0x80, 0x80, 0x80, 0x00});
              WriteBytes(p, b);
            },
            "longer than 5 bytes"},
        DamagedSaveCase{"BytesAfterTheEnd",
                        [](const fs::path& p) {
                          Bytes b = Good();
                          // Even a second message end counts as extra data: the stream must stop
                          // at the first one.
                          b.push_back(0x0B);
                          WriteBytes(p, b);
                        },
                        "after the message end"},
        DamagedSaveCase{"Noise",
                        [](const fs::path& p) {
                          Bytes b(300);
                          // A fixed formula gives the same bytes on each run. The first is 11, not
                          // the 0 that opens a save, so the fault lies at offset 0.
                          for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 37 + 11);
                          WriteBytes(p, b);
                        },
                        "offset 0"},
        DamagedSaveCase{"DirectoryInItsPlace", [](const fs::path& p) { fs::create_directories(p); }, "directory"},
        DamagedSaveCase{"FifoInItsPlace", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
                        "not a regular file"},
        DamagedSaveCase{"FarTooLarge",
                        [](const fs::path& p) {
                          WriteBytes(p, Good());
                          // Grows the file to 8 MiB behind an intact save, so the size is what
                          // gets reported and not the records at the front.
                          fs::resize_file(p, std::uintmax_t{8} << 20);
                        },
                        "more than a save file can be"}),
    [](const auto& info) { return std::string(info.param.name); });

// `make` may return another directory than the one it was given, and `reason` is the part of the
// error that tells which step failed.
struct UnwritableCase {
  const char* name;
  // Prepares the storage directory `data`; returns the directory to give the world.
  fs::path (*make)(const fs::path& data);
  const char* reason;
};

class UnwritableSaveTest : public SaveLoadSystemTest, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableSaveTest, LogsThePathAndTheReasonAndKeepsTheProgressInMemory) {
  const UnwritableCase& c = GetParam();
  const fs::path storage = c.make(dir.path() / "data");
  UseStorage(storage);
  const std::string path = storage.string() + "/manager.vorn";
  // Remembers an existing save so it can be compared after the failed write. A path that runs
  // through a plain file counts as not found here and gives an empty result.
  const Bytes before = fs::is_regular_file(path) ? ReadBytes(path) : Bytes{};

  GameManager& manager = Manager("Day 2", 5);
  manager.SaveGame();

  EXPECT_EQ(manager.currentLevel, "Day 2");
  EXPECT_EQ(manager.currentPoints, 5);
  const std::vector<std::string> errors = ErrorLines(world);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
  // Asks for a regular file rather than for existence, because NewFileCannotBeMade puts a
  // directory at this path itself and that one may stay.
  EXPECT_FALSE(fs::is_regular_file(path + ".tmp"));
  if (fs::is_regular_file(path)) {
    EXPECT_EQ(ReadBytes(path), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, UnwritableSaveTest,
                         ::testing::Values(UnwritableCase{"DirectoryUnderAFile",
                                                          [](const fs::path& data) {
                                                            WriteBytes(data / "blocker", {0x00});
                                                            // The storage directory would have to be created
                                                            // beneath a plain file, so the save fails before
                                                            // there is a place for a temporary file.
                                                            return data / "blocker" / "nested";
                                                          },
                                                          "Not a directory"},
                                           UnwritableCase{
                                               "NewFileCannotBeMade",
                                               [](const fs::path& data) {
                                                 // A directory occupies the temporary name, so the
                                                 // new file cannot be created. The valid save beside
                                                 // it must keep its bytes, which the test compares
                                                 // afterwards.
                                                 fs::create_directories(data / "manager.vorn.tmp");
                                                 WriteBytes(data / "manager.vorn", EncodeSaveFile({"Day 1", 5}));
                                                 return data;
                                               },
                                               "Is a directory"},
                                           UnwritableCase{"DirectoryWhereTheSaveGoes",
                                                          [](const fs::path& data) {
                                                            // A file cannot be renamed over a directory. The new
                                                            // file can still be written in full, so this case
                                                            // fails at the last step and shows that the
                                                            // temporary file is removed afterwards.
                                                            fs::create_directories(data / "manager.vorn" / "inside");
                                                            return data;
                                                          },
                                                          "cannot rename"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OddTempCase {
  const char* name;
  // Puts something other than a stale regular file at the save path or its temp path.
  void (*make)(const fs::path& save, const fs::path& temp, const fs::path& elsewhere);
};

class OddTempTest : public SaveLoadSystemTest, public ::testing::WithParamInterface<OddTempCase> {};

// The save is made whole as a new regular file and renamed into place; nothing it finds at
// the temp path is written through or left behind, and it never waits on a FIFO.
TEST_P(OddTempTest, SaveIsARegularFileAndNothingElseIsWritten) {
  const fs::path save = SavePath(), temp = TempPath(), elsewhere = dir.path() / "elsewhere";
  // A known byte in a bystander file: a save written through a link to it would change this
  // content.
  WriteBytes(elsewhere, {0x2A});
  GetParam().make(save, temp, elsewhere);

  Manager("Day 2", 5).SaveGame();

  EXPECT_TRUE(ErrorLines(world).empty());
  // symlink_status looks at the path itself. Without it, a link to a regular file would pass as a
  // regular file here, and a dangling link at the temporary path would pass as absent below.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(save)));
  EXPECT_EQ(ReadBytes(save), EncodeSaveFile({"Day 2", 5}));
  EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
  EXPECT_EQ(ReadBytes(elsewhere), Bytes{0x2A});
}

// Opening a FIFO for writing normally waits for a reader, so a save that simply opened the
// temporary path would hang in FifoAtTheTemp. At the save path the rename replaces the FIFO or the
// link itself and leaves the link's target alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, OddTempTest,
    ::testing::Values(
        OddTempCase{"SymlinkAtTheTemp", [](const fs::path&, const fs::path& temp,
                                           const fs::path& elsewhere) { fs::create_symlink(elsewhere, temp); }},
        OddTempCase{"DanglingSymlinkAtTheTemp",
                    [](const fs::path&, const fs::path& temp, const fs::path& elsewhere) {
                      // The target does not exist, so creating a file through this link would make
                      // one outside the two save paths.
                      fs::create_symlink(elsewhere.string() + ".new", temp);
                    }},
        OddTempCase{"FifoAtTheTemp", [](const fs::path&, const fs::path& temp,
                                        const fs::path&) { ASSERT_EQ(::mkfifo(temp.c_str(), 0644), 0); }},
        OddTempCase{"StaleTemp",
                    [](const fs::path&, const fs::path& temp, const fs::path&) {
                      WriteBytes(temp, {1, 2, 3});
                    }},
        OddTempCase{"FifoAtTheSave", [](const fs::path& save, const fs::path&,
                                        const fs::path&) { ASSERT_EQ(::mkfifo(save.c_str(), 0644), 0); }},
        OddTempCase{"SymlinkAtTheSave", [](const fs::path& save, const fs::path&,
                                           const fs::path& elsewhere) { fs::create_symlink(elsewhere, save); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace VornRunner

/*
 * Checks how packed app content is copied to a directory, using a fake asset manager whose files
 * live in a map and which counts the assets it opens. The list asset is both the index of what to
 * copy and the sign of change: an equal list means nothing else is opened, a different one means a
 * full copy. On failure the returned path is empty and the error names the asset at fault.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "PlatformStandIns.h"
#include "android/AssetContent.h"

namespace {

using vorn::AssetContent;
namespace fs = std::filesystem;

// Read in binary so the bytes compare exactly; a file that cannot be opened gives an empty string.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class AssetContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Of this process only: other runs of the tests may share the machine.
    dir = fs::path(::testing::TempDir()) /
          ("vorn-assets-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(getpid()));
    // Clears what an earlier run with the same process id may have left, which could pass for
    // finished unpacking.
    fs::remove_all(dir);
    assets.files = {{"content.list", "project.json\nscenes/day1.json\n"},
                    {"content/project.json", R"({"scenes": []})"},
                    {"content/scenes/day1.json", std::string(40000, 'x')}};
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Unpack() {
    // Cleared so that a message from an earlier call cannot be mistaken for this one's.
    error.clear();
    return AssetContent::Unpack(&assets, dir.string(), error);
  }
  AAssetManager assets;
  fs::path dir;
  std::string error;
};

TEST_F(AssetContentTest, UnpacksEveryListedFileOnceUntilTheListChanges) {
  ASSERT_EQ(Unpack(), (dir / "content").string()) << error;
  EXPECT_EQ(Read(dir / "content/project.json"), R"({"scenes": []})");
  EXPECT_EQ(Read(dir / "content/scenes/day1.json"), std::string(40000, 'x'));
  const int opened = assets.opened;

  ASSERT_EQ(Unpack(), (dir / "content").string());
  EXPECT_EQ(assets.opened, opened + 1) << "only the list is read again";

  // An update of the app brings a new list: everything is unpacked again.
  assets.files["content.list"] += "shaders/lit.frag\n";
  assets.files["content/shaders/lit.frag"] = "void main() {}";
  // The entry for project.json is the same in both lists and only its bytes differ, so reading it
  // back shows that old files are copied again, not just the added one.
  assets.files["content/project.json"] = R"({"scenes": [1]})";
  ASSERT_EQ(Unpack(), (dir / "content").string()) << error;
  EXPECT_EQ(Read(dir / "content/shaders/lit.frag"), "void main() {}");
  EXPECT_EQ(Read(dir / "content/project.json"), R"({"scenes": [1]})");
}

TEST_F(AssetContentTest, ABrokenApkIsNamedAndUnpackingRunsAgainNextTime) {
  struct Case {
    const char* name;
    std::string list;
    const char* error;
  };
  const Case cases[] = {
      {"a listed file is missing", "project.json\nscenes/day9.json\n",
       "assets/content/scenes/day9.json: missing from the APK"},
      {"a path out of the folder", "../../shared_prefs/x.xml\n",
       "assets/content.list: ../../shared_prefs/x.xml: not a path inside content/"},
      {"an absolute path", "/etc/passwd\n", "assets/content.list: /etc/passwd: not a path inside content/"},
  };
  // The cases share one directory, so each also shows that the failure before it did not count as
  // finished.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    assets.files["content.list"] = c.list;
    EXPECT_EQ(Unpack(), "");
    EXPECT_EQ(error, c.error);
    EXPECT_FALSE(fs::exists(dir / "content/.content.list")) << "a broken unpacking is never taken for content";
  }
  // Without the list there is no index to start from, so the list itself is the asset named.
  assets.files.erase("content.list");
  EXPECT_EQ(Unpack(), "");
  EXPECT_EQ(error, "assets/content.list: missing from the APK");
}

}  // namespace

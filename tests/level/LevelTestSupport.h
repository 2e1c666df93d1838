// Shared set-up of the level tests: a world on the small level-flow project
// (tests/data/level/flow) whose storage is a fresh temporary directory.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Services.h"
#include "engine/scene/Project.h"
#include "engine/scene/World.h"

namespace VornRunner::testing {

namespace fs = std::filesystem;

inline vorn::ProjectSettings FlowProject() {
  auto project = vorn::ProjectSettings::Load(VORN_TEST_DATA_DIR "/level/flow/project.json");
  EXPECT_TRUE(project) << project.error;
  return project ? *project : vorn::ProjectSettings{};
}

// A directory under the system's temporary directory, removed again at the end.
class TempDir {
 public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps two runs on one machine (two build folders) out of each other's way.
    std::string name =
        std::string("vorn-level-") + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    path_ = fs::temp_directory_path() / name;
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::string> ErrorLines(vorn::World& world) {
  std::vector<std::string> lines;
  for (const nlohmann::json& r : world.events().OfKind("log")) {
    if (r["level"] == "error") lines.push_back(r["message"].get<std::string>());
  }
  return lines;
}

// The kinds and main fields of the analytics and scene records, in order:
// "GameStarted Level 1", "GameFinished true 1 Level 1", "GameFinished false 0 -", "scene Day 2".
inline std::vector<std::string> FlowRecords(const std::vector<nlohmann::json>& records) {
  std::vector<std::string> out;
  auto Number = [](double v) {
    std::ostringstream text;
    text << v;
    return text.str();
  };
  auto label = [](const nlohmann::json& r) {
    return r["label"].is_null() ? std::string("-") : r["label"].get<std::string>();
  };
  for (const nlohmann::json& r : records) {
    const std::string kind = r["kind"];
    if (kind == "scene") {
      out.push_back("scene " + r["name"].get<std::string>());
    } else if (kind == "analytics" && r["call"] == "GameStarted") {
      out.push_back("GameStarted " + label(r));
    } else if (kind == "analytics") {
      out.push_back(std::string("GameFinished ") + (r["completed"].get<bool>() ? "true " : "false ") +
                    Number(r["score"].get<double>()) + " " + label(r));
    }
  }
  return out;
}

// A world on the level-flow project with its storage in a temporary directory.
class LevelWorldTest : public ::testing::Test {
 protected:
  std::string SavePath() const { return (dir.path() / "data").string() + "/manager.vorn"; }
  void UseStorage(const fs::path& storage) { world.SetStorage(vorn::MakeDirectoryStorage(storage.string())); }
  void Frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }

  TempDir dir;
  vorn::World world{FlowProject()};

  void SetUp() override {
    fs::create_directories(dir.path() / "data");
    UseStorage(dir.path() / "data");
  }
};

}  // namespace VornRunner::testing

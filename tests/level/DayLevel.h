// A real level ("Day 1" unless a test names another) loaded headless with the game's project,
// on a fresh storage directory, stepped frame by frame at 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/core/Services.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Project.h"
#include "engine/scene/World.h"

namespace readable_test {

inline vorn::ProjectSettings GameProject() {
  auto project = vorn::ProjectSettings::Load(VORN_CONTENT_DIR "/project.json");
  EXPECT_TRUE(project) << project.error;
  // A failed load marks the test as failed but still returns an empty project, because the result
  // initialises the world member.
  return project ? *project : vorn::ProjectSettings{};
}

class DayLevel : public ::testing::Test {
 public:
  static constexpr float kDt = 1.0f / 60;

  DayLevel() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        "vorn-readable-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name();
    // Names of parameterised tests contain slashes, which would otherwise turn into nested
    // directories.
    for (char& c : name)
      if (c == '/') c = '_';
    dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The world is already built when the constructor body runs, so its storage is set here,
    // before a test can load a level.
    world.SetStorage(vorn::MakeDirectoryStorage(dir.string()));
  }
  ~DayLevel() override {
    // The error code overload keeps a failed clean-up from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // A failed ASSERT leaves only this method, not the calling test.
  void Load(const char* level = "Day 1") {
    auto file = world.project().SceneFile(level);
    ASSERT_TRUE(file) << level;
    auto loaded = world.LoadSceneFile(*file);
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The input frame is opened and closed before the step with nothing fed in between.
      world.input().BeginFrame(kDt);
      world.input().EndInput();
      world.Step(kDt);
    }
  }
  // The id must exist in the loaded level, since the result is a reference.
  vorn::SceneObject& Obj(const char* id) {
    vorn::SceneObject* o = world.FindByFileId(id);
    EXPECT_NE(o, nullptr) << id;
    return *o;
  }
  template <class T>
  T& Get(const char* id) {
    T* c = Obj(id).GetComponent<T>();
    EXPECT_NE(c, nullptr) << id;
    return *c;
  }
  vorn::Collider& ColliderOf(const char* id) { return Get<vorn::Collider>(id); }

  std::filesystem::path dir;
  vorn::World world{GameProject()};
};

}  // namespace readable_test

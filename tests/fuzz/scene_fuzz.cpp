// libFuzzer target for the scene loader: any bytes as a scene file of the game's own project,
// so its prefabs are at hand. A refused scene must say what is wrong as "FILE: /json/pointer:
// what is wrong" and leave nothing behind; an accepted one must run a few frames.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/scene/World.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "scene_fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}

const vorn::ProjectSettings& Project() {
  static const vorn::ProjectSettings project = [] {
    auto loaded = vorn::ProjectSettings::Load(VORN_CONTENT_DIR "/project.json");
    if (!loaded) Fail("the game's project does not load", loaded.error);
    return *loaded;
  }();
  return project;
}

// Scenes that win a level write a save file: into a directory of the fuzz run's own, removed at
// exit (a plain array, so it is still there when the exit handlers run).
const char* DataDir() {
  static char dir[] = "/tmp/vorn-scene-fuzz-XXXXXX";
  static const bool made = [] {
    if (!mkdtemp(dir)) Fail("no temporary directory", dir);
    std::atexit([] { std::filesystem::remove_all(dir); });
    return true;
  }();
  (void)made;
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  vorn::Log::SetEcho(false);
  vorn::Random::Seed(1);
  vorn::World world(Project());
  world.SetStorage(vorn::MakeDirectoryStorage(DataDir()));
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const vorn::SceneLoadResult loaded = world.LoadSceneJson(text, "fuzz.json");
  if (!loaded) {
    const auto at = loaded.error.find(": /");
    if (at == 0 || at == std::string::npos) Fail("error without file and pointer", loaded.error);
    if (!world.Objects().empty()) Fail("a refused scene left objects behind", loaded.error);
    return 0;
  }
  for (int frame = 0; frame < 4; ++frame) world.Step(1.0f / 60);
  return 0;
}

// Reading the game's own files: parsing a level scene with the pointer-keeping reader against
// nlohmann's own parser, and loading the level whole (parse, prefabs, objects, fields).
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"
#include "engine/scene/World.h"

namespace {

// Times three ways of taking in one level file: the project's parser, nlohmann's parser and a full
// scene load. Both parse benchmarks share this text, read from disk on the first call and kept in
// memory, so their bytes per second compare directly. The load benchmark passes the path instead.
const std::string& DayOneText() {
  static const std::string text = *vorn::ReadTextFile(VORN_CONTENT_DIR "/scenes/day1.json");
  return text;
}

void BM_ParseJsonDayOne(benchmark::State& state) {
  for (auto _ : state) {
    // The document dies at the end of each pass, so freeing it is timed along with the parse.
    auto doc = vorn::ParseJson(DayOneText(), "day1.json");
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * DayOneText().size()));
}
BENCHMARK(BM_ParseJsonDayOne);

void BM_NlohmannParseDayOne(benchmark::State& state) {
  for (auto _ : state) {
    auto doc = nlohmann::json::parse(DayOneText());
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * DayOneText().size()));
}
BENCHMARK(BM_NlohmannParseDayOne);

void BM_LoadDayOne(benchmark::State& state) {
  auto project = vorn::ProjectSettings::Load(VORN_CONTENT_DIR "/project.json");
  if (!project) {
    state.SkipWithError(project.error.c_str());
    return;
  }
  // Settings and world are made once, outside the timed loop, so each pass after the first loads
  // into a world already used for a load.
  vorn::World world(*project);
  for (auto _ : state) {
    auto r = world.LoadSceneFile(VORN_CONTENT_DIR "/scenes/day1.json");
    if (!r) state.SkipWithError(r.error.c_str());
  }
}
BENCHMARK(BM_LoadDayOne)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

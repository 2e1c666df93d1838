// The autoplayer plays level after level from the starting scene, as `--bot --levels N`
// does, with and without an events file. One iteration is one decided level; the counters
// show the resident memory after the first round of the three days (when the pools and
// buffers have grown to their working size) and after the last level, and the event records
// still held in memory, which stay at 0 however many levels are played.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "autoplay/Bot.h"
#include "session/Session.h"

namespace {

double ResidentMegabytes() {
  long pages = 0, resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  const int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
  std::fclose(statm);
  return read == 2 ? static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20) : 0;
}

void BM_BotLevels(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "vorn-bot-levels-bench";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  vorn::Session::Options options;
  options.contentDir = VORN_CONTENT_DIR;
  options.dataDir = (dir / "data").string();
  options.level = "Start";
  if (state.range(0) != 0) options.eventsFile = (dir / "events.jsonl").string();
  std::string error;
  auto session = vorn::Session::Start(options, error);
  if (!session) {
    state.SkipWithError(error.c_str());
    return;
  }
  vorn::World& world = session->world();
  vorn::Bot bot(1'000'000, nullptr);
  const auto feed = [&](vorn::InputState& input) { bot.Feed(world, input); };
  double afterRound = 0;
  int64_t levels = 0, frames = 0;
  for (auto _ : state) {
    const int decided = bot.decidedLevels();
    // A level that is not decided in 600 s of game time ends the bench as it ends a --bot run.
    for (int i = 0; bot.decidedLevels() == decided; ++i) {
      if (i == 600 * 60) {
        state.SkipWithError("a level was not decided in 600 s");
        return;
      }
      session->Frame(1.0f / 60, feed);
      bot.AfterFrame(world, 0);
      ++frames;
    }
    if (++levels == 3) afterRound = ResidentMegabytes();
  }
  state.counters["rss_after_3_levels_MB"] = afterRound;
  state.counters["rss_after_last_MB"] = ResidentMegabytes();
  state.counters["event_records"] = static_cast<double>(world.events().Records().size());
  state.counters["frames_per_level"] = static_cast<double>(frames) / static_cast<double>(levels);
  session->Finish(error);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BotLevels)->ArgName("events_file")->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

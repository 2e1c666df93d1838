#include "app/Runner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/Bot.h"
#include "app/Session.h"
#include "app/WindowLoop.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneDump.h"

namespace vorn {

namespace {

bool WriteText(const std::string& path, const std::string& text, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = path + ": cannot write the file";
    return false;
  }
  out << text;
  return static_cast<bool>(out);
}

int WriteOutputs(Session& session, const std::string& eventsFile, const std::string& dumpFile) {
  std::string error;
  if (!eventsFile.empty() && !WriteText(eventsFile, session.world().events().ToJsonLines(), error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  if (!dumpFile.empty() && !WriteText(dumpFile, DumpWorld(session.world()).dump(1) + "\n", error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  return 0;
}

// The --bot run: the autoplayer plays until its levels are decided (or --frames/--seconds run
// out; without them each level has 600 s of frame time).
int RunWithBot(Session& session, bool headless, int64_t frames, double seconds, double dt, int levels,
               const std::string& screenshot, const std::string& eventsFile, const std::string& dumpFile) {
  Bot bot(levels);
  World& world = session.world();
  const auto feed = [&](InputState& input) { bot.Feed(world, input); };
  if (!headless) {
    WindowRunOptions window;
    window.frames = frames > 0 ? frames : (seconds > 0 ? static_cast<int64_t>(std::llround(seconds / dt)) : 0);
    window.fixedDt = !screenshot.empty() ? dt : 0;
    window.screenshot = screenshot;
    window.feedInput = feed;
    auto last = std::chrono::steady_clock::now();
    window.afterFrame = [&] {
      const auto now = std::chrono::steady_clock::now();
      const double cost = std::chrono::duration<double>(now - last).count();
      last = now;
      return bot.AfterFrame(world, cost);
    };
    const int status = RunWindowed(session, window);
    bot.Finish(world);
    if (status != 0) return status;
    return WriteOutputs(session, eventsFile, dumpFile);
  }
  int64_t total = frames;
  if (total == 0) total = static_cast<int64_t>(std::llround((seconds > 0 ? seconds : 600.0 * levels) / dt));
  for (int64_t i = 0; i < total; ++i) {
    const auto start = std::chrono::steady_clock::now();
    session.Frame(static_cast<float>(dt), feed);
    const double cost = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!bot.AfterFrame(world, cost)) break;
  }
  bot.Finish(world);
  return WriteOutputs(session, eventsFile, dumpFile);
}

}  // namespace

int RunMain(int argc, char** argv) {
  CLI::App app{"Vorn Runner: drag to run, pick up clones, release them, take the enemy's fortress."};
  app.set_version_flag("--version", "vorn-runner 0.1");
  bool headless = false;
  std::string level, scene, inputFile, dumpFile, eventsFile, dataDir, contentDir = VORN_CONTENT_DIR;
  int64_t frames = 0;
  double seconds = 0;
  double dt = 1.0 / 60.0;
  uint64_t seed = 1;
  bool verbose = false;
  std::vector<std::string> invokes;
  std::string screenshot;

  app.add_flag("--headless", headless, "Run without a window; frames advance by --dt");
  auto* levelOpt = app.add_option("--level", level, "Scene name from content/project.json");
  auto* sceneOpt = app.add_option("--scene", scene, "Scene file to play")->check(CLI::ExistingFile);
  levelOpt->excludes(sceneOpt);
  auto* framesOpt = app.add_option("--frames", frames, "Frames to run")->check(CLI::PositiveNumber);
  auto* secondsOpt = app.add_option("--seconds", seconds, "Seconds of frame time to run")->check(CLI::PositiveNumber);
  framesOpt->excludes(secondsOpt);
  app.add_option("--dt", dt, "Frame time in seconds for headless runs")->check(CLI::Range(0.0001, 1.0));
  app.add_option("--seed", seed, "Seed of the game's random generator");
  app.add_option("--input", inputFile, "Scripted input (JSON)")->check(CLI::ExistingFile);
  app.add_option("--invoke", invokes, "FRAME:ID/Class.Method — call a bindable method at a frame");
  app.add_option("--dump", dumpFile, "Write every object at the end (JSON)");
  app.add_option("--events", eventsFile, "Write the run's events (JSON lines)");
  app.add_option("--data-dir", dataDir, "Storage directory for the save file");
  app.add_option("--content", contentDir, "Content directory (with project.json)")->check(CLI::ExistingDirectory);
  app.add_flag("--verbose", verbose, "Print info log lines");
  app.add_option("--screenshot", screenshot, "Render frame --frames of a fixed-step run into this PNG and exit");
  // The autoplayer.
  bool bot = false;
  int levels = 1;
  app.add_flag("--bot", bot,
               "Let the autoplayer play from the saved level (the starting scene) until the level is decided, "
               "printing a status line per second of game time");
  app.add_option("--levels", levels, "With --bot: go on through this many decided levels")->check(CLI::PositiveNumber);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }
  Log::SetEcho(verbose);

  Session::Options options;
  options.contentDir = contentDir;
  options.dataDir = dataDir.empty() ? DefaultDataDirectory() : dataDir;
  options.seed = seed;
  if (!scene.empty()) options.scene = scene;
  if (!level.empty()) options.level = level;
  if (bot && scene.empty() && level.empty()) {
    // The bot starts where the app starts: the starting scene, which loads the saved level.
    std::string projectError;
    const auto project = ProjectSettings::Load(contentDir + "/project.json", projectError);
    if (project && project->SceneFile("Start")) options.level = "Start";
  }
  if (!inputFile.empty()) options.inputFile = inputFile;
  for (const std::string& text : invokes) {
    auto inv = ParseInvoke(text);
    if (!inv) {
      std::fprintf(stderr, "--invoke %s: expected FRAME:ID/Class.Method\n", text.c_str());
      return 2;
    }
    options.invokes.push_back(*inv);
  }

  if (!screenshot.empty() && frames == 0) {
    std::fprintf(stderr, "--screenshot needs --frames N\n");
    return 2;
  }
  if (!headless && !WindowAvailable()) {
    std::fprintf(stderr, "vorn-runner: no display to open a window on; running headless\n");
    headless = true;
  }

  std::string error;
  auto session = Session::Start(options, error);
  if (!session) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }

  if (bot) return RunWithBot(*session, headless, frames, seconds, dt, levels, screenshot, eventsFile, dumpFile);

  if (!headless) {
    WindowRunOptions window;
    window.frames = frames > 0 ? frames : (seconds > 0 ? static_cast<int64_t>(std::llround(seconds / dt)) : 0);
    window.fixedDt = !screenshot.empty() ? dt : 0;
    window.screenshot = screenshot;
    const int status = RunWindowed(*session, window);
    if (status != 0) return status;
    return WriteOutputs(*session, eventsFile, dumpFile);
  }

  int64_t total = frames;
  if (total == 0) {
    const double s = seconds > 0 ? seconds : 60.0;
    total = static_cast<int64_t>(std::llround(s / dt));
  }
  for (int64_t i = 0; i < total; ++i) session->Frame(static_cast<float>(dt));

  return WriteOutputs(*session, eventsFile, dumpFile);
}

}  // namespace vorn

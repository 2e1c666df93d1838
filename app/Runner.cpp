#include "app/Runner.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/RunOptions.h"
#include "app/Session.h"
#include "app/WindowLoop.h"
#include "autoplay/Bot.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneDump.h"

namespace vorn {

namespace {

// Writes the whole file; a write, flush or close that fails names the path and the reason.
bool WriteFile(const std::string& path, const std::string& text, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = path + ": cannot write: " + std::strerror(errno);
    return false;
  }
  errno = 0;
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
  int reason = errno;
  errno = 0;
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    reason = errno;
  }
  if (!ok) error = path + ": cannot write: " + std::strerror(reason != 0 ? reason : EIO);
  return ok;
}

// The end of every run: the events stream is closed and the dump written. An --invoke that
// found no target, a world that refused to grow or a failed write turns the run into exit
// status 2.
int FinishRun(Session& session, const RunOptions& o, int status) {
  std::string error;
  if (!session.Finish(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  if (!session.invokeError().empty()) {
    std::fprintf(stderr, "%s\n", session.invokeError().c_str());
    return 2;
  }
  if (!session.world().fault().empty()) return 2;  // the world's error line has said why
  if (status != 0) return status;
  if (!o.dumpFile.empty() &&
      !WriteFile(o.dumpFile,
                 DumpWorld(session.world()).dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
                 error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  return 0;
}

Session::Options SessionOptions(const RunOptions& o) {
  Session::Options options;
  options.contentDir = o.contentDir;
  options.dataDir = o.dataDir.empty() ? DefaultDataDirectory() : o.dataDir;
  options.seed = o.seed;
  if (!o.scene.empty()) options.scene = o.scene;
  if (!o.level.empty()) options.level = o.level;
  if (o.bot && o.scene.empty() && o.level.empty()) {
    // The bot starts where the app starts: the starting scene, which loads the saved level.
    const auto project = ProjectSettings::Load(o.contentDir + "/project.json");
    if (project && project->SceneFile("Start")) options.level = "Start";
  }
  if (!o.inputFile.empty()) options.inputFile = o.inputFile;
  options.invokes = o.invokes;
  options.eventsFile = o.eventsFile;
  return options;
}

// Frames of a headless run: --frames, or --seconds of --dt frames; without either 60 s, or
// with the bot 600 s for each level it is to play.
int64_t HeadlessFrames(const RunOptions& o) {
  if (o.frames > 0) return o.frames;
  const double seconds = o.seconds > 0 ? o.seconds : (o.bot ? 600.0 * o.levels : 60.0);
  return std::max<int64_t>(1, std::llround(std::min(seconds / o.dt, static_cast<double>(kMaxRunFrames))));
}

// A run stops early when an --invoke found no target, the events file cannot be written or the
// world refused to grow further.
bool MustStop(Session& session) {
  return !session.invokeError().empty() || session.world().events().streamFailed() || !session.world().fault().empty();
}

int Run(Session& session, const RunOptions& o) {
  World& world = session.world();
  std::unique_ptr<Bot> bot = o.bot ? std::make_unique<Bot>(o.levels) : nullptr;
  std::function<void(InputState&)> feed;
  if (bot) feed = [&](InputState& input) { bot->Feed(world, input); };

  if (!o.headless) {
    WindowRunOptions window;
    window.frames = o.frames > 0 ? o.frames : (o.seconds > 0 ? std::llround(o.seconds / o.dt) : 0);
    window.fixedDt = !o.screenshot.empty() ? o.dt : 0;
    window.screenshot = o.screenshot;
    window.showFps = o.showFps;
    window.feedInput = feed;
    auto last = std::chrono::steady_clock::now();
    window.afterFrame = [&] {
      const auto now = std::chrono::steady_clock::now();
      const double cost = std::chrono::duration<double>(now - last).count();
      last = now;
      return !MustStop(session) && (!bot || bot->AfterFrame(world, cost));
    };
    const int status = RunWindowed(session, window);
    if (bot) bot->Finish(world);
    return FinishRun(session, o, status);
  }

  const int64_t total = HeadlessFrames(o);
  for (int64_t i = 0; i < total; ++i) {
    const auto start = std::chrono::steady_clock::now();
    session.Frame(static_cast<float>(o.dt), feed);
    if (MustStop(session)) break;
    if (!bot) continue;
    const double cost = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!bot->AfterFrame(world, cost)) break;
  }
  if (bot) bot->Finish(world);
  return FinishRun(session, o, 0);
}

}  // namespace

int RunMain(int argc, char** argv) {
  auto read = ReadRunOptions(argc, argv);
  if (const int* status = std::get_if<int>(&read)) return *status;
  RunOptions& o = std::get<RunOptions>(read);
  Log::SetEcho(o.verbose);
  if (!o.headless && !WindowAvailable()) {
    std::fprintf(stderr, "vorn-runner: no display to open a window on; running headless\n");
    o.headless = true;
  }

  std::string error;
  auto session = Session::Start(SessionOptions(o), error);
  if (!session) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  if (!o.headless && !o.mute && o.screenshot.empty()) {
    std::string soundError;
    if (auto audio = MakeOpenAlAudio(soundError))
      session->world().SetAudio(std::move(audio));
    else if (o.verbose)
      std::fprintf(stderr, "vorn-runner: playing silent: %s\n", soundError.c_str());
  }
  return Run(*session, o);
}

}  // namespace vorn

// The game on a web page: the page turns its query string into the runner's flags (--level,
// --scene, --seed, --bot, --levels, --verbose), mounts the saved game, then the browser's
// animation frames drive the same one-frame-per-call loop as the desktop window. Status lines
// go to the console; window.vorn.dump() returns the world as --dump writes it.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "autoplay/Bot.h"
#include "engine/core/Log.h"
#include "session/DumpWriter.h"
#include "session/RunOptions.h"
#include "session/Session.h"
#include "session/WindowedGame.h"
#include "web/WebCanvas.h"
#include "web/WebServices.h"

namespace vorn {
namespace {

constexpr const char* kStorageDir = "/data";

/// Everything the page keeps between animation frames.
struct PageGame {
  std::unique_ptr<Session> session;
  std::unique_ptr<Bot> bot;
  std::unique_ptr<WindowedGame<WebCanvas>> game;
  SyncedStorage* storage = nullptr;
  bool botPlaying = false;
  double lastFrameCost = 0;
  int64_t frames = 0;
  double costSum = 0;
  double costMax = 0;
  std::string dump;
};

std::vector<std::string> pageArguments;
RunOptions pageOptions;
std::unique_ptr<PageGame> page;

// The page's side. Names are quoted so the closure compiler leaves them as they are.
EM_JS(void, ShowPageError, (const char* message), {
  if (Module["showError"]) Module["showError"](UTF8ToString(message));
});
EM_JS(void, NotifyFirstFrame, (), {
  if (Module["onFirstFrame"]) Module["onFirstFrame"]();
});
EM_JS(void, NotifyBotDone, (), {
  if (Module["onBotDone"]) Module["onBotDone"]();
});
EM_JS(void, DefinePageApi, (), {
  var vorn = window["vorn"] = window["vorn"] || {};
  vorn["dump"] = function() { return UTF8ToString(_vorn_web_dump()); };
  vorn["frameStats"] = function() {
    return {"frames" : _vorn_web_frame_stat(0), "meanMs" : _vorn_web_frame_stat(1), "maxMs" : _vorn_web_frame_stat(2)};
  };
  vorn["resetFrameStats"] = function() { _vorn_web_reset_frame_stats(); };
});

void ShowError(const std::string& message) {
  std::fprintf(stderr, "vorn-runner: %s\n", message.c_str());
  ShowPageError(message.c_str());
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* vorn_web_dump() {
  if (!page) return "";
  page->dump = DumpText(page->session->world());
  return page->dump.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE double vorn_web_frame_stat(int which) {
  if (!page) return 0;
  switch (which) {
    case 0:
      return static_cast<double>(page->frames);
    case 1:
      return page->frames ? page->costSum / static_cast<double>(page->frames) : 0;
    case 2:
      return page->costMax;
    default:
      return page->lastFrameCost;
  }
}

extern "C" EMSCRIPTEN_KEEPALIVE void vorn_web_reset_frame_stats() {
  if (!page) return;
  page->frames = 0;
  page->costSum = page->costMax = 0;
}

void AnimationFrame() {
  const double start = emscripten_get_now();
  page->game->Frame();
  const double cost = emscripten_get_now() - start;
  page->lastFrameCost = cost;
  page->costSum += cost;
  page->costMax = std::max(page->costMax, cost);
  if (++page->frames == 1) NotifyFirstFrame();
  // A save reaches IndexedDB right after the frame that wrote it.
  if (page->storage->TakeWritePending()) SyncPersistentDirectory();
}

void StartGame() {
  std::vector<char*> argv;
  for (std::string& a : pageArguments) argv.push_back(a.data());
  auto read = ReadRunOptions(static_cast<int>(argv.size()), argv.data(), VORN_CONTENT_DIR);
  if (std::get_if<int>(&read)) return ShowPageError("The page's options are not understood; the console says why.");
  pageOptions = std::get<RunOptions>(read);
  // The page keeps its save in IndexedDB, mounted at kStorageDir.
  pageOptions.dataDir = kStorageDir;
  Log::SetEcho(pageOptions.verbose);

  std::string error;
  auto state = std::make_unique<PageGame>();
  state->session = Session::Start(SessionOptions(pageOptions), error);
  if (!state->session) return ShowError(error);
  World& world = state->session->world();
  auto storage = std::make_unique<SyncedStorage>(MakeDirectoryStorage(kStorageDir));
  state->storage = storage.get();
  world.SetStorage(std::move(storage));
  world.SetAndroidBridge(std::make_unique<VibratingBridge>(MakeRecordingAndroidBridge(world.events())));

  WindowRunOptions run;
  if (pageOptions.bot) {
    state->bot = std::make_unique<Bot>(pageOptions.levels);
    state->botPlaying = true;
    PageGame* s = state.get();
    run.feedInput = [s](InputState& input) {
      if (s->botPlaying) s->bot->Feed(s->session->world(), input);
    };
    run.afterFrame = [s] {
      if (s->botPlaying && !s->bot->AfterFrame(s->session->world(), s->lastFrameCost / 1000)) {
        // The bot's run is over; the page plays on for whoever holds the phone.
        s->bot->Finish(s->session->world());
        s->botPlaying = false;
        NotifyBotDone();
      }
      return true;
    };
  }
  state->game = std::make_unique<WindowedGame<WebCanvas>>(*state->session, run);
  if (!state->game->Open(error)) return ShowError(error);
  page = std::move(state);
  DefinePageApi();
  emscripten_set_main_loop(AnimationFrame, 0, false);
}

}  // namespace
}  // namespace vorn

int main(int argc, char** argv) {
  vorn::pageArguments.assign(argv, argv + argc);
  // The options are read once the saved game is loaded from IndexedDB, since they may name a
  // file there.
  vorn::MountPersistentDirectory(vorn::kStorageDir, vorn::StartGame);
  return 0;
}

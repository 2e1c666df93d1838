// The game on a web page: the page turns its query string into these flags,
//   --level NAME   --scene FILE   --seed N   --bot   --levels N   --verbose
// mounts the saved game, then the browser's animation frames drive the same one-frame-per-call
// loop as the desktop window. Status lines go to the console; window.vorn.dump() returns the
// world as --dump writes it.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "app/Bot.h"
#include "app/Session.h"
#include "app/WindowedGame.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneDump.h"
#include "web/WebCanvas.h"
#include "web/WebServices.h"

namespace vorn {
namespace {

constexpr const char* kStorageDir = "/data";

struct PageOptions {
  Session::Options session;
  bool bot = false;
  int levels = 1;
};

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

PageOptions pageOptions;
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
    return {"frames": _vorn_web_frame_stat(0), "meanMs": _vorn_web_frame_stat(1), "maxMs": _vorn_web_frame_stat(2)};
  };
  vorn["resetFrameStats"] = function() { _vorn_web_reset_frame_stats(); };
});

void ShowError(const std::string& message) {
  std::fprintf(stderr, "vorn-runner: %s\n", message.c_str());
  ShowPageError(message.c_str());
}

bool ParseInt(std::string_view flag, const char* text, int64_t min, int64_t max, int64_t& out, std::string& error) {
  char* end = nullptr;
  errno = 0;
  const long long v = text ? std::strtoll(text, &end, 10) : 0;
  if (!text || *text == '\0' || *end != '\0' || errno == ERANGE || v < min || v > max) {
    error = std::string(flag) + ": expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
            ", found \"" + (text ? text : "") + "\"";
    return false;
  }
  out = v;
  return true;
}

bool ParseArguments(int argc, char** argv, PageOptions& out, std::string& error) {
  out.session.contentDir = VORN_CONTENT_DIR;
  out.session.dataDir = kStorageDir;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    int64_t n = 0;
    if (flag == "--bot") {
      out.bot = true;
    } else if (flag == "--verbose") {
      Log::SetEcho(true);
    } else if (flag == "--level" && value) {
      out.session.level = value, ++i;
    } else if (flag == "--scene" && value) {
      out.session.scene = value, ++i;
    } else if (flag == "--seed") {
      if (!ParseInt(flag, value, 0, std::numeric_limits<int64_t>::max(), n, error)) return false;
      out.session.seed = static_cast<uint64_t>(n), ++i;
    } else if (flag == "--levels") {
      if (!ParseInt(flag, value, 1, std::numeric_limits<int>::max(), n, error)) return false;
      out.levels = static_cast<int>(n), ++i;
    } else {
      error = std::string(flag) + ": not an option of the page (--level, --scene, --seed, --bot, --levels, --verbose)";
      return false;
    }
  }
  if (out.session.level && out.session.scene) {
    error = "--level and --scene exclude each other";
    return false;
  }
  return true;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* vorn_web_dump() {
  if (!page) return "";
  page->dump = DumpWorld(page->session->world()).dump(1) + "\n";
  return page->dump.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE double vorn_web_frame_stat(int which) {
  if (!page) return 0;
  switch (which) {
    case 0: return static_cast<double>(page->frames);
    case 1: return page->frames ? page->costSum / static_cast<double>(page->frames) : 0;
    case 2: return page->costMax;
    default: return page->lastFrameCost;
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
  std::string error;
  auto state = std::make_unique<PageGame>();
  state->session = Session::Start(pageOptions.session, error);
  if (!state->session) return ShowError(error);
  World& world = state->session->world();
  auto storage = std::make_unique<SyncedStorage>(MakeDirectoryStorage(kStorageDir));
  state->storage = storage.get();
  world.SetStorage(std::move(storage));
  world.SetAndroidBridge(std::make_unique<VibratingBridge>(MakeRecordingAndroidBridge()));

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
  std::string error;
  if (!vorn::ParseArguments(argc, argv, vorn::pageOptions, error)) {
    vorn::ShowError(error);
    return 2;
  }
  // The game starts once the saved game is loaded from IndexedDB.
  vorn::MountPersistentDirectory(vorn::kStorageDir, vorn::StartGame);
  return 0;
}

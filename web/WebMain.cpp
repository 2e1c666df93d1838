// The game on a web page: the page turns its query string into the runner's flags (--level,
// --scene, --seed, --bot, --levels, --verbose, --fps, --mute), waits until no other tab of the
// game plays, mounts the saved game, then the browser's animation frames drive the same
// one-frame-per-call loop as the desktop window. Status lines go to the console;
// window.vorn.dump() returns the world as --dump writes it, window.vorn.pause() and .back() are
// what the page's VornPage calls.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "autoplay/Bot.h"
#include "engine/core/Log.h"
#include "engine/render/UIElements.h"
#include "level/GameSettings.h"
#include "level/PauseMenu.h"
#include "level/TitleScreen.h"
#include "session/DumpWriter.h"
#include "session/RunOptions.h"
#include "session/Session.h"
#include "session/WindowedGame.h"
#include "web/WebAudio.h"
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
  /// The back key asked for the "Cancel" button: held for the next frame, then let go.
  bool cancelPending = false;
  bool cancelHeld = false;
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
  vorn["screen"] = function() {
    return {
      "width" : _vorn_web_frame_stat(4),
      "height" : _vorn_web_frame_stat(5),
      "bufferWidth" : _vorn_web_frame_stat(6),
      "bufferHeight" : _vorn_web_frame_stat(7),
      "density" : _vorn_web_frame_stat(8),
      "fpsShown" : _vorn_web_frame_stat(9) > 0
    };
  };
  vorn["pause"] = function() { return _vorn_web_pause() != 0; };
  vorn["back"] = function() { return _vorn_web_back() != 0; };
  vorn["flush"] = function() { _vorn_web_flush(); };
});
EM_JS(double, QueryDensity, (), { return Module["vornDensity"] || 0; });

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
    case 4:
      return page->game->window().ScreenSize().x;
    case 5:
      return page->game->window().ScreenSize().y;
    case 6:
      return page->game->window().FramebufferSize().x;
    case 7:
      return page->game->window().FramebufferSize().y;
    case 8:
      return page->game->window().density();
    case 9:
      return page->game->window().input().fpsShown() ? 1 : 0;
    default:
      return page->lastFrameCost;
  }
}

extern "C" EMSCRIPTEN_KEEPALIVE void vorn_web_reset_frame_stats() {
  if (!page) return;
  page->frames = 0;
  page->costSum = page->costMax = 0;
}

// What hiding the page does: the level pauses as its pause button pauses it (the panel is up
// when the player comes back). True when a level is paused now.
extern "C" EMSCRIPTEN_KEEPALIVE int vorn_web_pause() {
  if (!page) return 0;
  VornRunner::PauseMenu* menu = page->session->world().FindObjectOfType<VornRunner::PauseMenu>();
  if (!menu || menu->decided()) return 0;
  if (!menu->paused()) {
    UIButton* button = menu->pauseButton.Get();
    if (button && button->object().activeInHierarchy()) {
      button->Click();
    } else {
      menu->Pause();
    }
  }
  return menu->paused() ? 1 : 0;
}

// The back key: the "Cancel" button for one frame, as Escape; false on the title, which has
// nothing to go back to (the app closes then).
extern "C" EMSCRIPTEN_KEEPALIVE int vorn_web_back() {
  if (!page || page->session->world().FindObjectOfType<VornRunner::TitleScreen>()) return 0;
  page->cancelPending = true;
  return 1;
}

extern "C" EMSCRIPTEN_KEEPALIVE void vorn_web_flush() {
  if (page) SyncPersistentDirectory();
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
  // The player's settings: sound on or off from the title on (each level applies them again),
  // and a drawing density of their own, unless the page's query names one.
  const VornRunner::GameSettings settings = VornRunner::GameSettings::Load();
  if (!pageOptions.mute) world.SetAudio(MakeWebAudio());
  world.audio().SetMuted(!settings.sound);

  WindowRunOptions run;
  run.showFps = pageOptions.showFps;
  PageGame* s = state.get();
  run.feedInput = [s](InputState& input) {
    if (s->cancelPending || s->cancelHeld) {
      input.SetButton("Cancel", s->cancelPending);
      s->cancelHeld = s->cancelPending;
      s->cancelPending = false;
    }
    if (s->botPlaying) s->bot->Feed(s->session->world(), input);
  };
  if (pageOptions.bot) {
    state->bot = std::make_unique<Bot>(pageOptions.levels);
    state->botPlaying = true;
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
  RenderScale::Options scale;
  const double asked = QueryDensity();
  scale.fixedDensity = asked > 0 ? std::clamp(asked, 0.25, 4.0) : settings.density;
  state->game->window().SetRenderScale(scale);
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
  // file there. Two tabs playing at once would each write back their own copy of the save over
  // the other's, so a second tab waits until the first has closed.
  vorn::WaitForTheOnlyTab([] { vorn::MountPersistentDirectory(vorn::kStorageDir, vorn::StartGame); });
  return 0;
}

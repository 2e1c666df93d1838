#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/ScreenSize.h"
#include "engine/draw/DrawList.h"
#include "engine/draw/FontAtlas.h"
#include "engine/draw/FpsCounter.h"
#include "engine/draw/GlRenderer.h"
#include "session/Session.h"
#include "session/WindowRunOptions.h"

namespace vorn {

/// The windowed game: each call of Frame polls the window, runs one game frame, draws it and
/// returns at once, so a desktop loop and a browser's animation callback drive the same code.
/// `Window` is the desktop window, the browser's canvas or the phone's EGL window: Open,
/// PollEvents, ShouldClose,
/// SwapBuffers, FramebufferSize, input() and a static Now().
template <class Window>
class WindowedGame {
 public:
  WindowedGame(Session& session, const WindowRunOptions& options) : session_(session), options_(options) {}

  bool Open(std::string& error) {
    typename Window::Options w;
    w.width = static_cast<int>(session_.world().project().screenSize.x);
    w.height = static_cast<int>(session_.world().project().screenSize.y);
    if (w.width <= 0 || w.height <= 0) {
      w.width = static_cast<int>(kDefaultScreenSize.x);
      w.height = static_cast<int>(kDefaultScreenSize.y);
    }
    w.vsync = options_.fixedDt <= 0;
    if (!window_.Open(w, error)) return false;
    window_.input().SetFpsShown(options_.showFps);
    if (!window_.input().SetKeyButtons(session_.world().project().keyButtons) ||
        !window_.input().SetKeyAxes(session_.world().project().keyAxes))
      std::fprintf(stderr, "vorn-runner: the project's key map names a key the window does not know\n");
    std::string fontError;
    if (!font_.Load(options_.fontPath.empty() ? FontAtlas::DefaultFontPath() : options_.fontPath, fontError))
      std::fprintf(stderr, "vorn-runner: %s\n", fontError.c_str());
    list_.SetFont(&font_);
    std::string content = session_.world().project().contentDir;
    if (content.empty()) content = VORN_CONTENT_DIR;
    if (!renderer_.Init(content + "/shaders", font_, error)) return false;
    last_ = Window::Now();
    return true;
  }

  /// One frame; false when the run is over.
  bool Frame() {
    window_.PollEvents();
    if (window_.ShouldClose() || session_.world().input().quitRequested()) return false;
    double dt = options_.fixedDt;
    if (dt <= 0) {
      const double now = Window::Now();
      dt = std::clamp(now - last_, 0.0, 0.1);  // a stall does not fast-forward the game
      if (dt <= 0) dt = 1.0 / 60;
      last_ = now;
    }
    World& world = session_.world();
    session_.Frame(static_cast<float>(dt), [&](InputState& input) {
      window_.input().Apply(input);
      if (options_.feedInput) options_.feedInput(input);
    });
    const Vec2 fb = window_.FramebufferSize();
    const int w = static_cast<int>(fb.x), h = static_cast<int>(fb.y);
    // A window may draw into a smaller buffer than the screen it lays out (the browser's render
    // scale); the desktop window's screen is its framebuffer.
    Vec2 screen = fb;
    if constexpr (requires { window_.ScreenSize(); }) screen = window_.ScreenSize();
    if (w > 0 && h > 0 && screen.x > 0 && screen.y > 0) {
      list_.Build(world, screen);
      fps_.Frame(Window::Now());
      if (window_.input().fpsShown()) {
        // Big enough to read on a phone's dense screen too, inside its safe area.
        const float size = std::max(22.0f, screen.y / 48);
        const SafeInsets inset = world.input().safeInsets();
        list_.AddScreenText(fps_.text(), {inset.left + size * 12 / 22, inset.bottom + size * 24 / 22}, size,
                            {1, 1, 0.6f, 1});
      }
      renderer_.Draw(list_, w, h);
    }
    ++frames_;
    const bool last = options_.frames > 0 && frames_ >= options_.frames;
    if (last && !options_.screenshot.empty()) {
      renderer_.ReadPixels(w, h, pixels_);
      if (!GlRenderer::WritePng(options_.screenshot, w, h, pixels_)) {
        std::fprintf(stderr, "%s: cannot write the screenshot\n", options_.screenshot.c_str());
        status_ = 2;
      }
    }
    window_.SwapBuffers();
    if (options_.afterFrame && !options_.afterFrame()) return false;
    return !last;
  }

  /// The next frame's time starts now: after a pause the game does not catch up.
  void RestartClock() { last_ = Window::Now(); }

  int status() const { return status_; }
  Window& window() { return window_; }

 private:
  Session& session_;
  WindowRunOptions options_;
  Window window_;
  FontAtlas font_;
  DrawList list_;
  GlRenderer renderer_;
  FpsCounter fps_;
  std::vector<uint8_t> pixels_;
  double last_ = 0;
  int64_t frames_ = 0;
  int status_ = 0;
};

}  // namespace vorn

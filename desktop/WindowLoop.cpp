/*
 * Drives a session in a window by calling Frame until it returns false, or, when built without
 * VORN_HAS_WINDOW, reports that no window exists.
 */
#include "desktop/WindowLoop.h"

#include <cstdio>

#ifdef VORN_HAS_WINDOW

#include <memory>

#include "desktop/DesktopWindow.h"
#include "session/WindowedGame.h"

namespace vorn {

bool WindowAvailable() { return DesktopWindow::DisplayAvailable(); }

int RunWindowed(Session& session, const WindowRunOptions& options) {
  auto game = std::make_unique<WindowedGame<DesktopWindow>>(session, options);
  std::string error;
  // A failed open ends the run with status 2 before any frame is played.
  if (!game->Open(error)) {
    std::fprintf(stderr, "vorn-runner: %s\n", error.c_str());
    return 2;
  }
  while (game->Frame()) {
  }
  return game->status();
}

}  // namespace vorn

#else

namespace vorn {

bool WindowAvailable() { return false; }

int RunWindowed(Session&, const WindowRunOptions&) {
  std::fprintf(stderr, "vorn-runner: this build has no window\n");
  return 2;
}

}  // namespace vorn

#endif

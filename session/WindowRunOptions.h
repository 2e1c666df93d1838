#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Input.h"

namespace vorn {

/// How a windowed game runs, whichever window it has (desktop, page canvas or phone).
struct WindowRunOptions {
  /// Frames to run (0: until the window closes).
  int64_t frames = 0;
  /// Fixed frame time for deterministic runs (screenshots); 0 plays in real time.
  double fixedDt = 0;
  /// Render the last frame into this PNG and exit.
  std::string screenshot;
  /// Show the frame rate from the start (F switches it).
  bool showFps = false;
  /// The font of on-screen text; empty: FontAtlas::DefaultFontPath().
  std::string fontPath;
  /// Extra input after the window's (a bot), or empty.
  std::function<void(InputState&)> feedInput;
  /// Called after each frame; returning false ends the run.
  std::function<bool()> afterFrame;
};

}  // namespace vorn

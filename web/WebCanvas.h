#pragma once
#include <string>

#include "engine/math/Vec2.h"
#include "web/TouchInput.h"

namespace vorn {

/// The page's canvas as the game's window: a WebGL2 context, a framebuffer that follows the
/// canvas's size on the page times the device-pixel ratio (resizes, rotations), and touch,
/// mouse and key events from the browser. The browser presents each frame itself.
class WebCanvas {
 public:
  struct Options {
    int width = 540;  ///< unused: the page lays the canvas out
    int height = 960;
    bool vsync = true;  ///< always: the browser's animation frames pace the game
  };

  WebCanvas() = default;
  ~WebCanvas();
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  /// Creates the WebGL2 context on the page's #canvas; false with `error` set where the
  /// browser has no WebGL2.
  bool Open(const Options& options, std::string& error);
  /// Takes up a new canvas size or pixel ratio. Events themselves arrive between frames.
  void PollEvents();
  bool ShouldClose() const { return false; }
  void SwapBuffers() {}
  Vec2 FramebufferSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  /// Seconds since the page started (a monotonic clock).
  static double Now();
  TouchInput& input() { return input_; }

 private:
  TouchInput input_;
  int width_ = 0;
  int height_ = 0;
  int context_ = 0;
};

}  // namespace vorn

#pragma once
#include <string>

#include "engine/math/Vec2.h"
#include "web/RenderScale.h"
#include "web/TouchInput.h"

namespace vorn {

/// The page's canvas as the game's window: a WebGL2 context, touch, mouse and key events from
/// the browser, and two sizes. The screen the game lays out its UI and reads touches in is the
/// canvas's size on the page in device pixels; the drawing buffer behind it follows the render
/// scale (RenderScale), which the browser stretches over the canvas. The browser presents each
/// frame itself.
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

  /// The render scale's limits; before Open.
  void SetRenderScale(const RenderScale::Options& options) { scale_ = RenderScale(options); }
  /// Creates the WebGL2 context on the page's #canvas; false with `error` set where the
  /// browser has no WebGL2.
  bool Open(const Options& options, std::string& error);
  /// Takes up a new canvas size, pixel ratio, safe area or render scale. Events themselves
  /// arrive between frames.
  void PollEvents();
  bool ShouldClose() const { return false; }
  void SwapBuffers() {}
  /// The drawing buffer, pixels.
  Vec2 FramebufferSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  /// The screen the game sees, device pixels.
  Vec2 ScreenSize() const { return screen_; }
  /// Buffer pixels per CSS pixel now.
  double density() const { return scale_.density(); }
  /// Seconds since the page started (a monotonic clock).
  static double Now();
  TouchInput& input() { return input_; }

 private:
  TouchInput input_;
  RenderScale scale_{RenderScale::Options{}};
  double cssWidth_ = 0;
  double cssHeight_ = 0;
  double ratio_ = 0;
  double lastFrame_ = 0;
  int framesToInsets_ = 0;
  Vec2 screen_;
  int width_ = 0;
  int height_ = 0;
  int context_ = 0;
};

}  // namespace vorn

#pragma once
#include <string>

#include "engine/core/ScreenSize.h"
#include "engine/core/WindowInput.h"
#include "engine/math/Vec2.h"

namespace vorn {

/// A desktop window with an OpenGL context (3.3 core, else OpenGL ES 3 through EGL, else any
/// compatibility context), feeding a WindowInput. Sizes and positions are framebuffer pixels
/// (high-DPI aware) with y up.
class DesktopWindow {
 public:
  struct Options {
    int width = static_cast<int>(kDefaultScreenSize.x);
    int height = static_cast<int>(kDefaultScreenSize.y);
    std::string title = "Vorn Runner";
    bool visible = true;
    bool vsync = true;
  };

  DesktopWindow();
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  /// Whether a window can be opened here (the window library finds a display).
  static bool DisplayAvailable();

  bool Open(const Options& options, std::string& error);
  /// Handles pending events without waiting.
  void PollEvents();
  bool ShouldClose() const;
  void SwapBuffers();
  Vec2 FramebufferSize() const;
  /// Seconds since the window library started (a monotonic clock).
  static double Now();
  WindowInput& input() { return input_; }

  // Event entry points (called from the window library's callbacks).
  void HandleCursor(double x, double y);
  void HandleMouseButton(int button, bool down);
  void HandleKey(int key, bool down);

 private:
  Vec2 ToPixels(double x, double y) const;
  void* window_ = nullptr;
  WindowInput input_;
};

}  // namespace vorn

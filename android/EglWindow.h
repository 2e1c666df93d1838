#pragma once
#include <EGL/egl.h>

#include <span>
#include <string>

#include "engine/core/ScreenSize.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Project.h"

struct ANativeWindow;

namespace vorn {

class InputState;
class AndroidTouchInput;

/// The phone's window as the windowed game's window: an EGL surface with a GL ES 3 context on
/// the ANativeWindow the system hands over, fed by the activity's touch tracker. The system
/// takes the window away again (a pause, a rotation): the activity then drops the game's window
/// and makes a new one on the next window it gets.
class EglWindow {
 public:
  struct Options {
    int width = static_cast<int>(kDefaultScreenSize.x);  ///< unused: the phone sizes the window
    int height = static_cast<int>(kDefaultScreenSize.y);
    bool vsync = true;  ///< always: eglSwapBuffers waits for the display
  };

  /// The touches as the windowed game reads a window's input.
  class Input {
   public:
    void Track(AndroidTouchInput* touches) { touches_ = touches; }
    void Apply(InputState& input);
    bool SetKeyButtons(std::span<const ProjectSettings::KeyButton>) { return true; }  // no keyboard
    bool SetKeyAxes(std::span<const ProjectSettings::KeyAxis>) { return true; }
    bool fpsShown() const { return fpsShown_; }
    void SetFpsShown(bool shown) { fpsShown_ = shown; }

   private:
    AndroidTouchInput* touches_ = nullptr;
    bool fpsShown_ = false;
  };

  EglWindow() = default;
  ~EglWindow() { Close(); }
  EglWindow(const EglWindow&) = delete;
  EglWindow& operator=(const EglWindow&) = delete;

  /// The system's window to open on and the tracker its touches go to; before Open.
  void Attach(ANativeWindow* window, AndroidTouchInput* touches) {
    window_ = window;
    input_.Track(touches);
  }
  /// Makes the surface and the context and makes them current; false with `error` set.
  bool Open(const Options& options, std::string& error);
  void PollEvents() {}  // the activity's looper delivers the events between frames
  bool ShouldClose() const { return false; }
  void SwapBuffers();
  /// The surface's size in pixels.
  Vec2 FramebufferSize() const;
  /// Seconds of a monotonic clock.
  static double Now();
  Input& input() { return input_; }
  /// Whether the last swap found the context lost (the phone slept): the window must be made anew.
  bool contextLost() const { return contextLost_; }

 private:
  bool Fail(const char* what, std::string& error);
  void Close();

  ANativeWindow* window_ = nullptr;
  Input input_;
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLSurface surface_ = EGL_NO_SURFACE;
  EGLContext context_ = EGL_NO_CONTEXT;
  bool contextLost_ = false;
};

}  // namespace vorn

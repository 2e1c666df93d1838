/*
 * Brings up EGL on the attached native window and presents frames to it. Open goes from display to
 * config, surface and context, since each step needs the ones before, and ends by making the
 * context current on the calling thread, where the drawing and swaps must then happen. A step that
 * fails goes through Fail, which undoes the earlier ones with Close.
 */
#include "android/EglWindow.h"

#include <android/native_window.h>

#include <chrono>
#include <cstdio>

#include "android/AndroidTouchInput.h"

namespace vorn {

void EglWindow::Input::Apply(InputState& input) {
  if (touches_) touches_->Apply(input);
}

bool EglWindow::Open(const Options&, std::string& error) {
  if (!window_) {
    error = "no window to draw on";
    return false;
  }
  display_ = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) return Fail("eglInitialize", error);
  const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE,
                                  EGL_OPENGL_ES3_BIT,
                                  EGL_SURFACE_TYPE,
                                  EGL_WINDOW_BIT,
                                  EGL_RED_SIZE,
                                  8,
                                  EGL_GREEN_SIZE,
                                  8,
                                  EGL_BLUE_SIZE,
                                  8,
                                  EGL_DEPTH_SIZE,
                                  24,
                                  EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // Finding no match is not an EGL error: the call succeeds with count 0, and the message then
  // ends in 0x3000, EGL's code for success.
  if (!eglChooseConfig(display_, configAttribs, &config, 1, &count) || count < 1) return Fail("eglChooseConfig", error);
  EGLint format = 0;
  eglGetConfigAttrib(display_, config, EGL_NATIVE_VISUAL_ID, &format);
  // Zero width and height keep the window's own size; only the pixel format is set, to the one the
  // chosen config draws in.
  ANativeWindow_setBuffersGeometry(window_, 0, 0, format);
  // A pointer on the phone; an integer in the headers of a build without the NDK.
  surface_ = eglCreateWindowSurface(display_, config, reinterpret_cast<EGLNativeWindowType>(window_), nullptr);
  if (surface_ == EGL_NO_SURFACE) return Fail("eglCreateWindowSurface", error);
  const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 3, EGL_NONE};
  context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttribs);
  if (context_ == EGL_NO_CONTEXT) return Fail("eglCreateContext (GL ES 3)", error);
  if (!eglMakeCurrent(display_, surface_, surface_, context_)) return Fail("eglMakeCurrent", error);
  return true;
}

void EglWindow::Close() {
  if (display_ == EGL_NO_DISPLAY) return;
  // EGL puts off destroying a context that is still current, so it is released first.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
  if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
  eglTerminate(display_);
  // With the handles reset, a second Close, such as the destructor's after a failed Open, returns
  // at once.
  display_ = EGL_NO_DISPLAY;
  surface_ = EGL_NO_SURFACE;
  context_ = EGL_NO_CONTEXT;
}

bool EglWindow::Fail(const char* what, std::string& error) {
  char code[16];
  // The code is read before Close, whose own EGL calls would overwrite it.
  std::snprintf(code, sizeof code, "0x%x", static_cast<unsigned>(eglGetError()));
  error = std::string(what) + " failed: EGL error " + code;
  Close();
  return false;
}

void EglWindow::SwapBuffers() {
  // Nothing here clears the flag again: a lost context calls for a new EglWindow.
  if (!eglSwapBuffers(display_, surface_) && eglGetError() == EGL_CONTEXT_LOST) contextLost_ = true;
}

Vec2 EglWindow::FramebufferSize() const {
  EGLint w = 0, h = 0;
  eglQuerySurface(display_, surface_, EGL_WIDTH, &w);
  eglQuerySurface(display_, surface_, EGL_HEIGHT, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

double EglWindow::Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace vorn

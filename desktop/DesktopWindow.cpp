/*
 * Opens a GLFW window with a current OpenGL or OpenGL ES context and turns its cursor, button, key
 * and focus events into calls on a WindowInput. Open has to succeed first; PollEvents then runs
 * the callbacks, which find their DesktopWindow through the window's user pointer. The window
 * handle is null until then, and closing, swapping and size queries accept that state. Library
 * start-up is shared by all windows.
 */
#include "desktop/DesktopWindow.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>

namespace vorn {

namespace {

GLFWwindow* Handle(void* w) { return static_cast<GLFWwindow*>(w); }
DesktopWindow* Owner(GLFWwindow* w) { return static_cast<DesktopWindow*>(glfwGetWindowUserPointer(w)); }

// The result of the first attempt is kept in statics, so a failed start is not retried. The error
// callback goes in before glfwInit, so a start-up failure is already swallowed and reaches callers
// only as false.
bool Initialise() {
  static bool tried = false, ok = false;
  if (!tried) {
    tried = true;
    glfwSetErrorCallback([](int, const char*) {});
    ok = glfwInit() == GLFW_TRUE;
  }
  return ok;
}

}  // namespace

DesktopWindow::DesktopWindow() = default;

DesktopWindow::~DesktopWindow() {
  if (window_) glfwDestroyWindow(Handle(window_));
}

bool DesktopWindow::DisplayAvailable() { return Initialise(); }

double DesktopWindow::Now() { return glfwGetTime(); }

bool DesktopWindow::Open(const Options& options, std::string& error) {
  if (!Initialise()) {
    error = "no display to open a window on";
    return false;
  }
  struct Attempt {
    int api, major, minor, profile, creation;
    const char* label;
  };
  // Tried in order until one yields a window; when a context is refused, glfwCreateWindow returns
  // null and the loop moves on.
  const Attempt attempts[] = {
      {GLFW_OPENGL_API, 3, 3, GLFW_OPENGL_CORE_PROFILE, GLFW_NATIVE_CONTEXT_API, "OpenGL 3.3 core"},
      {GLFW_OPENGL_ES_API, 3, 0, GLFW_OPENGL_ANY_PROFILE, GLFW_EGL_CONTEXT_API, "OpenGL ES 3 (EGL)"},
      {GLFW_OPENGL_API, 3, 3, GLFW_OPENGL_COMPAT_PROFILE, GLFW_NATIVE_CONTEXT_API, "OpenGL 3.3 compatibility"},
  };
  for (const Attempt& a : attempts) {
    // Hints persist between glfwCreateWindow calls, so without this reset the core profile and
    // forward-compatible hints would carry over into the OpenGL ES attempt.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, a.api);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, a.creation);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, a.major);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, a.minor);
    if (a.api == GLFW_OPENGL_API) {
      glfwWindowHint(GLFW_OPENGL_PROFILE, a.profile);
      if (a.profile == GLFW_OPENGL_CORE_PROFILE) glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    }
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    window_ = glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
    if (window_) break;
  }
  if (!window_) {
    error = "cannot create an OpenGL 3.3 or OpenGL ES 3 context";
    return false;
  }
  GLFWwindow* w = Handle(window_);
  glfwMakeContextCurrent(w);
  glfwSwapInterval(options.vsync ? 1 : 0);
  // Set before the callbacks are installed, because they dereference it without a check.
  glfwSetWindowUserPointer(w, this);
  glfwSetCursorPosCallback(w, [](GLFWwindow* win, double x, double y) { Owner(win)->HandleCursor(x, y); });
  glfwSetMouseButtonCallback(w, [](GLFWwindow* win, int button, int action, int) {
    if (action != GLFW_REPEAT) Owner(win)->HandleMouseButton(button, action == GLFW_PRESS);
  });
  glfwSetKeyCallback(w, [](GLFWwindow* win, int key, int, int action, int) {
    if (action != GLFW_REPEAT) Owner(win)->HandleKey(key, action == GLFW_PRESS);
  });
  glfwSetWindowFocusCallback(w, [](GLFWwindow* win, int focused) {
    if (!focused) Owner(win)->input_.OnFocusLost();
  });
  input_.OnScreenSize(FramebufferSize());
  return true;
}

void DesktopWindow::PollEvents() {
  glfwPollEvents();
  input_.OnScreenSize(FramebufferSize());
}

bool DesktopWindow::ShouldClose() const { return !window_ || glfwWindowShouldClose(Handle(window_)); }

void DesktopWindow::SwapBuffers() {
  if (window_) glfwSwapBuffers(Handle(window_));
}

Vec2 DesktopWindow::FramebufferSize() const {
  int w = 0, h = 0;
  if (window_) glfwGetFramebufferSize(Handle(window_), &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// Scales window coordinates to framebuffer pixels and flips y, since GLFW counts down from the
// top. With a 400x800 window on an 800x1600 framebuffer, (100, 200) becomes (200, 1600 - 400) =
// (200, 1200). The lower bound of 1 avoids dividing by a zero window size.
Vec2 DesktopWindow::ToPixels(double x, double y) const {
  int ww = 1, wh = 1;
  glfwGetWindowSize(Handle(window_), &ww, &wh);
  const Vec2 fb = FramebufferSize();
  const double sx = fb.x / std::max(1, ww), sy = fb.y / std::max(1, wh);
  return {static_cast<float>(x * sx), static_cast<float>(fb.y - y * sy)};
}

void DesktopWindow::HandleCursor(double x, double y) { input_.OnCursor(ToPixels(x, y)); }

void DesktopWindow::HandleMouseButton(int button, bool down) {
  if (button != GLFW_MOUSE_BUTTON_LEFT) return;
  double x = 0, y = 0;
  // The button callback carries no position, so the cursor is queried here.
  glfwGetCursorPos(Handle(window_), &x, &y);
  input_.OnMouseButton(down, ToPixels(x, y));
}

void DesktopWindow::HandleKey(int key, bool down) { input_.OnKey(key, down); }

}  // namespace vorn

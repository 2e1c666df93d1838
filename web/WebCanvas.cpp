/*
 * Runs the game on the page's canvas. Open creates the WebGL2 context and registers the browser's
 * event callbacks, which pass touches, mouse and keys straight to input_. PollEvents, meant to run
 * once per frame, times the frame for the render scale, follows changes of the canvas size and
 * hands input_ the screen size and safe area. Touches are measured in device pixels while the
 * drawing buffer has its own size, so a change of render scale leaves input positions alone.
 */
#include "web/WebCanvas.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/WindowInput.h"

namespace vorn {

namespace {

constexpr const char* kCanvas = "#canvas";

// The page's safe area (env(safe-area-inset-*) on a probe element of the page), CSS pixels.
EM_JS(void, ReadSafeInsets, (double* out), {
  var probe = document.getElementById("safe-area");
  var values = [ 0, 0, 0, 0 ];
  if (probe) {
    var style = getComputedStyle(probe);
    // parseFloat drops the "px" unit. The order left, right, top, bottom is the one PollEvents
    // relies on.
    values = [ style.paddingLeft, style.paddingRight, style.paddingTop, style.paddingBottom ].map(parseFloat);
  }
  for (var i = 0; i < 4; i++) HEAPF64[(out >> 3) + i] = values[i] || 0;
});

TouchInput& Owner(void* user) { return *static_cast<TouchInput*>(user); }

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  TouchInput& input = Owner(user);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list also holds fingers that did not change. Without this check, lifting one finger
    // would end the others too.
    if (!t.isChanged) continue;
    const auto x = static_cast<float>(t.targetX), y = static_cast<float>(t.targetY);
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        input.OnTouchStart(t.identifier, x, y);
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        input.OnTouchMove(t.identifier, x, y);
        break;
      case EMSCRIPTEN_EVENT_TOUCHEND:
        input.OnTouchEnd(t.identifier, x, y, false);
        break;
      // Touchcancel is the remaining type registered with this handler.
      default:
        input.OnTouchEnd(t.identifier, x, y, true);
        break;
    }
  }
  // Taken: the browser neither scrolls nor zooms, nor sends the same tap again as a mouse click.
  return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  TouchInput& input = Owner(user);
  const auto x = static_cast<float>(e->targetX), y = static_cast<float>(e->targetY);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    input.OnMouseMove(x, y);
  } else if (e->button == 0) {
    input.OnMouseButton(type == EMSCRIPTEN_EVENT_MOUSEDOWN, x, y);
  }
  return EM_TRUE;
}

// The keys the desktop window knows, by the browser's key code (letters and space match).
int DesktopKey(const EmscriptenKeyboardEvent& e) {
  const unsigned long code = e.keyCode;
  if ((code >= 'A' && code <= 'Z') || code == ' ') return static_cast<int>(code);
  switch (code) {
    case 13:
      return static_cast<int>(Key::Enter);
    case 27:
      return static_cast<int>(Key::Escape);
    case 9:
      return static_cast<int>(Key::Tab);
    case 16:
      return static_cast<int>(Key::LeftShift);
    case 17:
      return static_cast<int>(Key::LeftControl);
    case 37:
      return static_cast<int>(Key::Left);
    case 38:
      return static_cast<int>(Key::Up);
    case 39:
      return static_cast<int>(Key::Right);
    case 40:
      return static_cast<int>(Key::Down);
    default:
      return -1;
  }
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
  const int key = DesktopKey(*e);
  // Returning false leaves the browser its own action for keys the game does not know, such as F5
  // to reload.
  if (key < 0) return EM_FALSE;
  Owner(user).OnKey(key, type == EMSCRIPTEN_EVENT_KEYDOWN);
  return EM_TRUE;
}

}  // namespace

WebCanvas::~WebCanvas() {
  // context_ stays 0 until Open succeeds, so a canvas that never opened has nothing to destroy.
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

double WebCanvas::Now() { return emscripten_get_now() / 1000.0; }

bool WebCanvas::Open(const Options&, std::string& error) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  // An opaque canvas: alpha values the game writes do not let the page show through.
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  // A phone's pixels are small enough without multisampling, which costs fill rate.
  attributes.antialias = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (context <= 0) {
    error = "this browser has no WebGL2";
    return false;
  }
  context_ = static_cast<int>(context);
  emscripten_webgl_make_context_current(context);

  // The callbacks keep this raw pointer, so the WebCanvas must stay at its address while events
  // can arrive.
  void* user = &input_;
  emscripten_set_touchstart_callback(kCanvas, user, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, user, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, user, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, user, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, user, EM_TRUE, OnMouse);
  // Release is heard on the whole document, so a press that began on the canvas still ends when
  // the button comes up outside it.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, user, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(kCanvas, user, EM_TRUE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, user, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, user, EM_TRUE, OnKey);
  // Sets the sizes before the first frame is drawn.
  PollEvents();
  return true;
}

void WebCanvas::PollEvents() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  const double now = Now();
  // The first call has no earlier frame to measure from, so it only records the time.
  bool resize = lastFrame_ > 0 && scale_.OnFrame(now - lastFrame_);
  lastFrame_ = now;
  // A canvas without a layout size yet is passed over, which keeps the last usable size.
  if (cssWidth > 0 && cssHeight > 0 && (cssWidth != cssWidth_ || cssHeight != cssHeight_ || ratio != ratio_)) {
    cssWidth_ = cssWidth;
    cssHeight_ = cssHeight;
    ratio_ = ratio;
    scale_.SetScreen(cssWidth, cssHeight, ratio);
    // For example, 400 by 800 CSS pixels at ratio 3 give a screen of 1200 by 2400. With the
    // default options the density is 2, so the buffer below is 800 by 1600, or 680 by 1360 one
    // step down.
    screen_ = {static_cast<float>(std::lround(cssWidth * ratio)), static_cast<float>(std::lround(cssHeight * ratio))};
    // Makes the countdown below run out in this same call, so the insets are read again with the
    // new ratio.
    framesToInsets_ = 0;
    resize = true;
  }
  if (resize && cssWidth_ > 0) {
    const double density = scale_.density();
    width_ = std::max(1, static_cast<int>(std::lround(cssWidth_ * density)));
    height_ = std::max(1, static_cast<int>(std::lround(cssHeight_ * density)));
    emscripten_set_canvas_element_size(kCanvas, width_, height_);
  }
  // The safe area changes with the orientation and the browser's bars, without a resize of its own.
  if (--framesToInsets_ <= 0) {
    // Reading computed style can force a page layout, so it happens on every 30th call and not on
    // each one.
    framesToInsets_ = 30;
    double css[4] = {};
    ReadSafeInsets(css);
    // Scaled by the device ratio and not the density, because insets belong to the screen the game
    // lays out in.
    const auto px = [&](double v) { return static_cast<float>(v * ratio_); };
    input_.SetSafeInsets({px(css[0]), px(css[1]), px(css[2]), px(css[3])});
  }
  // The height is needed to flip y, as the browser counts it downward from the top.
  input_.SetScale(screen_.y, static_cast<float>(ratio_));
  input_.OnScreenSize(screen_);
}

}  // namespace vorn

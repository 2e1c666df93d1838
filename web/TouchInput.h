#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Input.h"
#include "engine/math/Vec2.h"
#include "engine/window/WindowInput.h"

namespace vorn {

class World;

/// The browser's touches and mouse as the game's input. The first finger down plays the part
/// of the desktop's primary button (touch 0, the pointer, on-screen buttons), so a phone and
/// a desktop browser behave alike; every further finger is a touch of its own with ids from 1.
/// Positions arrive in CSS pixels from the canvas's top left and are kept in framebuffer pixels,
/// y up.
class TouchInput {
 public:
  static constexpr int kMaxFingers = 10;

  /// The canvas's framebuffer height (pixels) and device-pixel ratio, for the conversion.
  void SetScale(float framebufferHeight, float pixelRatio) {
    height_ = framebufferHeight;
    ratio_ = pixelRatio;
  }
  void OnScreenSize(Vec2 pixels) { mouse_.OnScreenSize(pixels); }
  /// The page's safe area, pixels; written with each frame's input.
  void SetSafeInsets(SafeInsets insets) { insets_ = insets; }

  void OnTouchStart(int64_t identifier, float cssX, float cssY);
  void OnTouchMove(int64_t identifier, float cssX, float cssY);
  void OnTouchEnd(int64_t identifier, float cssX, float cssY, bool canceled);

  // A desktop browser's mouse and keys, as the desktop window feeds them.
  void OnMouseMove(float cssX, float cssY) { mouse_.OnCursor(ToPixels(cssX, cssY)); }
  void OnMouseButton(bool down, float cssX, float cssY) { mouse_.OnMouseButton(down, ToPixels(cssX, cssY)); }
  void OnKey(int key, bool down) { mouse_.OnKey(key, down); }

  /// Writes this frame's touches, pointer, keys and screen size; clicks on-screen buttons.
  void Apply(InputState& input, World* world);
  /// The frame-rate readout (F switches it on a keyboard).
  bool fpsShown() const { return mouse_.fpsShown(); }
  void SetFpsShown(bool shown) { mouse_.SetFpsShown(shown); }
  bool SetKeyButtons(std::span<const ProjectSettings::KeyButton> bindings) { return mouse_.SetKeyButtons(bindings); }

 private:
  struct Finger {
    bool used = false;
    int64_t identifier = 0;
    int fingerId = 0;
    Vec2 position;
    Vec2 reported;       // where the last frame saw it
    bool begun = false;  // its Began has been written
    bool ended = false;
    bool canceled = false;
  };
  Vec2 ToPixels(float cssX, float cssY) const { return {cssX * ratio_, height_ - cssY * ratio_}; }
  Finger* Find(int64_t identifier);

  WindowInput mouse_;
  bool primaryDown_ = false;
  int64_t primary_ = 0;
  std::array<Finger, kMaxFingers> fingers_{};
  float height_ = 960;
  float ratio_ = 1;
  SafeInsets insets_;
};

}  // namespace vorn

#pragma once
#include <cstdint>
#include <span>

#include "engine/core/Input.h"
#include "engine/core/WindowInput.h"
#include "engine/math/Vec2.h"

namespace vorn {

/// The browser's touches, mouse and keys as the game's input. Every finger is a finger of the
/// one touch tracker, beside the mouse's primary button (so a phone and a desktop browser
/// behave alike, and alike to the desktop and the phone app); keys go to the desktop's key map.
/// Positions arrive in CSS pixels from the canvas's top left and become framebuffer pixels,
/// y up; that conversion is all this class adds.
class TouchInput {
 public:
  /// The canvas's framebuffer height (pixels) and device-pixel ratio, for the conversion.
  void SetScale(float framebufferHeight, float pixelRatio) {
    height_ = framebufferHeight;
    ratio_ = pixelRatio;
  }
  void OnScreenSize(Vec2 pixels) { window_.OnScreenSize(pixels); }
  /// The page's safe area, pixels; written with each frame's input.
  void SetSafeInsets(SafeInsets insets) { insets_ = insets; }

  /// A touch's `identifier` as the browser numbers it (0 or more).
  void OnTouchStart(int64_t identifier, float cssX, float cssY);
  void OnTouchMove(int64_t identifier, float cssX, float cssY);
  void OnTouchEnd(int64_t identifier, float cssX, float cssY, bool canceled);

  // A desktop browser's mouse and keys, as the desktop window feeds them.
  void OnMouseMove(float cssX, float cssY) { window_.OnCursor(ToPixels(cssX, cssY)); }
  void OnMouseButton(bool down, float cssX, float cssY) { window_.OnMouseButton(down, ToPixels(cssX, cssY)); }
  void OnKey(int key, bool down) { window_.OnKey(key, down); }

  /// Writes this frame's touches, pointer, keys and screen size.
  void Apply(InputState& input) {
    input.SetSafeInsets(insets_);
    window_.Apply(input);
  }
  /// The frame-rate readout (F switches it on a keyboard).
  bool fpsShown() const { return window_.fpsShown(); }
  void SetFpsShown(bool shown) { window_.SetFpsShown(shown); }
  bool SetKeyButtons(std::span<const ProjectSettings::KeyButton> bindings) { return window_.SetKeyButtons(bindings); }
  bool SetKeyAxes(std::span<const ProjectSettings::KeyAxis> bindings) { return window_.SetKeyAxes(bindings); }

 private:
  Vec2 ToPixels(float cssX, float cssY) const { return {cssX * ratio_, height_ - cssY * ratio_}; }

  WindowInput window_;
  float height_ = 960;
  float ratio_ = 1;
  SafeInsets insets_;
};

}  // namespace vorn

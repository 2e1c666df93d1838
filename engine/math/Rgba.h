#pragma once

#include <algorithm>

namespace vorn {

/// Linear RGBA colour, each channel nominally 0..1 (values above 1 are allowed for HDR tints).
struct Rgba {
  float r = 1;
  float g = 1;
  float b = 1;
  /// Opacity: 0 = fully transparent, 1 = opaque.
  float a = 1;

  static constexpr Rgba White() { return {1, 1, 1, 1}; }
  static constexpr Rgba Black() { return {0, 0, 0, 1}; }
  static constexpr Rgba Red() { return {1, 0, 0, 1}; }
  static constexpr Rgba Green() { return {0, 1, 0, 1}; }
  static constexpr Rgba Blue() { return {0, 0, 1, 1}; }
  /// Fully transparent black.
  static constexpr Rgba Clear() { return {0, 0, 0, 0}; }

  /// Per-channel blend (alpha included) with t clamped to 0..1.
  static constexpr Rgba Lerp(Rgba from, Rgba to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
  }
};

/// Exact per-channel equality.
constexpr bool operator==(Rgba x, Rgba y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
constexpr bool operator!=(Rgba x, Rgba y) { return !(x == y); }

constexpr Rgba Lerp(Rgba from, Rgba to, float t) { return Rgba::Lerp(from, to, t); }

}  // namespace vorn

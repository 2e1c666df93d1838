#pragma once
// Renders worlds through the real window back end into pixels, for the rendering tests.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "desktop/DesktopWindow.h"
#include "engine/draw/DrawList.h"
#include "engine/draw/FontAtlas.h"
#include "engine/draw/GlRenderer.h"
#include "engine/math/Rgba.h"
#include "engine/scene/World.h"

namespace vorn::testing {

/// An RGBA picture, top row first, addressed in pixels with y up (as the game's screen is).
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  Rgba At(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const std::size_t i =
        (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, 1};
  }
  /// Fraction of the pixels in a box (centre, half size) that `pred` accepts.
  template <class Pred>
  float Fraction(Vec2 centre, Vec2 half, Pred pred) const {
    int hit = 0, all = 0;
    for (int y = static_cast<int>(centre.y - half.y); y <= static_cast<int>(centre.y + half.y); ++y)
      for (int x = static_cast<int>(centre.x - half.x); x <= static_cast<int>(centre.x + half.x); ++x) {
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        ++all;
        hit += pred(At(x, y)) ? 1 : 0;
      }
    return all ? static_cast<float>(hit) / static_cast<float>(all) : 0.0f;
  }
  /// Spread of the luminance over the whole picture (0 for a blank one).
  float LuminanceDeviation() const;
};

/// Colour distance, and distance of the chromaticities (hue and saturation, not brightness).
float Distance(Rgba a, Rgba b);
float ChromaDistance(Rgba a, Rgba b);

/// One hidden-from-nobody window and renderer shared by a test binary.
class GlSceneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  /// Draws the world's current frame at 540 x 960 and reads it back.
  Image Render(World& world);
  DrawList& list() { return list_; }

 private:
  DrawList list_;
};

}  // namespace vorn::testing

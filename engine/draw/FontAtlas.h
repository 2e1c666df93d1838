#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

/// A glyph atlas of one TrueType font (DejaVu Sans), baked once on the CPU: a one-channel
/// bitmap and the placement of each glyph of Latin-1 (32..255) and of the stars ★ and ☆
/// (U+2605, U+2606) at `kBakeSize` pixels.
class FontAtlas {
 public:
  static constexpr float kBakeSize = 64;
  static constexpr int kFirstCodepoint = 32;
  static constexpr int kCodepointCount = 224;
  /// The stars after Latin-1: ★ (a star won) and ☆ (one not won).
  static constexpr int kFirstStar = 0x2605;
  static constexpr int kStarCount = 2;

  struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< atlas texture coordinates (v down the bitmap)
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< quad from the pen position at kBakeSize, y up
    float advance = 0;
  };

  /// The system's DejaVu Sans.
  static const char* DefaultFontPath();

  /// Loads and bakes the font; on failure returns false with `error` set.
  bool Load(const std::string& ttfPath, std::string& error);
  bool loaded() const { return !bitmap_.empty(); }

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& bitmap() const { return bitmap_; }
  /// The glyph of a codepoint ('?' for ones outside the atlas).
  const Glyph& glyph(uint32_t codepoint) const;
  /// At kBakeSize: above the baseline (positive) and below it (negative), and the line gap.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineGap() const { return lineGap_; }
  /// Width in pixels of one line of UTF-8 text at `pixelSize`.
  float LineWidth(std::string_view utf8Line, float pixelSize) const;

  /// Decodes the next UTF-8 codepoint of `text` at `pos` and advances `pos` (invalid bytes give '?').
  static uint32_t NextCodepoint(std::string_view text, std::size_t& pos);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> bitmap_;
  std::array<Glyph, kCodepointCount + kStarCount> glyphs_{};
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace vorn

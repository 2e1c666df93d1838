/*
 * Bakes one font into a single-channel bitmap and answers layout questions from the result. Load
 * packs the glyphs with stb_truetype and converts each placement to texture coordinates and a y-up
 * quad. LineWidth decodes text with NextCodepoint and sums the advances of the glyphs that glyph()
 * finds, so both depend on the slot order Load fills: Latin-1 first, then the stars.
 */
#include "engine/draw/FontAtlas.h"

#include <fstream>
#include <iterator>

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

namespace vorn {

const char* FontAtlas::DefaultFontPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

bool FontAtlas::Load(const std::string& ttfPath, std::string& error) {
  std::ifstream in(ttfPath, std::ios::binary);
  // Failures up to the font check leave an earlier bake untouched; later ones clear the bitmap,
  // which makes loaded() false.
  if (!in) {
    error = ttfPath + ": cannot read the font";
    return false;
  }
  const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    error = ttfPath + ": not a TrueType font";
    return false;
  }
  width_ = 1024;
  height_ = 1024;
  bitmap_.assign(static_cast<std::size_t>(width_ * height_), 0);
  std::vector<stbtt_packedchar> packed(kCodepointCount + kStarCount);
  stbtt_pack_context pack;
  // The two pixels of padding keep linear filtering from picking up a neighbouring glyph.
  if (!stbtt_PackBegin(&pack, bitmap_.data(), width_, height_, 0, 2, nullptr)) {
    error = "font atlas: cannot start packing";
    bitmap_.clear();
    return false;
  }
  const int ok =
      stbtt_PackFontRange(&pack, ttf.data(), 0, kBakeSize, kFirstCodepoint, kCodepointCount, packed.data()) &&
      stbtt_PackFontRange(&pack, ttf.data(), 0, kBakeSize, kFirstStar, kStarCount, packed.data() + kCodepointCount);
  stbtt_PackEnd(&pack);
  if (!ok) {
    error = "font atlas: glyphs do not fit";
    bitmap_.clear();
    return false;
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
  ascent_ = static_cast<float>(ascent) * scale;
  descent_ = static_cast<float>(descent) * scale;
  lineGap_ = static_cast<float>(gap) * scale;
  const float iw = 1.0f / static_cast<float>(width_), ih = 1.0f / static_cast<float>(height_);
  for (int i = 0; i < kCodepointCount + kStarCount; ++i) {
    const stbtt_packedchar& p = packed[static_cast<std::size_t>(i)];
    Glyph& g = glyphs_[static_cast<std::size_t>(i)];
    g.u0 = p.x0 * iw;
    g.v0 = p.y0 * ih;
    g.u1 = p.x1 * iw;
    g.v1 = p.y1 * ih;
    g.x0 = p.xoff;
    g.x1 = p.xoff2;
    // stb_truetype measures y downwards from the baseline, so the signs flip and the ends swap:
    // offsets -40 and 8 become a top of 40 and a bottom of -8.
    g.y0 = -p.yoff2;  // bottom, y up
    g.y1 = -p.yoff;   // top
    g.advance = p.xadvance;
  }
  return true;
}

const FontAtlas::Glyph& FontAtlas::glyph(uint32_t codepoint) const {
  // The stars sit behind the 224 Latin-1 slots, so U+2606 reads slot 225.
  if (codepoint >= kFirstStar && codepoint < kFirstStar + kStarCount)
    return glyphs_[static_cast<std::size_t>(kCodepointCount) + (codepoint - kFirstStar)];
  if (codepoint < kFirstCodepoint || codepoint >= kFirstCodepoint + kCodepointCount) codepoint = '?';
  return glyphs_[codepoint - kFirstCodepoint];
}

float FontAtlas::LineWidth(std::string_view line, float pixelSize) const {
  float w = 0;
  for (std::size_t pos = 0; pos < line.size();) w += glyph(NextCodepoint(line, pos)).advance;
  return w * pixelSize / kBakeSize;
}

// Needs `pos` inside the text and moves it at least one byte, so callers' loops end. The bytes E2
// 98 85 give 2, then 0x98, then 0x2605.
uint32_t FontAtlas::NextCodepoint(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(pos);
  int extra = 0;
  uint32_t cp = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0Fu;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07u;
  } else {
    ++pos;
    return '?';
  }
  // A sequence cut off by the end of the text consumes the rest as one '?'.
  if (pos + static_cast<std::size_t>(extra) >= text.size()) {
    pos = text.size();
    return '?';
  }
  for (int i = 1; i <= extra; ++i) {
    const uint8_t b = byte(pos + static_cast<std::size_t>(i));
    // Skipping only the lead byte lets the next call start afresh at the byte that broke the
    // sequence.
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return '?';
    }
    cp = (cp << 6) | (b & 0x3Fu);
  }
  pos += static_cast<std::size_t>(extra) + 1;
  return cp;
}

}  // namespace vorn

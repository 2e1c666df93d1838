#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

class DrawList;
class FontAtlas;

/// Draws a DrawList with OpenGL 3.3 core or OpenGL ES 3 (the shaders are written once in
/// GLSL ES 3.00; the version line is swapped on the desktop). Needs a current GL context for
/// its whole life.
class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  /// Compiles the shaders in `shaderDir`, uploads the built-in meshes and the font atlas.
  bool Init(const std::string& shaderDir, const FontAtlas& font, std::string& error);
  /// Draws one frame into the current framebuffer of `width` x `height` pixels. The list may be
  /// laid out for a screen of another size (the overlay is stretched to the framebuffer).
  void Draw(const DrawList& list, int width, int height);
  /// The framebuffer's pixels, RGBA, top row first.
  void ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const;
  /// Draw calls of the last frame.
  int drawCalls() const;
  /// The context's version string.
  std::string version() const;

  /// Writes RGBA pixels (top row first) as a PNG.
  static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vorn

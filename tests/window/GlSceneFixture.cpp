/*
 * Opens one window and renderer for the whole test binary and turns a world into pixels. Suite
 * set-up fills the shared state once and marks it ready last; each test's set-up then skips or
 * gives its own draw list the shared font. Rendering builds that list, draws it and reads it back.
 */
#include "tests/window/GlSceneFixture.h"

namespace vorn::testing {

namespace {
struct Shared {
  DesktopWindow window;
  FontAtlas font;
  GlRenderer renderer;
  bool ready = false;
  std::string error;
};
Shared* shared = nullptr;
}  // namespace

float Image::LuminanceDeviation() const {
  double sum = 0, sq = 0;
  const std::size_t n = rgba.size() / 4;
  for (std::size_t i = 0; i < n; ++i) {
    const double l = 0.3 * rgba[i * 4] + 0.59 * rgba[i * 4 + 1] + 0.11 * rgba[i * 4 + 2];
    sum += l;
    sq += l * l;
  }
  const double mean = sum / static_cast<double>(n);
  // Rounding can push a blank picture's variance just below zero, and its root would be NaN. Half
  // black, half white gives 127.5.
  return static_cast<float>(std::sqrt(std::max(0.0, sq / static_cast<double>(n) - mean * mean)));
}

float Distance(Rgba a, Rgba b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

float ChromaDistance(Rgba a, Rgba b) {
  // Dividing by the sum drops brightness: (0.2, 0.1, 0.1) and (0.4, 0.2, 0.2) both become (0.5,
  // 0.25, 0.25). The floor keeps black from dividing by zero.
  const float sa = std::max(1e-4f, a.r + a.g + a.b), sb = std::max(1e-4f, b.r + b.g + b.b);
  return Distance({a.r / sa, a.g / sa, a.b / sa, 1}, {b.r / sb, b.g / sb, b.b / sb, 1});
}

void GlSceneTest::SetUpTestSuite() {
  if (shared) return;
  shared = new Shared;  // lives for the whole test binary, with its GL context
  if (!DesktopWindow::DisplayAvailable()) {
    shared->error = "no display";
    return;
  }
  DesktopWindow::Options options;
  options.vsync = false;
  if (!shared->window.Open(options, shared->error)) return;
  std::string fontError;
  shared->font.Load(FontAtlas::DefaultFontPath(), fontError);
  if (!shared->renderer.Init(VORN_CONTENT_DIR "/shaders", shared->font, shared->error)) return;
  shared->ready = true;
}

void GlSceneTest::SetUp() {
  // The skip leaves only this function, so an overriding SetUp must check IsSkipped() itself.
  if (!shared || !shared->ready) GTEST_SKIP() << "no OpenGL window here: " << (shared ? shared->error : "");
  list_.SetFont(&shared->font);
}

Image GlSceneTest::Render(World& world) {
  const Vec2 fb = shared->window.FramebufferSize();
  Image image;
  image.width = static_cast<int>(fb.x);
  image.height = static_cast<int>(fb.y);
  world.input().SetScreenSize(fb);
  list_.Build(world, fb);
  shared->renderer.Draw(list_, image.width, image.height);
  // Read before the swap, which leaves the back buffer undefined.
  shared->renderer.ReadPixels(image.width, image.height, image.rgba);
  shared->window.SwapBuffers();
  return image;
}

}  // namespace vorn::testing

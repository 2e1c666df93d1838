#pragma once
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/ScreenSize.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/Material.h"
#include "engine/window/BuiltinMeshes.h"
#include "engine/window/Mat4.h"

namespace vorn {

class World;
class Mesh;
class FontAtlas;
class SceneObject;
struct ComponentType;
class UIElement;

/// How a batch's surface is shaded.
enum class SurfaceShader : uint8_t { Lit, Unlit, Shield };

/// One drawn copy of a mesh: its world matrix and colour.
struct MeshInstance {
  Mat4 model;
  float color[4];
};

/// Copies of one mesh with one surface, drawn with a single instanced call.
struct MeshBatch {
  BuiltinShape shape = BuiltinShape::Box;
  /// A procedural mesh, or nullptr for the built-in `shape`.
  const Mesh* mesh = nullptr;
  SurfaceShader shader = SurfaceShader::Lit;
  /// Blended, drawn after the opaque batches without writing depth.
  bool transparent = false;
  /// The material whose own properties the batch uses (shield ripples, stripes), else nullptr.
  const Material* material = nullptr;
  /// The ripple: "_HitPosition" (object space) and "_HitTime" (500 at a hit, falling to 0).
  Vec4 hitPosition;
  float hitTime = 0;
  /// A stripe texture scrolled by "_MainTex"'s offset.
  bool stripes = false;
  Vec2 textureOffset;
  uint32_t firstInstance = 0;
  uint32_t instanceCount = 0;
};

/// A camera-facing particle quad.
struct ParticleInstance {
  float position[3];
  float size;
  float color[4];
};

/// A vertex of a trail ribbon (triangles, world space).
struct RibbonVertex {
  float position[3];
  float color[4];
};

/// A vertex of the screen overlay (triangles, pixels with y up). `u` < 0 marks a plain
/// rectangle; otherwise u, v sample the font atlas's coverage.
struct UIVertex {
  float x, y, u, v;
  float color[4];
};

/// The view the scene is drawn from.
struct CameraView {
  bool found = false;
  Mat4 view;
  Mat4 projection;
  Mat4 viewProjection;
  Vec3 eye;
  Vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
  Rgba background{0.55f, 0.75f, 0.95f, 1};
};

/// Builds, from a World, everything one frame draws: instanced mesh batches (the runner
/// figures decomposed into body parts), trail ribbons, particle quads and the screen overlay
/// of rectangles, buttons and texts. It only reads the world. Its buffers are reused, so a
/// steady-state frame allocates nothing.
///
/// Texts are placed by their alignment relative to the element's centre: 0 starts there,
/// 1 is centred on it, 2 ends there. Overlay order: shallower objects first, then rectangles,
/// buttons, texts.
class DrawList {
 public:
  DrawList();
  ~DrawList();

  /// The font texts are laid out with; without one, texts are skipped.
  void SetFont(const FontAtlas* font) { font_ = font; }

  /// Builds the frame for a framebuffer of `screen` pixels.
  void Build(World& world, Vec2 screen);

  const CameraView& camera() const { return camera_; }
  Vec2 screen() const { return screen_; }
  std::span<const MeshBatch> batches() const { return batches_; }
  std::span<const MeshInstance> instances() const { return {instances_.data(), instanceCount_}; }
  std::span<const ParticleInstance> particles() const { return particles_; }
  std::span<const RibbonVertex> ribbons() const { return ribbons_; }
  std::span<const UIVertex> overlay() const { return overlay_; }

  /// Figures drawn this frame, glyph quads laid out, rectangles drawn.
  int figureCount() const { return figures_; }
  int glyphCount() const { return glyphs_; }
  int rectCount() const { return rects_; }

  /// Pixel position (y up) of a world point; false when it is behind the camera.
  bool WorldToScreen(Vec3 world, Vec2& pixel) const;

 private:
  enum class Kind : uint8_t { Other, Mesh, Figure, Trail, Particles, Rect, Button, Text };
  struct BatchKey {
    BuiltinShape shape;
    const Mesh* mesh;
    SurfaceShader shader;
    bool transparent;
    const Material* material;
    bool operator==(const BatchKey&) const = default;
  };
  struct Pending {
    uint32_t batch;
    MeshInstance instance;
  };
  struct Surface {
    const Material* source = nullptr;
    SurfaceShader shader = SurfaceShader::Lit;
    Rgba color;
    bool stripes = false;
    bool ownUniforms = false;
  };
  struct FigureState {
    Vec3 lastPosition;
    float phase = 0;
    float runBlend = 0;
    int64_t lastFrame = -1;
  };
  struct OverlayItem {
    const UIElement* element;
    Kind kind;
    int depth;
    uint32_t order;
  };

  Kind KindOf(const ComponentType& type, const void* component);
  void BuildCamera(World& world);
  const Surface& SurfaceOf(const Material* material);
  uint32_t BatchFor(const BatchKey& key, const Surface& surface);
  void AddInstance(const BatchKey& key, const Surface& surface, const Mat4& model, Rgba color);
  void AddMesh(const SceneObject& object, const class MeshRenderer& renderer);
  void AddFigure(World& world, const SceneObject& object, const class SkinnedMeshRenderer& renderer);
  void AddTrail(const class TrailRenderer& trail);
  void AddParticles(const class ParticleSystem& system);
  void AddOverlay(const OverlayItem& item);
  void AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Rgba color);
  void AddText(std::string_view text, Vec2 centre, float pixelSize, int alignment, Rgba color);

  const FontAtlas* font_ = nullptr;
  CameraView camera_;
  Vec2 screen_ = kDefaultScreenSize;
  double noisePhase_ = 0;
  int64_t frame_ = -1;
  int64_t lastPrune_ = 0;

  std::unordered_map<const ComponentType*, Kind> kinds_;
  std::unordered_map<uint64_t, FigureState> figuresState_;
  std::vector<BatchKey> keys_;
  std::vector<MeshBatch> batches_;
  std::vector<Pending> pending_;
  std::vector<MeshInstance> instances_;  // grows only; the first instanceCount_ are this frame's
  std::size_t instanceCount_ = 0;
  std::vector<ParticleInstance> particles_;
  std::vector<RibbonVertex> ribbons_;
  std::vector<UIVertex> overlay_;
  std::vector<OverlayItem> overlayItems_;
  std::vector<Vec3> trailPoints_;
  Surface surface_;
  int figures_ = 0;
  int glyphs_ = 0;
  int rects_ = 0;
  int lastBatch_[kBuiltinShapeCount + 1] = {};
};

}  // namespace vorn

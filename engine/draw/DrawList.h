#pragma once
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/ScreenSize.h"
#include "engine/draw/BuiltinMeshes.h"
#include "engine/draw/Mat4.h"
#include "engine/draw/RunnerFigure.h"
#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/Material.h"

namespace vorn {

class World;
class Mesh;
class FontAtlas;
class SceneObject;
struct ComponentType;
class UIElement;
class Animator;
class SceneComponent;

/// How a batch's surface is shaded.
enum class SurfaceShader : uint8_t { Lit, Unlit, Shield };

/// How much of a figure is drawn, by its distance from the eye: the full jointed mesh, a coarser
/// one, or a camera-facing quad that outlines the same pose (a handful of pixels tall).
enum class FigureDetail : uint8_t { Full, Coarse, Impostor };

/// One drawn copy of a mesh: its world matrix and colour.
struct MeshInstance {
  Mat4 model;
  float color[4];
};

/// One runner figure, posed by the vertex shader: where it stands and what it is doing.
struct FigureInstance {
  /// World position of the feet, metres.
  Vec3 position;
  /// Run cycle, radians (one stride pair per 2π).
  float phase = 0;
  /// Figure space (1.8 m tall) to world: the figure's height over 1.8 times its object's scale.
  Vec3 scale{1, 1, 1};
  /// 0 standing .. 1 full run.
  float runBlend = 0;
  /// World rotation of the figure's object.
  Quat rotation;
  /// Body colour; the head is drawn a little lighter.
  float color[4];
  /// FigureAction as a number: 0 idle, 1 run, 2 fall, 3 rise.
  uint32_t action = 0;
  /// 0..1 through a fall or a rise.
  float progress = 1;
};

static_assert(sizeof(FigureInstance) == 18 * sizeof(float),
              "the figure shader reads a FigureInstance as packed floats");

/// A soft round shadow on the ground under a figure.
struct ShadowBlob {
  /// World position of the blob's centre (the figure's feet), metres.
  float position[3];
  /// Metres.
  float radius;
};

/// Copies of one mesh with one surface, drawn with a single instanced call. A figure batch
/// draws runner figures (`DrawList::figures`) instead of mesh copies (`DrawList::instances`).
struct MeshBatch {
  BuiltinShape shape = BuiltinShape::Box;
  /// A procedural mesh, or nullptr for the built-in `shape`.
  const Mesh* mesh = nullptr;
  bool figures = false;
  /// How a figure batch's figures are drawn.
  FigureDetail detail = FigureDetail::Full;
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
  uint32_t instanceCount = 0;
  /// Where the batch's instances are kept (DrawList internal).
  uint32_t store = 0;
};

/// A camera-facing particle quad.
struct ParticleInstance {
  float position[3];
  float size;
  float color[4];
};

/// A vertex of a trail ribbon (world space): two per trail point, joined by `ribbonIndices`.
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
  /// Sky gradient, top of the view and horizon; `sky` is false for a flat `background`.
  bool sky = false;
  Rgba skyTop;
  Rgba skyHorizon;
  /// Linear fog from `fogStart` to `fogEnd` metres from the eye; `fog` is false without it.
  bool fog = false;
  Rgba fogColor;
  float fogStart = 0;
  float fogEnd = 0;
  /// World direction the light travels in (unit length) and the share reaching faces turned
  /// away from it.
  Vec3 lightDirection{0, -1, 0};
  float ambient = 0.55f;
  /// Vertical field of view, degrees, and width over height.
  float fieldOfView = 60;
  float aspect = 1;
};

/// Builds, from a World, everything one frame draws: instanced mesh batches, runner figures as
/// one pose record each (posed on the GPU) with a shadow blob under each, trail ribbons,
/// particle quads and the screen overlay of rectangles, buttons and texts, and the camera with
/// its sky, fog and light. It only reads the world. Its buffers are reused, so a steady-state
/// frame allocates nothing.
///
/// Texts are placed by their alignment relative to the element's centre: 0 starts there,
/// 1 is centred on it, 2 ends there. Overlay order: world-space labels first, then shallower
/// objects first, then rectangles, buttons, texts.
class DrawList {
 public:
  /// Figures farther than this from the eye (metres, for a 1.8 m figure) are drawn coarse...
  static constexpr float kCoarseFigureDistance = 30;
  /// ...and farther than this as impostors.
  static constexpr float kImpostorFigureDistance = 40;

  DrawList();
  ~DrawList();

  /// The font texts are laid out with; without one, texts are skipped.
  void SetFont(const FontAtlas* font) { font_ = font; }

  /// Builds the frame for a framebuffer of `screen` pixels.
  void Build(World& world, Vec2 screen);
  /// Adds a line of text over this frame's overlay (after Build), starting at `pixel` (y up,
  /// the text's vertical centre), with a drop shadow: the window's own readouts.
  void AddScreenText(std::string_view text, Vec2 pixel, float pixelSize, Rgba color);

  const CameraView& camera() const { return camera_; }
  Vec2 screen() const { return screen_; }
  std::span<const MeshBatch> batches() const { return batches_; }
  /// The mesh copies of a batch (empty for a figure batch).
  std::span<const MeshInstance> instances(const MeshBatch& batch) const;
  /// The figures of a figure batch (empty for a mesh batch).
  std::span<const FigureInstance> figures(const MeshBatch& batch) const;
  /// Mesh copies of all batches.
  std::size_t instanceCount() const { return instanceTotal_; }
  std::span<const ShadowBlob> shadows() const { return shadows_.view(); }
  std::span<const ParticleInstance> particles() const { return particles_; }
  std::span<const RibbonVertex> ribbons() const { return ribbons_.view(); }
  /// Triangles of the ribbons, three vertex numbers each.
  std::span<const uint32_t> ribbonIndices() const { return ribbonIndices_.view(); }
  std::span<const UIVertex> overlay() const { return overlay_; }

  /// Figures drawn this frame, glyph quads laid out, rectangles drawn.
  int figureCount() const { return figureTotal_; }
  int glyphCount() const { return glyphs_; }
  int rectCount() const { return rects_; }

  /// Pixel position (y up) of a world point; false when it is behind the camera.
  bool WorldToScreen(Vec3 world, Vec2& pixel) const;

 private:
  enum class Kind : uint8_t { Other, Mesh, Figure, Trail, Particles, Bursts, Rect, Button, Text };
  struct BatchKey {
    BuiltinShape shape;
    const Mesh* mesh;
    bool figures;
    FigureDetail detail;
    SurfaceShader shader;
    bool transparent;
    const Material* material;
    bool operator==(const BatchKey&) const = default;
  };
  struct Surface {
    const Material* source = nullptr;
    SurfaceShader shader = SurfaceShader::Lit;
    Rgba color;
    bool stripes = false;
    bool ownUniforms = false;
  };
  // What the draw list remembers of an object slot between frames: which of its components
  // draw. Looked up again when the slot holds another object (generation) or the object has
  // another number of components or another parent; every component it names is checked
  // against its recorded type before use, so a stale entry (another world, say) costs a lookup,
  // never a wrong cast. Half a cache line: it is read for every live object each frame.
  struct ObjectEntry {
    static constexpr int kMaxDrawn = 4;
    uint32_t generation = 0;
    uint32_t componentCount = 0;
    const SceneObject* parent = nullptr;
    // The drawing components by index; `overflow` when there are more than kMaxDrawn.
    uint8_t drawnCount = 0;
    bool overflow = false;
    uint8_t drawnIndex[kMaxDrawn] = {};
    Kind drawnKind[kMaxDrawn] = {};
    // Their classes, as places in `drawnTypes_`.
    uint8_t drawnType[kMaxDrawn] = {};
  };
  // A figure's own state, by its object's slot, in two halves of half a cache line each. The
  // first is read and written for every figure each frame: the run cycle and what its animator
  // last said (the latest pose bool switched on: -1 none, 0 fall, 1 rise, 2 run again; whether
  // the running bool is on). The second, where the animator sits and when it was read, is read
  // only when some animator has changed, a pose is under way or the animator is a parent's.
  enum class AnimatorAt : uint8_t { Unsearched, None, Own, Above };
  struct FigureState {
    Vec3 lastPosition;
    float phase = 0;
    float runBlend = 0;
    int8_t latest = -1;
    bool runningBool = false;
    // Where the Animator was found (after each change of the entry it is looked for again).
    AnimatorAt animatorAt = AnimatorAt::Unsearched;
    // The object's own animator has been read (it stays the same while the entry holds).
    bool ownAnimatorRead = false;
    int64_t lastFrame = -2;
  };
  struct FigureAnimator {
    // The animator last read, its change count then, and when its latest pose bool switched.
    const Animator* animator = nullptr;
    double latestAt = 0;
    // The Animator: on the object itself (depth 0) or on the depth-th parent, at this index.
    const ComponentType* animatorType = nullptr;
    uint32_t animatorChanges = 0;
    uint16_t animatorIndex = 0;
    uint8_t animatorDepth = 0;
  };
  static_assert(sizeof(FigureState) == 32 && sizeof(FigureAnimator) == 32);
  // What the draw list knows of the object visited at one place of the world's slot order:
  // while the world has made no object and attached no component since, the same object at
  // that place holds the same components, so its one drawing component is reached without
  // reading the object's id and component list. A crowd's visit reads this record, the
  // object's transform line, its drawing component and (for a figure) its state and animator.
  enum class Draws : uint8_t { Unknown, Nothing, One, Several };
  struct Visit {
    const SceneObject* object = nullptr;
    const SceneObject* parent = nullptr;
    SceneComponent* component = nullptr;
    uint32_t index = 0;
    Kind kind = Kind::Other;
    Draws draws = Draws::Unknown;
  };
  struct KindOfType {
    Kind kind;
    // Its place in `drawnTypes_` (drawing classes only).
    uint8_t type;
  };
  // A buffer refilled every frame: what lies past `count` is left from earlier frames and is
  // written over, never cleared or value-initialised first. It grows only when a frame needs
  // more than any frame before.
  template <class T>
  struct FrameBuffer {
    std::vector<T> items;
    std::size_t count = 0;
    T& Next() {
      if (count == items.size()) Reserve(count + 1);
      return items[count++];
    }
    // `n` more items, to be written.
    T* Append(std::size_t n) {
      Reserve(count + n);
      T* at = items.data() + count;
      count += n;
      return at;
    }
    void Reserve(std::size_t n) {
      if (items.size() < n) items.resize(std::max(n, items.size() * 2));
    }
    std::span<const T> view() const { return {items.data(), count}; }
  };
  struct OverlayItem {
    const UIElement* element;
    Kind kind;
    int depth;
    uint32_t order;
  };

  KindOfType KindOf(const ComponentType& type, const void* component);
  ObjectEntry& EntryOf(const SceneObject& object);
  bool Refresh(const SceneObject& object, const ObjectEntry& entry) const;
  static const Animator* AnimatorOf(const SceneObject& object, FigureState& state, FigureAnimator& found);
  FigureAction ActionOf(const Animator* animator, FigureState& state, FigureAnimator& found, bool current, bool moving,
                        float& progress) const;
  void VisitThrough(const SceneObject& object, Visit& visit, uint32_t& order);
  void Draw(const SceneObject& object, uint32_t index, SceneComponent* component, Kind kind, uint32_t& order);
  void BuildCamera(World& world);
  const Surface& SurfaceOf(const Material* material);
  uint32_t BatchFor(const BatchKey& key, const Surface& surface);
  void AddMesh(const SceneObject& object, const class MeshRenderer& renderer);
  void AddFigure(const SceneObject& object, uint32_t index, const class SkinnedMeshRenderer& renderer);
  FrameBuffer<FigureInstance>& FigureStoreFor(const Material* material, FigureDetail detail);
  void AddTrail(const class TrailRenderer& trail);
  void AddParticles(const class ParticleSystem& system);
  void AddBursts(const class BurstEmitter& bursts);
  template <class Particles>
  void AddQuads(const Particles& particles);
  void AddOverlay(const OverlayItem& item);
  void AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Rgba color);
  void AddText(std::string_view text, Vec2 centre, float pixelSize, int alignment, Rgba color);

  const FontAtlas* font_ = nullptr;
  const World* world_ = nullptr;
  uint32_t worldSerial_ = 0;
  CameraView camera_;
  Vec2 screen_ = kDefaultScreenSize;
  double noisePhase_ = 0;
  int64_t frame_ = -1;

  std::unordered_map<const ComponentType*, KindOfType> kinds_;
  std::vector<const ComponentType*> drawnTypes_;
  // What is known of each place in the world's slot order (kept from frame to frame while
  // `visitsWorld_` and `visitsAdditions_` hold).
  std::vector<Visit> visits_;
  uint32_t visitsWorld_ = 0;
  uint64_t visitsAdditions_ = 0;
  std::vector<ObjectEntry> entries_;             // by object slot
  std::vector<FigureState> figureStates_;        // by object slot, touched for figures only
  std::vector<FigureAnimator> figureAnimators_;  // by object slot, touched for figures only
  // This frame's clock and the project's figure bools, for AddFigure.
  struct FigureFrame {
    int64_t count = 0;
    // The frame of the build before this one, and whether no animator's bools have changed
    // since the first build of that frame (Animator::changesEverywhere then and now).
    int64_t previous = -1;
    bool animatorsStill = false;
    // A figure's frame time (never 0) and how far its run blend moves to its target a frame.
    float dt = 1e-4f;
    float blendStep = 0;
    Vec3 eye;
  };
  FigureFrame figureFrame_;
  uint64_t animatorChangesAtFrame_ = 0;
  double time_ = 0;
  const ProjectSettings::FigureBools* figureBools_ = nullptr;
  std::vector<BatchKey> keys_;
  std::vector<MeshBatch> batches_;
  // Instances are written straight into the store of their batch; stores keep their capacity
  // from frame to frame.
  std::vector<std::vector<MeshInstance>> meshStores_;
  std::vector<FrameBuffer<FigureInstance>> figureStores_;
  uint32_t meshStoresUsed_ = 0;
  uint32_t figureStoresUsed_ = 0;
  std::size_t instanceTotal_ = 0;
  FrameBuffer<ShadowBlob> shadows_;
  std::vector<ParticleInstance> particles_;
  FrameBuffer<RibbonVertex> ribbons_;
  FrameBuffer<uint32_t> ribbonIndices_;
  std::vector<UIVertex> overlay_;
  std::vector<OverlayItem> overlayItems_;
  std::vector<Vec3> trailPoints_;
  Surface surface_;
  int figureTotal_ = 0;
  int glyphs_ = 0;
  int rects_ = 0;
  // The material of the last figure drawn, its colour, and its batch and store at each detail
  // (-1 and null: none yet this frame).
  const Material* figureMaterial_ = nullptr;
  Rgba figureColor_;
  int figureBatch_[3] = {-1, -1, -1};
  FrameBuffer<FigureInstance>* figureTargets_[3] = {};
  // The last batch used per built-in shape, procedural meshes, and figures at each detail.
  int lastBatch_[kBuiltinShapeCount + 4] = {};
};

}  // namespace vorn

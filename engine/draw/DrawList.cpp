#include "engine/draw/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/FontAtlas.h"
#include "engine/draw/RunnerFigure.h"
#include "engine/render/Animator.h"
#include "engine/render/BurstEmitter.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/UIElements.h"
#include "engine/scene/World.h"

namespace vorn {

namespace {

constexpr float kTwoPi = 6.2831853f;

void Store(float out[4], Rgba c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

// Smooth value noise in -1..1: random heights at whole numbers, eased in between; 0 at 0, so
// a shake starts from the camera's own place.
float Hash(int32_t i, uint32_t seed) {
  if (i == 0) return 0;
  uint32_t h = static_cast<uint32_t>(i) * 0x27d4eb2du ^ seed * 0x165667b1u;
  h ^= h >> 15;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  return static_cast<float>(h & 0xffffu) / 32767.5f - 1.0f;
}
float SmoothNoise(double t, uint32_t seed) {
  const double f = std::floor(t);
  const auto i = static_cast<int32_t>(static_cast<int64_t>(f) & 0x7fffffff);
  const auto x = static_cast<float>(t - f);
  const float e = x * x * (3 - 2 * x);
  return Hash(i, seed) + (Hash(i + 1, seed) - Hash(i, seed)) * e;
}

int Depth(const SceneObject& o) {
  int d = 0;
  for (const SceneObject* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}

}  // namespace

DrawList::DrawList() { kinds_.reserve(256); }

DrawList::~DrawList() = default;

DrawList::KindOfType DrawList::KindOf(const ComponentType& type, const void* component) {
  auto it = kinds_.find(&type);
  if (it != kinds_.end()) return it->second;
  const auto* c = static_cast<const SceneComponent*>(component);
  Kind kind = Kind::Other;
  if (dynamic_cast<const SkinnedMeshRenderer*>(c))
    kind = Kind::Figure;
  else if (dynamic_cast<const MeshRenderer*>(c))
    kind = Kind::Mesh;
  else if (dynamic_cast<const TrailRenderer*>(c))
    kind = Kind::Trail;
  else if (dynamic_cast<const ParticleSystem*>(c))
    kind = Kind::Particles;
  else if (dynamic_cast<const BurstEmitter*>(c))
    kind = Kind::Bursts;
  else if (dynamic_cast<const UIButton*>(c))
    kind = Kind::Button;
  else if (dynamic_cast<const UIText*>(c))
    kind = Kind::Text;
  else if (dynamic_cast<const UIElement*>(c))
    kind = Kind::Rect;
  // A drawing class gets its place in drawnTypes_; past 255 of them, objects holding the
  // newer ones take the slow path (overflow) every frame.
  KindOfType k{kind, 255};
  if (kind != Kind::Other && drawnTypes_.size() < 255) {
    k.type = static_cast<uint8_t>(drawnTypes_.size());
    drawnTypes_.push_back(&type);
  }
  kinds_.emplace(&type, k);
  return k;
}

void DrawList::BuildCamera(World& world) {
  const Camera* cam = world.FindObjectOfType<Camera>();
  if (cam && !cam->enabled()) cam = nullptr;
  camera_.found = cam != nullptr;
  Vec3 eye{0, 6, -10};
  Quat rot = Quat::Euler(25, 0, 0);
  float fov = 60, nearClip = 0.3f, farClip = 500;
  if (cam) {
    eye = cam->object().position();
    rot = cam->object().rotation();
    fov = cam->fieldOfView;
    nearClip = std::max(0.001f, cam->nearClip);
    farClip = std::max(nearClip * 2, cam->farClip);
    camera_.background = cam->backgroundColor;
  }
  camera_.sky = cam && cam->skyTopColor.a > 0;
  camera_.skyTop = cam ? cam->skyTopColor : Rgba{};
  camera_.skyHorizon = cam ? cam->skyHorizonColor : camera_.background;
  camera_.fog = cam && cam->fogEnd > cam->fogStart;
  camera_.fogColor = cam ? cam->fogColor : camera_.background;
  camera_.fogStart = cam ? cam->fogStart : 0;
  camera_.fogEnd = cam ? cam->fogEnd : 0;
  const Vec3 light = cam ? cam->lightDirection.Normalized() : Vec3{-0.4f, -1, 0.3f}.Normalized();
  camera_.lightDirection = light.SqrLength() > 0 ? light : Vec3::Down();
  camera_.ambient = cam ? std::clamp(cam->ambient, 0.0f, 1.0f) : 0.55f;
  camera_.fieldOfView = fov;
  camera_.aspect = screen_.x / std::max(1.0f, screen_.y);
  // The virtual camera's noise channel shakes the view.
  const VirtualCamera* vcam = cam ? cam->object().GetComponent<VirtualCamera>() : nullptr;
  if (!vcam) vcam = world.FindObjectOfType<VirtualCamera>();
  if (vcam && vcam->enabled() && vcam->hasNoise) {
    const NoiseChannel& n = vcam->noise;
    if (world.time().frameCount != frame_)
      noisePhase_ += static_cast<double>(world.time().deltaTime) * vcam->noiseFrequency * n.frequencyGain;
    const float amp = vcam->noiseAmplitude * n.amplitudeGain;
    if (amp != 0) {
      const Vec3 r = rot * Vec3::Right(), u = rot * Vec3::Up();
      eye += r * (amp * SmoothNoise(noisePhase_, 1)) + u * (amp * SmoothNoise(noisePhase_, 2));
      rot = rot * Quat::Euler(amp * 6 * SmoothNoise(noisePhase_, 3), amp * 6 * SmoothNoise(noisePhase_, 4),
                              amp * 4 * SmoothNoise(noisePhase_, 5));
    }
  }
  camera_.eye = eye;
  camera_.right = rot * Vec3::Right();
  camera_.up = rot * Vec3::Up();
  camera_.forward = rot * Vec3::Forward();
  camera_.view = Mat4::View(eye, rot);
  camera_.projection = Mat4::Perspective(fov, screen_.x / std::max(1.0f, screen_.y), nearClip, farClip);
  camera_.viewProjection = camera_.projection * camera_.view;
}

const DrawList::Surface& DrawList::SurfaceOf(const Material* m) {
  if (m && m == surface_.source) return surface_;
  Surface s;
  s.source = m;
  if (m) {
    s.color = m->color();
    if (m->shader == "unlit")
      s.shader = SurfaceShader::Unlit;
    else if (m->shader == "shield")
      s.shader = SurfaceShader::Shield;
    s.stripes = m->shader == "scroll";
    for (const auto& p : m->textureOffsets())
      if (p.name == "_MainTex") s.stripes = true;
    s.ownUniforms = s.shader == SurfaceShader::Shield || s.stripes;
  } else {
    s.color = Rgba{1, 1, 1, 1};
  }
  surface_ = s;
  return surface_;
}

uint32_t DrawList::BatchFor(const BatchKey& key, const Surface& surface) {
  const int slot = key.figures ? kBuiltinShapeCount + 1 + static_cast<int>(key.detail)
                               : (key.mesh ? kBuiltinShapeCount : static_cast<int>(key.shape));
  const auto cached = static_cast<std::size_t>(lastBatch_[slot]);
  if (cached < keys_.size() && keys_[cached] == key) return static_cast<uint32_t>(cached);
  for (std::size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i] == key) {
      lastBatch_[slot] = static_cast<int>(i);
      return static_cast<uint32_t>(i);
    }
  keys_.push_back(key);
  MeshBatch b;
  b.shape = key.shape;
  b.mesh = key.mesh;
  b.figures = key.figures;
  b.detail = key.detail;
  b.shader = key.shader;
  b.transparent = key.transparent;
  b.material = key.material;
  if (const Material* m = surface.source) {
    b.hitPosition = m->GetVector("_HitPosition");
    b.hitTime = m->GetFloat("_HitTime");
    b.textureOffset = m->GetTextureOffset("_MainTex");
  }
  b.stripes = surface.stripes;
  if (key.figures) {
    b.store = figureStoresUsed_++;
    if (figureStores_.size() < figureStoresUsed_) figureStores_.emplace_back();
    figureStores_[b.store].count = 0;
  } else {
    b.store = meshStoresUsed_++;
    if (meshStores_.size() < meshStoresUsed_) meshStores_.emplace_back();
    meshStores_[b.store].clear();
  }
  batches_.push_back(b);
  lastBatch_[slot] = static_cast<int>(keys_.size() - 1);
  return static_cast<uint32_t>(keys_.size() - 1);
}

std::span<const MeshInstance> DrawList::instances(const MeshBatch& batch) const {
  if (batch.figures || batch.store >= meshStoresUsed_) return {};
  return meshStores_[batch.store];
}

std::span<const FigureInstance> DrawList::figures(const MeshBatch& batch) const {
  if (!batch.figures || batch.store >= figureStoresUsed_) return {};
  return figureStores_[batch.store].view();
}

void DrawList::AddMesh(const SceneObject& object, const MeshRenderer& renderer) {
  BatchKey key{BuiltinShape::Box, nullptr, false, FigureDetail::Full, SurfaceShader::Lit, false, nullptr};
  if (const Mesh* mesh = renderer.mesh()) {
    if (!mesh->builtin.empty()) {
      key.shape = BuiltinMeshes::ShapeFromName(mesh->builtin);
    } else {
      if (mesh->vertices.empty() || mesh->triangles.size() < 3) return;
      key.mesh = mesh;
    }
  } else {
    key.shape = BuiltinMeshes::ShapeFromName(renderer.shape);
  }
  const Surface& surface = SurfaceOf(renderer.sharedMaterial.get());
  key.shader = surface.shader;
  key.transparent = surface.shader == SurfaceShader::Shield || surface.color.a < 0.999f;
  key.material = surface.ownUniforms ? surface.source : nullptr;
  MeshBatch& batch = batches_[BatchFor(key, surface)];
  MeshInstance& instance = meshStores_[batch.store].emplace_back();
  instance.model = Mat4::TRS(object.position(), object.rotation(), object.lossyScale());
  Store(instance.color, surface.color);
  ++batch.instanceCount;
  ++instanceTotal_;
}

FigureAction DrawList::ActionOf(const Animator* animator, FigureState& state, FigureAnimator& found, bool current,
                                bool moving, float& progress) const {
  if (!animator) {
    progress = 1;
    return moving ? FigureAction::Run : FigureAction::Idle;
  }
  // The bools change seldom: they are read again only when they have. While no animator
  // anywhere has changed since a frame that drew this figure, its animator is not even looked at.
  if (animator != found.animator || (!current && animator->changes() != found.animatorChanges)) {
    const RunnerFigure::BoolReading r = RunnerFigure::ReadBools(*animator, *figureBools_);
    found.animator = animator;
    found.animatorChanges = animator->changes();
    found.latestAt = r.latestAt;
    state.latest = static_cast<int8_t>(r.latest);
    state.runningBool = r.running;
    state.ownAnimatorRead = state.animatorAt == AnimatorAt::Own;
  }
  if (state.latest < 0) {
    // No fall or rise asked for: the common case in a crowd.
    progress = 1;
    return moving || state.runningBool ? FigureAction::Run : FigureAction::Idle;
  }
  const RunnerFigure::BoolReading r{state.latest, found.latestAt, state.runningBool};
  return RunnerFigure::ActionOf(r, animator->speed, moving, time_, progress);
}

void DrawList::AddFigure(const SceneObject& object, uint32_t index, const SkinnedMeshRenderer& renderer) {
  // Every clone passes through here each frame: what it reads is read first, worked in locals
  // and written once, and the rare cases are calls of their own.
  const Vec3 position = object.position();
  const Vec3 objectScale = object.lossyScale();
  const Quat rotation = object.rotation();
  const float height = renderer.height;
  const Material* material = renderer.sharedMaterial.get();
  FigureState& state = figureStates_[index];
  const FigureFrame& frame = figureFrame_;
  const int64_t lastFrame = state.lastFrame;
  // Drawn by the last build, when no animator has changed since: what it read of the animator holds.
  const bool current = frame.animatorsStill && lastFrame == frame.previous;
  float phase = state.phase;
  float runBlend = state.runBlend;
  bool moving = false;
  if (lastFrame < frame.count - 1) {
    // First seen, or back after a while: it starts from here.
    state.lastPosition = position;
    state.lastFrame = frame.count;
  } else if (lastFrame != frame.count) {
    const Vec3 d = position - state.lastPosition;
    const float distance = std::min(2.0f, std::sqrt(d.x * d.x + d.z * d.z));
    moving = distance / frame.dt > 0.3f;
    // At most two turns a frame (the distance is capped): cheaper than fmod for every clone.
    phase += distance / RunnerFigure::kStride * kTwoPi;
    while (phase >= kTwoPi) phase -= kTwoPi;
    const float target = moving ? 1.0f : 0.0f;
    runBlend += (target - runBlend) * frame.blendStep;
    state.lastPosition = position;
    state.phase = phase;
    state.runBlend = runBlend;
    state.lastFrame = frame.count;
  } else {
    moving = runBlend > 0.5f;
  }

  const Vec3 scale = objectScale * (height / RunnerFigure::kHeight);
  // Detail by distance, in figure heights: the square of the distance against squared bounds.
  const float size = std::fabs(scale.y);
  const float away = (position - frame.eye).SqrLength();
  const float coarseFrom = kCoarseFigureDistance * size, impostorFrom = kImpostorFigureDistance * size;
  const FigureDetail detail = away > impostorFrom * impostorFrom ? FigureDetail::Impostor
                              : away > coarseFrom * coarseFrom   ? FigureDetail::Coarse
                                                                 : FigureDetail::Full;
  // A crowd shares one material: its store at each detail is remembered.
  FrameBuffer<FigureInstance>* store = figureTargets_[static_cast<int>(detail)];
  if (material != figureMaterial_ || !store) store = &FigureStoreFor(material, detail);
  float progress = 1;
  FigureAction action;
  if (state.animatorAt == AnimatorAt::None) {
    action = moving ? FigureAction::Run : FigureAction::Idle;
  } else if (state.animatorAt == AnimatorAt::Own && state.ownAnimatorRead && current && state.latest < 0) {
    // The crowd's case: what its own animator said holds, and it asks for no fall or rise.
    action = moving || state.runningBool ? FigureAction::Run : FigureAction::Idle;
  } else {
    FigureAnimator& found = figureAnimators_[index];
    action = ActionOf(AnimatorOf(object, state, found), state, found, current, moving, progress);
  }
  if (action == FigureAction::Run && !moving && runBlend < 0.05f) {
    // Asked to run on the spot (the running bool): animate by time.
    phase = static_cast<float>(std::fmod(time_ * 9.0, kTwoPi));
    runBlend = 1;
  }
  const Rgba color = figureColor_;
  // The batch's count and the figure total are the stores' sizes, set at the end of the build.
  FigureInstance& f = store->Next();
  f.position = position;
  f.phase = phase;
  f.scale = scale;
  f.runBlend = runBlend;
  f.rotation = rotation;
  Store(f.color, color);
  f.action = static_cast<uint32_t>(action);
  f.progress = progress;
  ShadowBlob& blob = shadows_.Next();
  blob.position[0] = position.x;
  blob.position[1] = position.y;
  blob.position[2] = position.z;
  blob.radius = RunnerFigure::kShadowRadius * std::fabs(scale.x + scale.z) * 0.5f;
}

DrawList::FrameBuffer<FigureInstance>& DrawList::FigureStoreFor(const Material* material, FigureDetail detail) {
  if (material != figureMaterial_) {
    figureMaterial_ = material;
    for (int& b : figureBatch_) b = -1;
  }
  const Surface& surface = SurfaceOf(material);
  const BatchKey key{BuiltinShape::Box,
                     nullptr,
                     true,
                     detail,
                     surface.shader,
                     surface.shader == SurfaceShader::Shield || surface.color.a < 0.999f,
                     surface.ownUniforms ? surface.source : nullptr};
  figureBatch_[static_cast<int>(detail)] = static_cast<int>(BatchFor(key, surface));
  figureColor_ = surface.color;
  // A new batch may have moved the stores.
  for (int d = 0; d < 3; ++d)
    figureTargets_[d] =
        figureBatch_[d] < 0 ? nullptr : &figureStores_[batches_[static_cast<std::size_t>(figureBatch_[d])].store];
  return *figureTargets_[static_cast<int>(detail)];
}

void DrawList::AddTrail(const TrailRenderer& trail) {
  const int count = trail.positionCount();
  if (count < 2) return;
  if (trailPoints_.size() < static_cast<std::size_t>(count)) trailPoints_.resize(static_cast<std::size_t>(count));
  const int n = trail.GetPositions(std::span<Vec3>(trailPoints_.data(), static_cast<std::size_t>(count)));
  if (n < 2) return;
  Rgba color = trail.color;
  if (trail.sharedMaterial) {
    const Rgba m = trail.sharedMaterial->color();
    color = {color.r * m.r, color.g * m.g, color.b * m.b, color.a * m.a};
  }
  const float half = trail.width * 0.5f;
  // Written in place: a crowd of trails makes thousands of vertices a frame.
  const std::size_t base = ribbons_.count;
  const auto points = static_cast<std::size_t>(n);
  RibbonVertex* out = ribbons_.Append(2 * points);
  const Vec3* at = trailPoints_.data();
  // Kept in locals: the writes below could otherwise be the camera's for all the compiler knows.
  const Vec3 eye = camera_.eye, cameraRight = camera_.right;
  const float last = static_cast<float>(n - 1);
  for (int i = 0; i < n; ++i) {
    const Vec3 a = at[std::max(0, i - 1)];
    const Vec3 b = at[std::min(n - 1, i + 1)];
    const Vec3 p = at[i];
    Vec3 side = Vec3::Cross(b - a, eye - p).Normalized();
    if (side.SqrLength() == 0) side = cameraRight;
    side = side * half;
    // Oldest points fade out.
    const float fade = 0.25f + 0.75f * static_cast<float>(i) / last;
    const Vec3 left = p - side, right = p + side;
    RibbonVertex& l = out[2 * i];
    RibbonVertex& r = out[2 * i + 1];
    l.position[0] = left.x;
    l.position[1] = left.y;
    l.position[2] = left.z;
    r.position[0] = right.x;
    r.position[1] = right.y;
    r.position[2] = right.z;
    Store(l.color, {color.r, color.g, color.b, color.a * fade});
    Store(r.color, {color.r, color.g, color.b, color.a * fade});
  }
  uint32_t* index = ribbonIndices_.Append(6 * (points - 1));
  const auto start = static_cast<uint32_t>(base);
  for (uint32_t i = 1; i < static_cast<uint32_t>(n); ++i, index += 6) {
    const uint32_t k = start + 2 * (i - 1);
    index[0] = k;
    index[1] = k + 1;
    index[2] = k + 3;
    index[3] = k;
    index[4] = k + 3;
    index[5] = k + 2;
  }
}

// A system's particles and the shared bursts' are drawn alike: a quad fading out over the
// second half of its life.
template <class Particles>
void DrawList::AddQuads(const Particles& particles) {
  for (const auto& p : particles) {
    if (p.lifetime <= 0 || p.age >= p.lifetime) continue;
    ParticleInstance q;
    q.position[0] = p.position.x;
    q.position[1] = p.position.y;
    q.position[2] = p.position.z;
    q.size = p.size;
    const float life = 1 - p.age / p.lifetime;
    Store(q.color, {p.color.r, p.color.g, p.color.b, p.color.a * std::min(1.0f, life * 2)});
    particles_.push_back(q);
  }
}

void DrawList::AddParticles(const ParticleSystem& system) { AddQuads(system.particles()); }

void DrawList::AddBursts(const BurstEmitter& bursts) { AddQuads(bursts.particles()); }

void DrawList::AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Rgba color) {
  const UIVertex a{x0, y0, u0, v1, {color.r, color.g, color.b, color.a}};
  const UIVertex b{x1, y0, u1, v1, {color.r, color.g, color.b, color.a}};
  const UIVertex c{x1, y1, u1, v0, {color.r, color.g, color.b, color.a}};
  const UIVertex d{x0, y1, u0, v0, {color.r, color.g, color.b, color.a}};
  overlay_.push_back(a);
  overlay_.push_back(b);
  overlay_.push_back(c);
  overlay_.push_back(a);
  overlay_.push_back(c);
  overlay_.push_back(d);
}

void DrawList::AddText(std::string_view text, Vec2 centre, float pixelSize, int alignment, Rgba color) {
  if (!font_ || !font_->loaded() || text.empty() || pixelSize <= 0) return;
  const float k = pixelSize / FontAtlas::kBakeSize;
  const float lineHeight = (font_->ascent() - font_->descent() + font_->lineGap()) * k;
  int lines = 1;
  for (char ch : text) lines += ch == '\n';
  float baseline =
      centre.y - (font_->ascent() + font_->descent()) * 0.5f * k + (static_cast<float>(lines - 1) * 0.5f) * lineHeight;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    const float width = font_->LineWidth(line, pixelSize);
    float pen = alignment == 0 ? centre.x : (alignment == 2 ? centre.x - width : centre.x - width * 0.5f);
    for (std::size_t pos = 0; pos < line.size();) {
      const FontAtlas::Glyph& g = font_->glyph(FontAtlas::NextCodepoint(line, pos));
      if (g.x1 > g.x0) {
        AddQuad(pen + g.x0 * k, baseline + g.y0 * k, pen + g.x1 * k, baseline + g.y1 * k, g.u0, g.v0, g.u1, g.v1,
                color);
        ++glyphs_;
      }
      pen += g.advance * k;
    }
    baseline -= lineHeight;
    start = end + 1;
  }
}

void DrawList::AddOverlay(const OverlayItem& item) {
  const UIElement& e = *item.element;
  const float scale = e.DisplayScale() * UIElement::UIScale(screen_);
  const float alpha = e.DisplayAlpha();
  if (scale <= 0 || alpha <= 0) return;
  Vec2 c = e.ScreenCenter();
  if (e.worldSpace) {
    Vec2 spot;
    if (!WorldToScreen(e.object().position(), spot)) return;  // behind the camera
    c = {spot.x + c.x, spot.y + c.y};
  }
  const Vec2 half{e.size.x * 0.5f * scale, e.size.y * 0.5f * scale};
  if (item.kind == Kind::Rect || item.kind == Kind::Button) {
    AddQuad(c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y, -1, 0, -1, 0,
            {e.color.r, e.color.g, e.color.b, e.color.a * alpha});
    ++rects_;
  }
  if (item.kind == Kind::Button) {
    const auto& button = static_cast<const UIButton&>(e);
    const float luminance = 0.3f * e.color.r + 0.59f * e.color.g + 0.11f * e.color.b;
    const Rgba ink = luminance > 0.6f ? Rgba{0.1f, 0.1f, 0.12f, 1} : Rgba{1, 1, 1, 1};
    AddText(button.label, c, std::min(36.0f, e.size.y * 0.45f) * scale, 1, ink);
  }
  if (item.kind == Kind::Text) {
    const auto& text = static_cast<const UIText&>(e);
    const float size = text.fontSize * scale;
    if (text.outline > 0) {
      // Eight dark copies around the glyphs: the text reads over any sky or ground.
      const float w = text.outline * scale;
      const Rgba dark{0.04f, 0.04f, 0.06f, e.color.a * alpha};
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          if (dx != 0 || dy != 0)
            AddText(text.text, {c.x + static_cast<float>(dx) * w, c.y + static_cast<float>(dy) * w}, size,
                    text.alignment, dark);
    } else {
      const float shadow = std::max(1.0f, size / 24);
      AddText(text.text, {c.x + shadow, c.y - shadow}, size, text.alignment, {0, 0, 0, 0.45f * e.color.a * alpha});
    }
    AddText(text.text, c, size, text.alignment, {e.color.r, e.color.g, e.color.b, e.color.a * alpha});
  }
}

// The visit through the object's entry: it checks the entry against the object, draws, and
// notes what the place holds for the frames after.
void DrawList::VisitThrough(const SceneObject& object, Visit& visit, uint32_t& order) {
  visit.object = &object;
  visit.draws = Draws::Unknown;
  if (!object.activeInHierarchy() || object.destroyed()) return;
  ObjectEntry& entry = EntryOf(object);
  const uint32_t index = object.id().index;
  const auto components = object.components();
  visit.parent = object.parent();
  visit.index = index;
  if (entry.overflow) {
    visit.draws = Draws::Several;
    for (const auto& component : components) {
      SceneComponent* c = component.get();
      const Kind kind = KindOf(c->type(), c).kind;
      if (kind != Kind::Other) Draw(object, index, c, kind, order);
    }
    return;
  }
  visit.draws = entry.drawnCount == 0 ? Draws::Nothing : entry.drawnCount == 1 ? Draws::One : Draws::Several;
  if (entry.drawnCount == 1) {
    visit.component = components[entry.drawnIndex[0]].get();
    visit.kind = entry.drawnKind[0];
  }
  for (int i = 0; i < entry.drawnCount; ++i)
    Draw(object, index, components[entry.drawnIndex[i]].get(), entry.drawnKind[i], order);
}

DrawList::ObjectEntry& DrawList::EntryOf(const SceneObject& object) {
  const ObjectId id = object.id();
  if (entries_.size() <= id.index) {
    const std::size_t size = std::max<std::size_t>(id.index + 1, entries_.size() * 2);
    entries_.resize(size);
    figureStates_.resize(size);
    figureAnimators_.resize(size);
  }
  ObjectEntry& e = entries_[id.index];
  if (!Refresh(object, e)) return e;
  // The figure's state outlives a new component or parent (its animator is looked for again),
  // not a new object in the slot.
  FigureState& figure = figureStates_[id.index];
  if (e.generation != id.generation) {
    figure = FigureState{};
    figureAnimators_[id.index] = FigureAnimator{};
  }
  figure.animatorAt = AnimatorAt::Unsearched;
  figure.ownAnimatorRead = false;
  const auto components = object.components();
  e.generation = id.generation;
  e.componentCount = static_cast<uint32_t>(components.size());
  e.parent = object.parent();
  e.drawnCount = 0;
  e.overflow = false;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const KindOfType k = KindOf(components[i]->type(), components[i].get());
    if (k.kind == Kind::Other) continue;
    if (e.drawnCount == ObjectEntry::kMaxDrawn || i > 255 || k.type == 255) {
      e.overflow = true;
      continue;
    }
    e.drawnIndex[e.drawnCount] = static_cast<uint8_t>(i);
    e.drawnType[e.drawnCount] = k.type;
    e.drawnKind[e.drawnCount++] = k.kind;
  }
  return e;
}

// Whether the entry must be looked up again for this object.
bool DrawList::Refresh(const SceneObject& object, const ObjectEntry& e) const {
  const auto components = object.components();
  if (e.generation != object.id().generation || e.componentCount != components.size() || e.parent != object.parent())
    return true;
  for (int i = 0; i < e.drawnCount; ++i)
    if (&components[e.drawnIndex[i]]->type() != drawnTypes_[e.drawnType[i]]) return true;
  return false;
}

const Animator* DrawList::AnimatorOf(const SceneObject& object, FigureState& state, FigureAnimator& found) {
  if (state.animatorAt == AnimatorAt::Unsearched) {
    state.animatorAt = AnimatorAt::None;
    state.ownAnimatorRead = false;
    found.animatorType = nullptr;
    found.animator = nullptr;
    uint8_t depth = 0;
    for (const SceneObject* o = &object; o && !found.animatorType && depth < 255; o = o->parent(), ++depth) {
      const auto own = o->components();
      for (std::size_t i = 0; i < own.size() && i <= 0xffff; ++i)
        if (dynamic_cast<const Animator*>(own[i].get())) {
          found.animatorType = &own[i]->type();
          found.animatorDepth = depth;
          found.animatorIndex = static_cast<uint16_t>(i);
          state.animatorAt = depth == 0 ? AnimatorAt::Own : AnimatorAt::Above;
          break;
        }
    }
  }
  if (state.animatorAt == AnimatorAt::None) return nullptr;
  // The object's own animator stays what it was while its entry holds: components are only
  // ever added to a live object, never taken away.
  if (state.ownAnimatorRead) return found.animator;
  const SceneObject* o = &object;
  for (int d = 0; d < found.animatorDepth && o; ++d) o = o->parent();
  if (!o || found.animatorIndex >= o->components().size()) return nullptr;
  const SceneComponent* c = o->components()[found.animatorIndex].get();
  return &c->type() == found.animatorType ? static_cast<const Animator*>(c) : nullptr;
}

void DrawList::Draw(const SceneObject& object, uint32_t index, SceneComponent* c, Kind kind, uint32_t& order) {
  if (!c->enabled()) return;
  switch (kind) {
    case Kind::Mesh:
      AddMesh(object, *static_cast<MeshRenderer*>(c));
      break;
    case Kind::Figure:
      AddFigure(object, index, *static_cast<SkinnedMeshRenderer*>(c));
      break;
    case Kind::Trail:
      AddTrail(*static_cast<TrailRenderer*>(c));
      break;
    case Kind::Particles:
      AddParticles(*static_cast<ParticleSystem*>(c));
      break;
    case Kind::Bursts:
      AddBursts(*static_cast<BurstEmitter*>(c));
      break;
    case Kind::Rect:
    case Kind::Button:
    case Kind::Text:
      overlayItems_.push_back({static_cast<UIElement*>(c), kind, Depth(object), order++});
      break;
    case Kind::Other:
      break;
  }
}

void DrawList::Build(World& world, Vec2 screen) {
  screen_ = {std::max(1.0f, screen.x), std::max(1.0f, screen.y)};
  BuildCamera(world);
  const int64_t frame = world.time().frameCount;
  if (&world != world_ || world.serial() != worldSerial_ || frame < frame_) {
    // Another world (also one made where the last one was, or the same one started again):
    // nothing remembered applies.
    for (ObjectEntry& e : entries_) e = {};
    for (FigureState& f : figureStates_) f = {};
    for (FigureAnimator& f : figureAnimators_) f = {};
    world_ = &world;
    worldSerial_ = world.serial();
    visitsWorld_ = 0;
    frame_ = -1;
  }
  // Every figure drawn at the frame of the last build read its animator at or after the first
  // build of that frame.
  const uint64_t animatorChanges = Animator::changesEverywhere();
  figureFrame_.animatorsStill = animatorChanges == animatorChangesAtFrame_;
  figureFrame_.previous = frame_;
  if (frame != frame_) animatorChangesAtFrame_ = animatorChanges;
  figureFrame_.count = frame;
  figureFrame_.eye = camera_.eye;
  figureFrame_.dt = std::max(1e-4f, world.time().deltaTime);
  figureFrame_.blendStep = std::min(1.0f, figureFrame_.dt * 6);
  time_ = world.time().time;
  figureBools_ = &world.project().figureBools;

  keys_.clear();
  batches_.clear();
  meshStoresUsed_ = figureStoresUsed_ = 0;
  instanceTotal_ = 0;
  shadows_.count = 0;
  particles_.clear();
  ribbons_.count = 0;
  ribbonIndices_.count = 0;
  overlay_.clear();
  overlayItems_.clear();
  surface_ = {};
  figureTotal_ = glyphs_ = rects_ = 0;
  for (int& b : lastBatch_) b = 0;
  // No figure store yet: the first figure at each detail looks its store up.
  for (int& b : figureBatch_) b = -1;
  for (auto*& target : figureTargets_) target = nullptr;

  // The objects are visited in the world's slot order: a place that holds the same object as
  // last frame, in a world that has made no object and attached no component since, draws
  // through what was kept.
  if (visitsWorld_ != world.serial() || visitsAdditions_ != world.additions()) {
    // Objects made or components attached since: every place is looked at afresh.
    for (Visit& v : visits_) v.draws = Draws::Unknown;
    visitsWorld_ = world.serial();
    visitsAdditions_ = world.additions();
  }
  // A crowd's objects, components and figure states lie apart in memory, each read once a
  // frame: they are asked for a few places ahead, through what was kept of those places (a
  // place whose object has changed asks for lines it will not read, which costs nothing).
  constexpr std::size_t kAhead = 8;
  const auto askAhead = [this](const Visit& v) {
    const auto* object = reinterpret_cast<const char*>(v.object);
    __builtin_prefetch(object);
    if (v.draws != Draws::One) return;
    // A parented object's kept world values lie past its first cache line.
    if (v.parent) __builtin_prefetch(object + 64);
    const auto* component = reinterpret_cast<const char*>(v.component);
    __builtin_prefetch(component);
    __builtin_prefetch(component + 63);
    if (v.kind == Kind::Figure && v.index < figureStates_.size()) __builtin_prefetch(&figureStates_[v.index]);
  };
  for (std::size_t k = 0; k < kAhead && k < visits_.size(); ++k) askAhead(visits_[k]);
  uint32_t order = 0;
  std::size_t place = 0;
  world.ForEachObject([&](const SceneObject& object) {
    if (place == visits_.size()) visits_.resize(std::max<std::size_t>(64, visits_.size() * 2));
    if (place + kAhead < visits_.size()) askAhead(visits_[place + kAhead]);
    Visit& visit = visits_[place++];
    if (visit.object != &object || visit.draws == Draws::Unknown || visit.draws == Draws::Several) {
      VisitThrough(object, visit, order);
      return;
    }
    if (visit.draws == Draws::Nothing || !object.activeInHierarchy() || object.destroyed()) return;
    if (object.parent() != visit.parent) {
      VisitThrough(object, visit, order);
      return;
    }
    if (visit.kind == Kind::Figure) {
      // The crowd's case, without the general dispatch.
      const auto& renderer = *static_cast<const SkinnedMeshRenderer*>(visit.component);
      if (renderer.enabled()) AddFigure(object, visit.index, renderer);
      return;
    }
    Draw(object, visit.index, visit.component, visit.kind, order);
  });

  std::sort(overlayItems_.begin(), overlayItems_.end(), [](const OverlayItem& a, const OverlayItem& b) {
    // Labels in the world lie under the screen's own panels and texts.
    if (a.element->worldSpace != b.element->worldSpace) return a.element->worldSpace;
    if (a.depth != b.depth) return a.depth < b.depth;
    if (a.kind != b.kind) return a.kind < b.kind;
    return a.order < b.order;
  });
  for (const OverlayItem& item : overlayItems_) AddOverlay(item);
  // Every figure casts one shadow.
  figureTotal_ = static_cast<int>(shadows_.count);
  for (MeshBatch& batch : batches_)
    if (batch.figures) batch.instanceCount = static_cast<uint32_t>(figureStores_[batch.store].count);
  frame_ = frame;
  // Figures move between batches as they near or leave the eye: any batch may get them all
  // next frame, without growing then.
  const auto figures = static_cast<std::size_t>(figureTotal_);
  for (FrameBuffer<FigureInstance>& store : figureStores_) store.Reserve(figures);
}

void DrawList::AddScreenText(std::string_view text, Vec2 pixel, float pixelSize, Rgba color) {
  const float shadow = std::max(1.0f, pixelSize / 24);
  AddText(text, {pixel.x + shadow, pixel.y - shadow}, pixelSize, 0, {0, 0, 0, 0.6f * color.a});
  AddText(text, pixel, pixelSize, 0, color);
}

bool DrawList::WorldToScreen(Vec3 world, Vec2& pixel) const {
  float clip[4];
  camera_.viewProjection.Project(world, clip);
  if (clip[3] <= 1e-5f) return false;
  pixel = {(clip[0] / clip[3] * 0.5f + 0.5f) * screen_.x, (clip[1] / clip[3] * 0.5f + 0.5f) * screen_.y};
  return true;
}

}  // namespace vorn

#include "engine/physics/detail/BulletPhysicsSystem.h"

#include <btBulletCollisionCommon.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/CrowdBroadphase.h"
#include "engine/physics/detail/ShapeTests.h"
#include "engine/scene/IndexSet.h"
#include "engine/scene/World.h"

namespace vorn::detail {

namespace {

// A contact no farther apart than this counts as touching.
constexpr float kTouchSlop = 1e-4f;
// How far apart Bullet may see shapes that touch where its margin rounds a box's corner.
constexpr float kEdgeRounding = 0.05f;
// Padding of every broadphase box, so a pair exists before its shapes touch.
constexpr float kAabbPad = 0.02f;
// A ray is gathered in pieces this many column widths long, so it stops looking at its first hit.
constexpr float kRayPieceColumns = 16;
// Moving farther than this in one step is a teleport: no sweep from the old place.
constexpr float kMaxSweep = 5.0f;
// Collide-and-slide passes of one character move.
constexpr int kMoveIterations = 4;
// Shapes never shrink below this, metres.
constexpr float kMinSize = 1e-4f;
// A surface whose normal is at least this far up is ground (45 degrees).
constexpr float kGroundNormalY = 0.7071f;

btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 V(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Records of each kind Bullet's pools keep for its pair tests.
constexpr int kBulletPoolSize = 64;

// Bullet's heap goes through the C++ allocator, so allocation counters see it like any other.
void* BulletAllocate(size_t size) { return ::operator new(size); }
void BulletFree(void* p) { ::operator delete(p); }
void RouteBulletHeap() {
  static const bool routed = [] {
    btAlignedAllocSetCustom(BulletAllocate, BulletFree);
    return true;
  }();
  (void)routed;
}

// A collider's shape in world units: what decides whether its Bullet shape must be rebuilt.
struct WorldShape {
  float x = 0, y = 0, z = 0;  // sphere: radius; box: half extents; capsule: radius, half of the straight part
  ColliderShape::Kind kind = ColliderShape::Kind::Sphere;
  int8_t axis = 1;
  bool operator==(const WorldShape&) const = default;
};

// Moves up to this long need no sweep: a shape's own half-thickness.
float SweepBelow(const WorldShape& d) { return d.kind == ColliderShape::Kind::Box ? std::min({d.x, d.y, d.z}) : d.x; }

WorldShape WorldShapeOf(const ColliderShape& local, Vec3 scale) {
  const float s[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  WorldShape w;
  w.kind = local.kind;
  switch (local.kind) {
    case ColliderShape::Kind::Sphere:
      w.x = std::max(std::fabs(local.radius) * std::max({s[0], s[1], s[2]}), kMinSize);
      break;
    case ColliderShape::Kind::Box:
      w.x = std::max(std::fabs(local.size.x) * s[0] * 0.5f, kMinSize);
      w.y = std::max(std::fabs(local.size.y) * s[1] * 0.5f, kMinSize);
      w.z = std::max(std::fabs(local.size.z) * s[2] * 0.5f, kMinSize);
      break;
    case ColliderShape::Kind::Capsule: {
      w.axis = static_cast<int8_t>(std::clamp(local.direction, 0, 2));
      const float across = std::max(s[(w.axis + 1) % 3], s[(w.axis + 2) % 3]);
      w.x = std::max(std::fabs(local.radius) * across, kMinSize);
      w.y = std::max(std::fabs(local.height) * s[w.axis] * 0.5f - w.x, 0.0f);
      break;
    }
  }
  return w;
}

}  // namespace

/// The physics system: the crowd broadphase finds the pairs, Bullet's shape algorithms decide
/// the ones that are not two spheres and give solid pairs their contact points, and Bullet's
/// casts serve sweeps, rays and the character mover against the candidates the broadphase
/// gathers. No Bullet world keeps a tree of the colliders, so moving thousands of them costs
/// only their new boxes.
///
/// Every collider that ever entered owns a body for as long as it lives; one that leaves (its object deactivated) keeps
/// it out of the broadphase, so pooled objects that come and go cost no allocation. Each entry gets a new serial
/// number; pairs are keyed by the two serials, so an object that left and came back meets what it touches again even
/// without a step in between.
class BulletPhysicsSystem final : public PhysicsSystem {
 public:
  explicit BulletPhysicsSystem(World& world);
  ~BulletPhysicsSystem() override;

  void DetectAndDispatch() override;
  void Enter(Collider& collider) override;
  void Leave(Collider& collider) override;
  void Forget(Collider& collider) override;
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, RaycastHit* hit) override;
  bool MoveCharacter(CharacterController& controller, Vec3 displacement, bool& grounded) override;

 private:
  // A box or capsule keeps a Bullet object and shape where it stands. A sphere has neither: it
  // is placed on one of the system's seats when Bullet is asked about it (a crowd's runners are
  // spheres, and this would be most of what each carries).
  struct Solid {
    btCollisionObject object;
    std::unique_ptr<btConvexInternalShape> shape;
    Quat rotation = Quat::Identity();
  };
  // What a step reads of a collider, one cache line. Bodies lie side by side in slot order, in
  // chunks that never move (touches point at them), so the sync walks them as one array.
  struct alignas(64) Body {
    Collider* collider = nullptr;  // null while the slot is empty
    SceneObject* owner = nullptr;
    Vec3 center;
    Vec3 prevCenter;
    WorldShape dims;  // a box or capsule has a Solid in solids_
    uint32_t serial = 0;
    uint8_t layer = 0;  // its object's, as the last sync saw it
    bool active = false;
    bool hasPrev = false;  // prevCenter is where the last detection saw it
    bool sphere = false;   // the collider is a SphereCollider
  };
  static_assert(sizeof(Body) == 64);
  // Bodies a chunk holds.
  static constexpr std::size_t kChunkBodies = 1024;
  struct Touch {
    uint64_t key;
    Body* a;  // the lower serial
    Body* b;
    uint32_t begin, count;  // contacts_, normals facing a; none yet for solid pairs Bullet decides
    bool swept;
  };
  struct Entry {
    SceneObject* a;
    SceneObject* b;
    ObjectId idA, idB;
    Collider* colliderA;
    Collider* colliderB;
    uint32_t serialA, serialB;
    bool trigger;
    uint32_t begin, count;
  };
  struct Sweeper {
    Body* body;
    Vec3 from;  // where the last detection saw it
  };
  struct SweepHit {
    Body* body;
    Vec3 point;
    Vec3 normal;
  };
  // When queries last brought colliders up to date: once per physics step (at its detection)
  // and once per frame phase outside physics steps.
  struct PhaseKey {
    uint64_t detections = 0;
    int64_t frame = -1;
    bool operator==(const PhaseKey&) const = default;
  };

  static bool IsSolid(const Body& b) { return b.dims.kind != ColliderShape::Kind::Sphere; }
  /// A box's or capsule's Bullet object and shape: by the body's slot.
  std::unique_ptr<Solid>& SolidOf(const Body& b) { return solids_[static_cast<std::size_t>(b.collider->physicsSlot_)]; }
  const Solid& SolidOf(const Body& b) const { return *solids_[static_cast<std::size_t>(b.collider->physicsSlot_)]; }
  uint32_t GroupOf(int layer) const { return 1u << (layer & 31); }
  uint32_t MaskOf(int layer) const { return world_.project().collisionMask[layer & 31]; }
  Body& BodyAt(std::size_t slot) { return chunks_[slot / kChunkBodies][slot % kChunkBodies]; }
  const Body& BodyAt(std::size_t slot) const { return chunks_[slot / kChunkBodies][slot % kChunkBodies]; }
  /// Brings the body up to date with its collider; its padded world box into lo and hi.
  void Refresh(Body& b, Vec3& lo, Vec3& hi);
  void RefreshSphere(Body& b, Vec3& lo, Vec3& hi);
  /// The body's Bullet object where the body is: its own, or for a sphere the given seat (a
  /// Bullet call about two bodies puts them on different seats).
  btCollisionObject& Placed(Body& b, int seat = 0);
  /// The body's Bullet shape: its own, or for a sphere the given seat's, sized to it.
  btConvexInternalShape& ShapeOn(Body& b, int seat);
  void RebuildShape(Body& b, const WorldShape& dims);
  template <class Shape, class... Args>
  void Make(Body& b, Args&&... args);
  /// Brings every body in play up to date; at a detection also notes who moved far enough to be swept.
  void Sync(bool detecting = false);
  void SyncForQueries();
  PhaseKey CurrentPhase() const;
  bool Meet(const Body& a, const Body& b) const;
  bool InPlay(const Collider& collider, uint32_t serial, const SceneObject& owner) const;
  PlacedShape ShapeOf(const Body& b) const;
  void TestPair(Body& a, Body& b);
  /// Bullet's contact points of a touching pair, into contacts_; how many there are.
  uint32_t ContactsOf(Touch& t);
  void AddTouch(Body* a, Body* b, uint32_t begin, uint32_t count, bool swept);
  void CollectSweeps();
  void Deliver(const Entry& e, bool sideA);

  World& world_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> unusedBroadphase_;  // the collision world wants one; it stays empty
  std::unique_ptr<btCollisionWorld> collisionWorld_;    // only its pair test is used
  std::vector<std::unique_ptr<Body[]>> chunks_;         // body of slot s: chunks_[s / kChunkBodies][s % kChunkBodies]
  std::size_t slots_ = 0;                               // slots handed out; = broadphase slots
  std::vector<std::unique_ptr<Solid>> solids_;          // by slot: of boxes and capsules
  std::vector<uint32_t> freeSlots_;
  IndexSet live_;                    // the slots of the bodies in play, so a sync passes over no pooled spare
  std::vector<uint32_t> liveSlots_;  // reused by each sync: live_ in order
  CrowdBroadphase broadphase_;
  std::size_t reserved_ = 0;  // colliders the lists below have room for
  uint32_t nextSerial_ = 1;
  uint64_t detections_ = 0;
  PhaseKey synced_;
  bool stale_ = true;  // a collider entered since the last sync
  bool dispatching_ = false;

  // Reused every step.
  std::vector<Touch> touches_;
  std::vector<ContactPoint> contacts_;
  std::vector<Sweeper> sweepers_;
  std::vector<SweepHit> sweepHits_;
  std::vector<btVector3> sweepPoints_;  // of one body's hits: point, normal, point, normal…
  std::vector<uint64_t> previousKeys_;
  std::vector<uint64_t> currentKeys_;
  std::vector<Entry> fresh_;
  Collision collision_;
  btCollisionObject seats_[2];
  btSphereShape seatSpheres_[2]{btSphereShape(1), btSphereShape(1)};
};

namespace {

// Collects every point where two shapes touch, with normals facing `self`.
// Collects the points where two shapes touch, with normals facing `self`. Bullet rounds the
// edges of boxes by their margin, so shapes that touch at an edge may stand a little apart in
// its eyes: then its nearest point stands for the contact.
struct PairContacts final : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self = nullptr;
  std::vector<ContactPoint>* out = nullptr;
  std::size_t begin = 0;
  bool touching = false;  // some point within kTouchSlop: only those count
  btScalar nearest = std::numeric_limits<btScalar>::max();
  btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    const btScalar distance = p.getDistance();
    const bool touches = distance <= kTouchSlop;
    if (touching && !touches) return 0;
    if (!touching && !touches && distance >= nearest) return 0;
    if (touches != touching || !touches) out->resize(begin);  // the first touching point, or a nearer one
    touching = touches;
    nearest = std::min(nearest, distance);
    // Bullet's normal on B points toward A, from the other side toward body 0.
    const btVector3 n = w0->getCollisionObject() == self ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
    out->push_back({V((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5)), V(n)});
    return 0;
  }
};

// Collects every collider a swept shape passes through.
struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
  btCollisionObject* hit = nullptr;
  std::vector<btVector3>* points = nullptr;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    points->push_back(r.m_hitPointLocal);
    points->push_back(r.m_hitNormalLocal);
    return m_closestHitFraction;  // keep looking: every hit counts
  }
};

// The closest solid collider a character's capsule meets.
struct MoveSweep final : btCollisionWorld::ConvexResultCallback {
  btVector3 direction;
  btVector3 normal{0, 0, 0};
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    btVector3 n = r.m_hitNormalLocal;
    if (n.fuzzyZero()) return m_closestHitFraction;
    n.normalize();
    if (n.dot(direction) > 0) n = -n;
    m_closestHitFraction = r.m_hitFraction;
    normal = n;
    return r.m_hitFraction;
  }
};

// Where a ray from `o` along unit `d` leaves the box, or a negative value when it misses it.
float RayExit(Vec3 o, Vec3 d, Vec3 lo, Vec3 hi) {
  float enter = 0, exit = std::numeric_limits<float>::max();
  const float origin[3] = {o.x, o.y, o.z}, dir[3] = {d.x, d.y, d.z};
  const float low[3] = {lo.x, lo.y, lo.z}, high[3] = {hi.x, hi.y, hi.z};
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(dir[i]) < 1e-12f) {
      if (origin[i] < low[i] || origin[i] > high[i]) return -1;
      continue;
    }
    float t1 = (low[i] - origin[i]) / dir[i], t2 = (high[i] - origin[i]) / dir[i];
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    exit = std::min(exit, t2);
  }
  return exit >= enter ? exit : -1;
}

void ShapeBox(const btCollisionShape& shape, const btTransform& at, Vec3& lo, Vec3& hi) {
  btVector3 l, h;
  shape.getAabb(at, l, h);
  lo = V(l) - Vec3{kAabbPad, kAabbPad, kAabbPad};
  hi = V(h) + Vec3{kAabbPad, kAabbPad, kAabbPad};
}

}  // namespace

BulletPhysicsSystem::BulletPhysicsSystem(World& world) : world_(world) {
  RouteBulletHeap();
  // Bullet is only asked about one or two pairs at a time, each test giving its algorithm and
  // contact record back at once. Its default pools hold 4,096 of each, 4.4 MB that every world
  // would fill in as it is made.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = kBulletPoolSize;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = kBulletPoolSize;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  unusedBroadphase_ = std::make_unique<btDbvtBroadphase>();
  collisionWorld_ = std::make_unique<btCollisionWorld>(dispatcher_.get(), unusedBroadphase_.get(), config_.get());
  chunks_.reserve(64);
  broadphase_.Reserve(256);
  touches_.reserve(256);
  contacts_.reserve(1024);
  sweepHits_.reserve(64);
  sweepers_.reserve(256);
  sweepPoints_.reserve(64);
  previousKeys_.reserve(256);
  currentKeys_.reserve(256);
  fresh_.reserve(256);
  collision_.contacts.reserve(16);
}

BulletPhysicsSystem::~BulletPhysicsSystem() {
  for (std::size_t slot = 0; slot < slots_; ++slot) {
    const Body& b = BodyAt(slot);
    if (!b.collider) continue;
    b.collider->physics_ = nullptr;
    b.collider->physicsSlot_ = -1;
  }
  chunks_.clear();
  collisionWorld_.reset();
  unusedBroadphase_.reset();
  dispatcher_.reset();
  config_.reset();
}

// Registration.

void BulletPhysicsSystem::Enter(Collider& c) {
  Body* body;
  if (c.physicsSlot_ < 0) {
    std::size_t slot;
    if (!freeSlots_.empty()) {
      slot = freeSlots_.back();
      freeSlots_.pop_back();
    } else {
      slot = slots_++;
      if (slot / kChunkBodies == chunks_.size()) chunks_.push_back(std::make_unique<Body[]>(kChunkBodies));
    }
    c.physicsSlot_ = static_cast<int32_t>(slot);
    body = &BodyAt(slot);
    body->collider = &c;
    body->owner = &c.object();
    body->layer = static_cast<uint8_t>(body->owner->layer() & 31);
    if (solids_.size() < slots_) solids_.resize(slots_);
    body->sphere = dynamic_cast<const SphereCollider*>(&c) != nullptr;
    // The shape as it is now, so a first entry later on (a pooled copy) allocates nothing.
    RebuildShape(*body, WorldShapeOf(c.LocalShape(), body->owner->lossyScale()));
    // Room for what the scene holds now, so steps in a steady state allocate nothing: the
    // per-step lists grow with the colliders, at the time colliders are made. A step's touches
    // run to a few hundredths of the colliders in a battle of 40,000 runners (and in the horde);
    // the room below is a touch for every second collider at least. Rooms four to eight times
    // these cost that battle 130 bytes of resident memory a clone.
    const std::size_t n = slots_;
    if (n > reserved_) {
      reserved_ = 2 * n;
      broadphase_.Reserve(reserved_);
      touches_.reserve(reserved_ / 2);
      contacts_.reserve(reserved_);
      previousKeys_.reserve(reserved_ / 2);
      currentKeys_.reserve(reserved_ / 2);
      fresh_.reserve(reserved_ / 4);
      sweepers_.reserve(reserved_ / 4);
      freeSlots_.reserve(reserved_);
      solids_.reserve(reserved_);
      live_.Reserve(reserved_);
      liveSlots_.reserve(reserved_);
    }
    broadphase_.Resize(n);
  } else {
    body = &BodyAt(static_cast<std::size_t>(c.physicsSlot_));
    if (body->active) return;
  }
  body->active = true;
  live_.Insert(static_cast<std::size_t>(c.physicsSlot_));
  body->serial = nextSerial_++;
  if (nextSerial_ == 0) nextSerial_ = 1;
  body->hasPrev = false;
  stale_ = true;
}

void BulletPhysicsSystem::Leave(Collider& c) {
  if (c.physicsSlot_ < 0) return;
  Body& b = BodyAt(static_cast<std::size_t>(c.physicsSlot_));
  b.active = false;
  b.hasPrev = false;
  live_.Erase(static_cast<std::size_t>(c.physicsSlot_));
  broadphase_.Clear(static_cast<uint32_t>(c.physicsSlot_));
}

void BulletPhysicsSystem::Forget(Collider& c) {
  if (c.physicsSlot_ >= 0) {
    // The slot stays empty until a new collider takes it, so no other body moves.
    const auto slot = static_cast<uint32_t>(c.physicsSlot_);
    solids_[slot].reset();
    BodyAt(slot) = Body{};
    live_.Erase(slot);
    freeSlots_.push_back(slot);
    broadphase_.Clear(slot);
  }
  c.physicsSlot_ = -1;
  c.physics_ = nullptr;
}

// Bringing bodies up to date.

void BulletPhysicsSystem::RebuildShape(Body& b, const WorldShape& d) {
  b.dims = d;
  switch (d.kind) {
    case ColliderShape::Kind::Sphere:
      SolidOf(b).reset();  // sized on its seat when Bullet is asked
      break;
    case ColliderShape::Kind::Box:
      Make<btBoxShape>(b, btVector3(d.x, d.y, d.z));
      break;
    case ColliderShape::Kind::Capsule:
      if (d.axis == 0)
        Make<btCapsuleShapeX>(b, d.x, 2 * d.y);
      else if (d.axis == 2)
        Make<btCapsuleShapeZ>(b, d.x, 2 * d.y);
      else
        Make<btCapsuleShape>(b, d.x, 2 * d.y);
      break;
  }
}

// A body whose shape changes size keeps its shape's storage: a shape of the same class is made
// again where the old one was, the same as a new one but without an allocation (a pulsing
// fortress resizes its box every frame).
template <class Shape, class... Args>
void BulletPhysicsSystem::Make(Body& b, Args&&... args) {
  std::unique_ptr<Solid>& made = SolidOf(b);
  if (!made) {
    made = std::make_unique<Solid>();
    made->object.setUserPointer(&b);
  }
  Solid& solid = *made;
  btCollisionShape* old = solid.shape.get();
  if (old && typeid(*old) == typeid(Shape)) {
    auto* same = static_cast<Shape*>(old);
    same->~Shape();
    new (same) Shape(std::forward<Args>(args)...);
    solid.object.setCollisionShape(same);
    return;
  }
  solid.shape = std::make_unique<Shape>(std::forward<Args>(args)...);
  solid.object.setCollisionShape(solid.shape.get());
}

// The crowd's case, read straight from the sphere: no shape record, and for a centred sphere no
// rotation. Inline: the sync calls it for every runner each step.
[[gnu::always_inline]] inline void BulletPhysicsSystem::RefreshSphere(Body& b, Vec3& lo, Vec3& hi) {
  const SceneObject& o = *b.owner;
  b.layer = static_cast<uint8_t>(o.layer() & 31);
  const auto& sphere = static_cast<const SphereCollider&>(*b.collider);
  const Vec3 scale = o.lossyScale();
  const float radius = std::max(
      std::fabs(sphere.radius) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}), kMinSize);
  if (radius != b.dims.x) RebuildShape(b, {radius, 0, 0, ColliderShape::Kind::Sphere, 1});
  const Vec3 c = sphere.center;
  // from locals, not read back from the body just written
  const Vec3 center = c.x == 0 && c.y == 0 && c.z == 0 ? o.position() : o.TransformPoint(c);
  const float r = radius + kAabbPad;
  b.center = center;
  lo = {center.x - r, center.y - r, center.z - r};
  hi = {center.x + r, center.y + r, center.z + r};
}

void BulletPhysicsSystem::Refresh(Body& b, Vec3& lo, Vec3& hi) {
  if (b.sphere) {
    RefreshSphere(b, lo, hi);
    return;
  }
  const SceneObject& o = *b.owner;
  b.layer = static_cast<uint8_t>(o.layer() & 31);
  const ColliderShape local = b.collider->LocalShape();
  const WorldShape dims = WorldShapeOf(local, o.lossyScale());
  if (!(dims == b.dims)) RebuildShape(b, dims);
  b.center = o.TransformPoint(local.center);
  const Quat rotation = o.rotation();
  if (dims.kind == ColliderShape::Kind::Sphere) {
    // a sphere's box needs no rotation, and it waits for Placed
    const float r = dims.x + kAabbPad;
    lo = b.center - Vec3{r, r, r};
    hi = b.center + Vec3{r, r, r};
    return;
  }
  Solid& solid = *SolidOf(b);
  solid.rotation = rotation;
  solid.object.setWorldTransform(btTransform(Bt(rotation), Bt(b.center)));
  ShapeBox(*solid.shape, solid.object.getWorldTransform(), lo, hi);
}

btConvexInternalShape& BulletPhysicsSystem::ShapeOn(Body& b, int seat) {
  if (IsSolid(b)) return *SolidOf(b)->shape;
  btSphereShape& sphere = seatSpheres_[seat];
  sphere.setUnscaledRadius(b.dims.x);
  return sphere;
}

btCollisionObject& BulletPhysicsSystem::Placed(Body& b, int seat) {
  if (IsSolid(b)) return SolidOf(b)->object;
  btCollisionObject& o = seats_[seat];
  o.setCollisionShape(&ShapeOn(b, seat));
  o.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(b.center)));
  o.setUserPointer(&b);
  return o;
}

void BulletPhysicsSystem::Sync(bool detecting) {
  if (detecting) sweepers_.clear();
  // Only the bodies in play are visited, in slot order: listed first, so that the pass below
  // looks ahead by place in the list.
  liveSlots_.clear();
  for (std::size_t slot = live_.FindFirst(); slot != IndexSet::npos; slot = live_.FindNext(slot + 1))
    liveSlots_.push_back(static_cast<uint32_t>(slot));
  // A crowd's objects and colliders lie a block apart at best, and this pass is bound by
  // fetching them: bodies far ahead are asked for first, what they point at nearer.
  constexpr std::size_t kBodyAhead = 16, kOwnerAhead = 8;
  const std::size_t count = liveSlots_.size();
  for (std::size_t k = 0; k < kBodyAhead && k < count; ++k) __builtin_prefetch(&BodyAt(liveSlots_[k]));
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kBodyAhead < count) __builtin_prefetch(&BodyAt(liveSlots_[i + kBodyAhead]));
    if (i + kOwnerAhead < count) {
      const uint32_t ahead = liveSlots_[i + kOwnerAhead];
      const Body& next = BodyAt(ahead);
      next.owner->PrefetchTransform();
      if (next.sphere) __builtin_prefetch(&static_cast<const SphereCollider&>(*next.collider).radius);
      broadphase_.Prefetch(ahead);
    }
    const uint32_t slot = liveSlots_[i];
    Body& b = BodyAt(slot);
    Vec3 lo, hi;
    if (b.sphere)
      RefreshSphere(b, lo, hi);
    else
      Refresh(b, lo, hi);
    broadphase_.Set(slot, lo, hi, GroupOf(b.layer), MaskOf(b.layer));
    if (!detecting) continue;
    // A body that moved more than its own half-thickness since the last detection could have
    // passed something thin: it is swept over the way it came.
    if (b.hasPrev) {
      const float distance = (b.center - b.prevCenter).Length();
      if (distance > SweepBelow(b.dims) && distance <= kMaxSweep) sweepers_.push_back({&b, b.prevCenter});
    }
    b.prevCenter = b.center;
    b.hasPrev = true;
  }
  broadphase_.Update();
  stale_ = false;
}

BulletPhysicsSystem::PhaseKey BulletPhysicsSystem::CurrentPhase() const {
  const FrameTime& t = world_.time();
  return {detections_, t.inPhysicsStep ? -1 : t.frameCount};
}

void BulletPhysicsSystem::SyncForQueries() {
  const PhaseKey now = CurrentPhase();
  if (!stale_ && now == synced_) return;
  Sync();
  synced_ = now;
}

// Detection.

bool BulletPhysicsSystem::Meet(const Body& a, const Body& b) const {
  return a.active && b.active && a.owner != b.owner && !a.owner->destroyed() && !b.owner->destroyed() &&
         world_.project().LayersCollide(a.owner->layer(), b.owner->layer());
}

void BulletPhysicsSystem::AddTouch(Body* a, Body* b, uint32_t begin, uint32_t count, bool swept) {
  if (a->serial > b->serial) {
    std::swap(a, b);
    for (uint32_t i = begin; i < begin + count; ++i) contacts_[i].normal = -contacts_[i].normal;
  }
  touches_.push_back({(uint64_t{a->serial} << 32) | b->serial, a, b, begin, count, swept});
}

PlacedShape BulletPhysicsSystem::ShapeOf(const Body& b) const {
  PlacedShape p;
  p.center = b.center;
  if (IsSolid(b)) p.rotation = SolidOf(b).rotation;
  switch (b.dims.kind) {
    case ColliderShape::Kind::Sphere:
      p.kind = PlacedShape::Kind::Sphere;
      p.size = {b.dims.x, b.dims.x, b.dims.x};
      break;
    case ColliderShape::Kind::Box:
      p.kind = PlacedShape::Kind::Box;
      p.size = {b.dims.x, b.dims.y, b.dims.z};
      break;
    case ColliderShape::Kind::Capsule:
      p.kind = PlacedShape::Kind::Capsule;
      p.size = {b.dims.x, b.dims.x, b.dims.x};
      p.halfLength = b.dims.y;
      p.axis = b.dims.axis;
      break;
  }
  return p;
}

void BulletPhysicsSystem::TestPair(Body& a, Body& b) {
  if (!Meet(a, b)) return;
  const auto begin = static_cast<uint32_t>(contacts_.size());
  if (a.dims.kind == ColliderShape::Kind::Sphere && b.dims.kind == ColliderShape::Kind::Sphere) {
    // The crowd's own case: two spheres touch when their centres are no farther apart than the
    // radii, and their one contact lies midway between the surfaces.
    const Vec3 d = a.center - b.center;
    const float distance = d.Length();
    if (distance - (a.dims.x + b.dims.x) > kTouchSlop) return;
    const Vec3 n = distance > 1e-7f ? d / distance : Vec3{1, 0, 0};
    contacts_.push_back({((a.center - n * a.dims.x) + (b.center + n * b.dims.x)) * 0.5f, n});
    AddTouch(&a, &b, begin, 1, false);
    return;
  }
  // Whether they touch is decided here every step; the contact points of a solid pair only
  // when the pair is new (ContactsOf).
  if (ShapesTouch(ShapeOf(a), ShapeOf(b), kTouchSlop)) AddTouch(&a, &b, begin, 0, false);
}

uint32_t BulletPhysicsSystem::ContactsOf(Touch& t) {
  t.begin = static_cast<uint32_t>(contacts_.size());
  PairContacts found;
  btCollisionObject& a = Placed(*t.a, 0);
  btCollisionObject& b = Placed(*t.b, 1);
  found.self = &a;
  found.out = &contacts_;
  found.begin = contacts_.size();
  found.m_closestDistanceThreshold = kEdgeRounding;
  collisionWorld_->contactPairTest(&a, &b, found);
  t.count = static_cast<uint32_t>(contacts_.size()) - t.begin;
  return t.count;
}

void BulletPhysicsSystem::CollectSweeps() {
  for (const Sweeper& sweeper : sweepers_) {
    Body& s = *sweeper.body;
    if (!s.active) continue;
    const Vec3 moved = s.center - sweeper.from;
    btCollisionObject& mover = Placed(s);  // seat 0, the others take seat 1
    const btConvexShape& shape = static_cast<const btConvexShape&>(*mover.getCollisionShape());
    const btTransform to = mover.getWorldTransform();
    btTransform from = to;
    from.setOrigin(Bt(s.center - moved));
    Vec3 lo, hi, fromLo, fromHi;
    ShapeBox(shape, to, lo, hi);
    ShapeBox(shape, from, fromLo, fromHi);
    sweepHits_.clear();
    const uint32_t mask = MaskOf(s.layer);
    broadphase_.Query(Min(lo, fromLo), Max(hi, fromHi), [&](uint32_t slot) {
      Body& other = BodyAt(slot);
      if (&other == &s || (GroupOf(other.layer) & mask) == 0 || !Meet(s, other)) return;
      std::vector<btVector3>& points = sweepPoints_;
      points.clear();
      SweepCollector collector;
      collector.points = &points;
      btCollisionObject& placed = Placed(other, 1);
      btCollisionWorld::objectQuerySingle(&shape, from, to, &placed, placed.getCollisionShape(),
                                          placed.getWorldTransform(), collector, 0);
      for (std::size_t i = 0; i + 1 < points.size(); i += 2)
        sweepHits_.push_back({&other, V(points[i]), V(points[i + 1])});
    });
    for (const SweepHit& h : sweepHits_) {
      Vec3 n = h.normal.Normalized();
      if (Vec3::Dot(n, moved) > 0) n = -n;
      const auto begin = static_cast<uint32_t>(contacts_.size());
      contacts_.push_back({h.point, n});
      AddTouch(&s, h.body, begin, 1, true);
    }
  }
}

void BulletPhysicsSystem::DetectAndDispatch() {
  if (dispatching_) return;  // a call of this step ran another step
  ++detections_;
  Sync(true);
  synced_ = {detections_, -1};

  touches_.clear();
  contacts_.clear();
  broadphase_.ForEachPair([this](uint32_t a, uint32_t b) { TestPair(BodyAt(a), BodyAt(b)); });
  CollectSweeps();

  // New pairs: touching now, not touching at the previous detection. Both lists are sorted.
  std::sort(touches_.begin(), touches_.end(),
            [](const Touch& x, const Touch& y) { return x.key != y.key ? x.key < y.key : (!x.swept && y.swept); });
  currentKeys_.clear();
  fresh_.clear();
  std::size_t p = 0;
  for (std::size_t i = 0; i < touches_.size(); ++i) {
    Touch& t = touches_[i];
    if (i > 0 && touches_[i - 1].key == t.key) continue;
    while (p < previousKeys_.size() && previousKeys_[p] < t.key) ++p;
    const bool known = p < previousKeys_.size() && previousKeys_[p] == t.key;
    const bool trigger = t.a->collider->isTrigger || t.b->collider->isTrigger;
    // A new solid pair starts with Bullet's contact points; without any it does not touch yet.
    if (!known && !trigger && t.count == 0 && ContactsOf(t) == 0) continue;
    currentKeys_.push_back(t.key);
    if (known) continue;
    fresh_.push_back({t.a->owner, t.b->owner, t.a->owner->id(), t.b->owner->id(), t.a->collider, t.b->collider,
                      t.a->serial, t.b->serial, trigger, t.begin, t.count});
  }
  previousKeys_.swap(currentKeys_);

  // The contact rule (see PhysicsSystem.h): each pair is checked just before its first call.
  dispatching_ = true;
  for (const Entry& e : fresh_) {
    if (!world_.IsAlive(e.idA) || !world_.IsAlive(e.idB)) continue;  // a scene loaded by an earlier call
    if (!InPlay(*e.colliderA, e.serialA, *e.a) || !InPlay(*e.colliderB, e.serialB, *e.b)) continue;
    Deliver(e, true);
    Deliver(e, false);
  }
  dispatching_ = false;
}

bool BulletPhysicsSystem::InPlay(const Collider& c, uint32_t serial, const SceneObject& owner) const {
  if (owner.destroyed() || c.physicsSlot_ < 0) return false;
  const Body& b = BodyAt(static_cast<std::size_t>(c.physicsSlot_));
  return b.active && b.serial == serial;
}

void BulletPhysicsSystem::Deliver(const Entry& e, bool sideA) {
  // Removed under us: a scene loaded by the first call of the pair.
  if (!world_.IsAlive(e.idA) || !world_.IsAlive(e.idB)) return;
  SceneObject* self = sideA ? e.a : e.b;
  SceneObject* other = sideA ? e.b : e.a;
  Collider& otherCollider = *(sideA ? e.colliderB : e.colliderA);
  // Once this side is destroyed by one of its own components, the rest of them hear no more.
  const bool wasDestroyed = self->destroyed();
  const auto told = [&](std::size_t i) {
    return i < self->components().size() && (wasDestroyed || !self->destroyed());
  };
  if (e.trigger) {
    for (std::size_t i = 0; told(i); ++i) self->components()[i]->OnTriggerEntry(otherCollider);
    return;
  }
  collision_.other = other;
  collision_.otherCollider = &otherCollider;
  collision_.contacts.clear();
  for (uint32_t i = e.begin; i < e.begin + e.count; ++i) {
    ContactPoint c = contacts_[i];
    if (!sideA) c.normal = -c.normal;
    collision_.contacts.push_back(c);
  }
  for (std::size_t i = 0; told(i); ++i) self->components()[i]->OnCollisionStart(collision_);
}

// Queries.

bool BulletPhysicsSystem::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, RaycastHit* hit) {
  const float length = direction.Length();
  if (layerMask == 0 || !(maxDistance > 0) || !(length > 1e-12f)) return false;
  const Vec3 dir = direction / length;
  SyncForQueries();
  // Clip the ray to the colliders' bounds so an endless ray keeps a precise hit distance.
  Vec3 lo, hi;
  if (!broadphase_.Bounds(lo, hi)) return false;
  const float exit = RayExit(origin, dir, lo, hi);
  if (exit < 0) return false;
  const float reach = std::min(maxDistance, exit + 1.0f);
  const btVector3 from = Bt(origin), to = Bt(origin + dir * reach);
  const btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
  btCollisionWorld::ClosestRayResultCallback ray(from, to);
  Body* hitBody = nullptr;
  ray.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // tighter than the default caster
  // Piece by piece from the origin, so the search ends at the piece of the first hit.
  const float piece = std::max(kRayPieceColumns * broadphase_.ColumnWidth(), 1.0f);
  for (float start = 0; start < reach; start += piece) {
    const float end = std::min(reach, start + piece);
    const Vec3 a = origin + dir * start, b = origin + dir * end;
    broadphase_.Query(Min(a, b), Max(a, b), [&](uint32_t slot) {
      Body& body = BodyAt(slot);
      if ((GroupOf(body.layer) & layerMask) == 0 || !body.active || body.owner->destroyed()) return;
      btCollisionObject& placed = Placed(body);
      const btScalar before = ray.m_closestHitFraction;
      btCollisionWorld::rayTestSingle(fromT, toT, &placed, placed.getCollisionShape(), placed.getWorldTransform(), ray);
      if (ray.m_closestHitFraction < before) hitBody = &body;  // the seat a sphere sat on is the next one's
    });
    if (ray.hasHit() && ray.m_closestHitFraction * reach <= end) break;
  }
  if (!ray.hasHit()) return false;
  if (hit) {
    hit->point = V(ray.m_hitPointWorld);
    const btVector3 n = ray.m_hitNormalWorld;
    hit->normal = n.fuzzyZero() ? -dir : V(n.normalized());
    hit->distance = ray.m_closestHitFraction * reach;
    hit->collider = hitBody->collider;
  }
  return true;
}

bool BulletPhysicsSystem::MoveCharacter(CharacterController& controller, Vec3 displacement, bool& grounded) {
  grounded = false;
  SceneObject& o = controller.object();
  if (controller.physicsSlot_ < 0 || !BodyAt(static_cast<std::size_t>(controller.physicsSlot_)).active) {
    o.SetPosition(o.position() + displacement);
    return false;
  }
  SyncForQueries();
  const auto slot = static_cast<uint32_t>(controller.physicsSlot_);
  Body& self = BodyAt(slot);
  Vec3 selfLo, selfHi;
  Refresh(self, selfLo, selfHi);  // where the object stands now, whatever the last sync saw
  const btQuaternion rotation =
      IsSolid(self) ? SolidOf(self)->object.getWorldTransform().getRotation() : btQuaternion::getIdentity();
  // Its shape, if a sphere, on seat 1: the others take seat 0.
  const btConvexShape& shape = ShapeOn(self, 1);
  const float gap = std::max(controller.skinWidth, 0.001f);
  const uint32_t mask = MaskOf(self.layer);
  const Vec3 start = self.center;
  Vec3 at = start;
  Vec3 remaining = displacement;
  bool touched = false;
  for (int pass = 0; pass < kMoveIterations; ++pass) {
    const float length = remaining.Length();
    if (length < 1e-6f) break;
    const Vec3 dir = remaining / length;
    const btTransform fromT(rotation, Bt(at)), toT(rotation, Bt(at + remaining));
    Vec3 lo, hi, toLo, toHi;
    ShapeBox(shape, fromT, lo, hi);
    ShapeBox(shape, toT, toLo, toHi);
    MoveSweep sweep;
    sweep.direction = Bt(dir);
    broadphase_.Query(Min(lo, toLo), Max(hi, toHi), [&](uint32_t other) {
      Body& b = BodyAt(other);
      if (&b == &self || (GroupOf(b.layer) & mask) == 0) return;
      if (!b.active || b.collider->isTrigger || b.owner == self.owner || b.owner->destroyed()) return;
      btCollisionObject& placed = Placed(b);
      btCollisionWorld::objectQuerySingle(&shape, fromT, toT, &placed, placed.getCollisionShape(),
                                          placed.getWorldTransform(), sweep, 0);
    });
    if (!sweep.hasHit()) {
      at = at + remaining;
      break;
    }
    touched = true;
    const Vec3 n = V(sweep.normal);
    if (n.y >= kGroundNormalY) grounded = true;
    // Stop `gap` short of the surface (measured along its normal), then slide along it.
    const float approach = std::max(-Vec3::Dot(dir, n), 0.05f);
    const float travel = std::max(0.0f, sweep.m_closestHitFraction * length - gap / approach);
    at = at + dir * travel;
    const Vec3 left = remaining - dir * travel;
    remaining = left - n * Vec3::Dot(left, n);
  }
  o.SetPosition(o.position() + (at - start));
  Refresh(self, selfLo, selfHi);
  broadphase_.Moved(slot, selfLo, selfHi);
  return touched;
}

std::unique_ptr<PhysicsSystem> MakeBulletPhysicsSystem(World& world) {
  return std::make_unique<BulletPhysicsSystem>(world);
}

}  // namespace vorn::detail

#include "engine/physics/detail/BulletPhysicsSystem.h"

#include <btBulletCollisionCommon.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"

namespace vorn::detail {

namespace {

// A contact no farther apart than this counts as touching.
constexpr float kTouchSlop = 1e-4f;
// Padding of every broadphase box, so a pair exists before its shapes touch.
constexpr float kAabbPad = 0.02f;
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
  ColliderShape::Kind kind = ColliderShape::Kind::Sphere;
  float x = 0, y = 0, z = 0;  // sphere: radius; box: half extents; capsule: radius, half of the straight part
  int axis = 1;
  bool operator==(const WorldShape&) const = default;
};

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
      w.axis = std::clamp(local.direction, 0, 2);
      const float across = std::max(s[(w.axis + 1) % 3], s[(w.axis + 2) % 3]);
      w.x = std::max(std::fabs(local.radius) * across, kMinSize);
      w.y = std::max(std::fabs(local.height) * s[w.axis] * 0.5f - w.x, 0.0f);
      break;
    }
  }
  return w;
}

}  // namespace

/// The physics system on Bullet's collision world (dynamic AABB tree broadphase, no dynamics).
///
/// Every collider that ever entered owns a Bullet collision object for as long as it lives,
/// added to Bullet's world at the first sync after it entered (by then whoever made it has
/// placed and sized it). One that leaves (its object deactivated) stays in Bullet's world but is
/// filtered out of every pair and query, so pooled objects that come and go cost no allocation. Each entry gets a new
/// serial number; pairs are keyed by the two serials, so an object that left and came back
/// meets what it touches again even without a step in between.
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
  struct Body {
    btCollisionObject object;
    std::unique_ptr<btConvexInternalShape> shape;
    WorldShape dims;
    Collider* collider = nullptr;
    SceneObject* owner = nullptr;
    uint32_t serial = 0;
    int layer = -1;
    bool active = false;
    bool added = false;      // in Bullet's world (from the first sync after it entered)
    bool hasPrev = false;    // prevCenter is where the last detection saw it
    bool forceAabb = true;   // look for pairs even if the box did not grow
    float sweepBelow = 0;    // moves up to this long need no sweep
    Vec3 center;
    Vec3 prevCenter;
  };
  struct Touch {
    uint64_t key;
    Body* a;  // the lower serial
    Body* b;
    uint32_t begin, count;  // contacts_, normals facing a
    bool swept;
  };
  struct Entry {
    SceneObject* a;
    SceneObject* b;
    ObjectId idA, idB;
    Collider* colliderA;
    Collider* colliderB;
    bool trigger;
    uint32_t begin, count;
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

  static Body& BodyOf(const btCollisionObject* o) { return *static_cast<Body*>(o->getUserPointer()); }
  int GroupOf(int layer) const { return static_cast<int>(1u << (layer & 31)); }
  int MaskOf(int layer) const { return static_cast<int>(world_.project().collisionMask[layer & 31]); }
  void SetFilter(Body& b, bool inWorld) const;
  void Refresh(Body& b);
  void RebuildShape(Body& b, const WorldShape& dims);
  void UpdateAabb(Body& b);
  void Sync();
  void SyncForQueries();
  PhaseKey CurrentPhase() const;
  bool Meet(const Body& a, const Body& b) const;
  void AddTouch(Body* a, Body* b, uint32_t begin, uint32_t count, bool swept);
  void CollectManifolds();
  void CollectSweeps();
  void Deliver(const Entry& e, bool sideA);

  World& world_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btCollisionWorld> collisionWorld_;
  std::vector<std::unique_ptr<Body>> bodies_;
  uint32_t nextSerial_ = 1;
  uint64_t detections_ = 0;
  PhaseKey synced_;
  bool stale_ = true;  // a collider entered since the last sync
  bool dispatching_ = false;

  // Reused every step.
  std::vector<Touch> touches_;
  std::vector<ContactPoint> contacts_;
  std::vector<SweepHit> sweepHits_;
  std::vector<uint64_t> previousKeys_;
  std::vector<uint64_t> currentKeys_;
  std::vector<Entry> fresh_;
  Collision collision_;
};

namespace {

// Collects every collider a swept shape passes through.
struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
  const btCollisionObject* self;
  uint32_t mask;
  void (*record)(void* context, const btCollisionObject* hit, const btVector3& point, const btVector3& normal);
  void* context;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != self && (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) != 0;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    record(context, r.m_hitCollisionObject, r.m_hitPointLocal, r.m_hitNormalLocal);
    return m_closestHitFraction;  // keep looking: every hit counts
  }
};

// The closest solid collider a character's capsule meets.
struct MoveSweep final : btCollisionWorld::ConvexResultCallback {
  const btCollisionObject* self;
  const SceneObject* owner;
  uint32_t mask;
  btVector3 direction;
  btVector3 normal{0, 0, 0};
  bool (*solid)(const btCollisionObject* o, const SceneObject* owner);

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (proxy->m_clientObject == self || (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0)
      return false;
    return solid(static_cast<const btCollisionObject*>(proxy->m_clientObject), owner);
  }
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

// The closest collider on the mask's layers along a ray.
struct RayClosest final : btCollisionWorld::ClosestRayResultCallback {
  RayClosest(const btVector3& from, const btVector3& to, uint32_t layerMask)
      : ClosestRayResultCallback(from, to), mask(layerMask) {}
  uint32_t mask;
  bool (*usable)(const btCollisionObject* o) = nullptr;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) != 0 &&
           usable(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
};

// Where a ray from `o` along unit `d` leaves the box, or a negative value when it misses it.
float RayExit(Vec3 o, Vec3 d, const btVector3& lo, const btVector3& hi) {
  float enter = 0, exit = std::numeric_limits<float>::max();
  const float origin[3] = {o.x, o.y, o.z}, dir[3] = {d.x, d.y, d.z};
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(dir[i]) < 1e-12f) {
      if (origin[i] < lo[i] || origin[i] > hi[i]) return -1;
      continue;
    }
    float t1 = (lo[i] - origin[i]) / dir[i], t2 = (hi[i] - origin[i]) / dir[i];
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    exit = std::min(exit, t2);
  }
  return exit >= enter ? exit : -1;
}

}  // namespace

BulletPhysicsSystem::BulletPhysicsSystem(World& world) : world_(world) {
  RouteBulletHeap();
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  // Pairs are found by one tree-against-tree pass a step rather than a query per moved box:
  // cheaper for crowds that all move every step, and it finds pairs of bodies at rest too.
  broadphase_->m_deferedcollide = true;
  collisionWorld_ = std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(), config_.get());
  collisionWorld_->getDispatchInfo().m_deterministicOverlappingPairs = false;  // ours sorts itself
  bodies_.reserve(256);
  touches_.reserve(256);
  contacts_.reserve(1024);
  sweepHits_.reserve(64);
  previousKeys_.reserve(256);
  currentKeys_.reserve(256);
  fresh_.reserve(256);
  collision_.contacts.reserve(16);
}

BulletPhysicsSystem::~BulletPhysicsSystem() {
  for (auto& b : bodies_) {
    if (b->added) collisionWorld_->removeCollisionObject(&b->object);
    b->collider->physics_ = nullptr;
    b->collider->physicsSlot_ = -1;
  }
  bodies_.clear();
  collisionWorld_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  config_.reset();
}

// Registration.

void BulletPhysicsSystem::SetFilter(Body& b, bool inWorld) const {
  btBroadphaseProxy* proxy = b.object.getBroadphaseHandle();
  if (!proxy) return;
  proxy->m_collisionFilterGroup = inWorld ? GroupOf(b.layer) : 0;
  proxy->m_collisionFilterMask = inWorld ? MaskOf(b.layer) : 0;
}

void BulletPhysicsSystem::Enter(Collider& c) {
  Body* body;
  if (c.physicsSlot_ < 0) {
    auto fresh = std::make_unique<Body>();
    body = fresh.get();
    body->collider = &c;
    body->owner = &c.object();
    body->layer = body->owner->layer();
    body->object.setUserPointer(body);
    c.physicsSlot_ = static_cast<int32_t>(bodies_.size());
    bodies_.push_back(std::move(fresh));
  } else {
    body = bodies_[static_cast<std::size_t>(c.physicsSlot_)].get();
    if (body->active) return;
  }
  body->active = true;
  body->serial = nextSerial_++;
  if (nextSerial_ == 0) nextSerial_ = 1;
  body->hasPrev = false;
  body->forceAabb = true;
  body->object.forceActivationState(DISABLE_DEACTIVATION);
  SetFilter(*body, true);
  stale_ = true;
}

void BulletPhysicsSystem::Leave(Collider& c) {
  if (c.physicsSlot_ < 0) return;
  Body& b = *bodies_[static_cast<std::size_t>(c.physicsSlot_)];
  b.active = false;
  b.hasPrev = false;
  b.object.forceActivationState(DISABLE_SIMULATION);
  SetFilter(b, false);
}

void BulletPhysicsSystem::Forget(Collider& c) {
  if (c.physicsSlot_ >= 0) {
    const auto slot = static_cast<std::size_t>(c.physicsSlot_);
    if (bodies_[slot]->added) collisionWorld_->removeCollisionObject(&bodies_[slot]->object);
    if (slot + 1 != bodies_.size()) {
      bodies_[slot] = std::move(bodies_.back());
      bodies_[slot]->collider->physicsSlot_ = static_cast<int32_t>(slot);
    }
    bodies_.pop_back();
  }
  c.physicsSlot_ = -1;
  c.physics_ = nullptr;
}

// Bringing bodies up to date.

void BulletPhysicsSystem::RebuildShape(Body& b, const WorldShape& d) {
  std::unique_ptr<btConvexInternalShape> shape;
  switch (d.kind) {
    case ColliderShape::Kind::Sphere: shape = std::make_unique<btSphereShape>(d.x); break;
    case ColliderShape::Kind::Box: shape = std::make_unique<btBoxShape>(btVector3(d.x, d.y, d.z)); break;
    case ColliderShape::Kind::Capsule:
      if (d.axis == 0) shape = std::make_unique<btCapsuleShapeX>(d.x, 2 * d.y);
      else if (d.axis == 2) shape = std::make_unique<btCapsuleShapeZ>(d.x, 2 * d.y);
      else shape = std::make_unique<btCapsuleShape>(d.x, 2 * d.y);
      break;
  }
  if (btBroadphaseProxy* proxy = b.object.getBroadphaseHandle())
    broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
  b.object.setCollisionShape(shape.get());
  b.shape = std::move(shape);
  b.dims = d;
  b.sweepBelow = d.kind == ColliderShape::Kind::Box ? std::min({d.x, d.y, d.z}) : d.x;
  b.forceAabb = true;
}

void BulletPhysicsSystem::Refresh(Body& b) {
  const SceneObject& o = *b.owner;
  const ColliderShape local = b.collider->LocalShape();
  const WorldShape dims = WorldShapeOf(local, o.lossyScale());
  if (!b.shape || !(dims == b.dims)) RebuildShape(b, dims);
  b.center = o.TransformPoint(local.center);
  b.object.setWorldTransform(btTransform(Bt(o.rotation()), Bt(b.center)));
  if (o.layer() != b.layer) {
    b.layer = o.layer();
    SetFilter(b, b.active);
    b.forceAabb = true;
  }
}

void BulletPhysicsSystem::UpdateAabb(Body& b) {
  btBroadphaseProxy* proxy = b.object.getBroadphaseHandle();
  if (!proxy) return;
  btVector3 lo, hi;
  b.shape->getAabb(b.object.getWorldTransform(), lo, hi);
  const btVector3 pad(kAabbPad, kAabbPad, kAabbPad);
  lo -= pad;
  hi += pad;
  // Every box is set every step, moved or not: it keeps every body in the broadphase's moving
  // set, so coming back after a rest never costs a tree transfer (and its allocation).
  if (b.forceAabb) {
    broadphase_->setAabbForceUpdate(proxy, lo, hi, dispatcher_.get());
    b.forceAabb = false;
  } else {
    broadphase_->setAabb(proxy, lo, hi, dispatcher_.get());
  }
}

void BulletPhysicsSystem::Sync() {
  for (auto& body : bodies_) {
    Body& b = *body;
    if (b.active) Refresh(b);
    if (!b.added) {
      // Added at its first sync, once whoever made it has placed and sized it.
      if (!b.active) continue;
      collisionWorld_->addCollisionObject(&b.object, GroupOf(b.layer), MaskOf(b.layer));
      b.added = true;
      b.forceAabb = true;
    }
    UpdateAabb(b);
  }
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

void BulletPhysicsSystem::CollectManifolds() {
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    Body& a = BodyOf(m->getBody0());
    Body& b = BodyOf(m->getBody1());
    if (!Meet(a, b)) continue;
    const auto begin = static_cast<uint32_t>(contacts_.size());
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      if (p.getDistance() > kTouchSlop) continue;
      // Bullet's normal on B points toward A: from the other side toward body 0.
      contacts_.push_back({V((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5)),
                           V(p.m_normalWorldOnB)});
    }
    const auto count = static_cast<uint32_t>(contacts_.size()) - begin;
    if (count > 0) AddTouch(&a, &b, begin, count, false);
  }
}

void BulletPhysicsSystem::CollectSweeps() {
  // A body that moved more than its own half-thickness since the last detection could have
  // passed something thin: sweep its shape over the way it came.
  for (auto& body : bodies_) {
    Body& s = *body;
    if (!s.active || !s.hasPrev) continue;
    const Vec3 moved = s.center - s.prevCenter;
    const float distance = moved.Length();
    if (distance <= s.sweepBelow || distance > kMaxSweep) continue;
    sweepHits_.clear();
    SweepCollector collector;
    collector.self = &s.object;
    collector.mask = static_cast<uint32_t>(MaskOf(s.layer));
    collector.context = this;
    collector.record = [](void* context, const btCollisionObject* hit, const btVector3& point,
                          const btVector3& normal) {
      auto* self = static_cast<BulletPhysicsSystem*>(context);
      self->sweepHits_.push_back({&BodyOf(hit), V(point), V(normal)});
    };
    const btTransform to = s.object.getWorldTransform();
    btTransform from = to;
    from.setOrigin(Bt(s.prevCenter));
    collisionWorld_->convexSweepTest(s.shape.get(), from, to, collector, 0);
    for (const SweepHit& h : sweepHits_) {
      if (!Meet(s, *h.body)) continue;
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
  Sync();
  synced_ = {detections_, -1};
  collisionWorld_->computeOverlappingPairs();
  dispatcher_->dispatchAllCollisionPairs(broadphase_->getOverlappingPairCache(), collisionWorld_->getDispatchInfo(),
                                         dispatcher_.get());

  touches_.clear();
  contacts_.clear();
  CollectManifolds();
  CollectSweeps();
  for (auto& body : bodies_) {
    if (!body->active) continue;
    body->prevCenter = body->center;
    body->hasPrev = true;
  }

  // New pairs: touching now, not touching at the previous detection. Both lists are sorted.
  std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) {
    return x.key != y.key ? x.key < y.key : (!x.swept && y.swept);
  });
  currentKeys_.clear();
  fresh_.clear();
  std::size_t p = 0;
  for (std::size_t i = 0; i < touches_.size(); ++i) {
    const Touch& t = touches_[i];
    if (i > 0 && touches_[i - 1].key == t.key) continue;
    currentKeys_.push_back(t.key);
    while (p < previousKeys_.size() && previousKeys_[p] < t.key) ++p;
    if (p < previousKeys_.size() && previousKeys_[p] == t.key) continue;
    fresh_.push_back({t.a->owner, t.b->owner, t.a->owner->id(), t.b->owner->id(), t.a->collider, t.b->collider,
                      t.a->collider->isTrigger || t.b->collider->isTrigger, t.begin, t.count});
  }
  previousKeys_.swap(currentKeys_);

  // Every entry of the step is known before the first call, so a call that deactivates or
  // destroys an object cannot take the other side's call away.
  dispatching_ = true;
  for (std::size_t i = 0; i < fresh_.size(); ++i) {
    Deliver(fresh_[i], true);
    Deliver(fresh_[i], false);
  }
  dispatching_ = false;
}

void BulletPhysicsSystem::Deliver(const Entry& e, bool sideA) {
  SceneObject* self = sideA ? e.a : e.b;
  SceneObject* other = sideA ? e.b : e.a;
  // Removed under us (a scene loaded by an earlier call), or destroyed: no further calls.
  if (!world_.IsAlive(e.idA) || !world_.IsAlive(e.idB) || self->destroyed()) return;
  Collider& otherCollider = *(sideA ? e.colliderB : e.colliderA);
  if (e.trigger) {
    for (std::size_t i = 0; i < self->components().size() && !self->destroyed(); ++i)
      self->components()[i]->OnTriggerEntry(otherCollider);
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
  for (std::size_t i = 0; i < self->components().size() && !self->destroyed(); ++i)
    self->components()[i]->OnCollisionStart(collision_);
}

// Queries.

bool BulletPhysicsSystem::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                  RaycastHit* hit) {
  const float length = direction.Length();
  if (layerMask == 0 || !(maxDistance > 0) || !(length > 1e-12f)) return false;
  const Vec3 dir = direction / length;
  SyncForQueries();
  // Clip the ray to the world's bounds so an endless ray keeps a precise hit distance.
  btVector3 lo, hi;
  broadphase_->getBroadphaseAabb(lo, hi);
  const float exit = RayExit(origin, dir, lo, hi);
  if (exit < 0) return false;
  const float reach = std::min(maxDistance, exit + 1.0f);
  const btVector3 from = Bt(origin), to = Bt(origin + dir * reach);
  RayClosest ray(from, to, layerMask);
  ray.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // tighter than the default caster
  ray.usable = [](const btCollisionObject* o) {
    const Body& b = BodyOf(o);
    return b.active && !b.owner->destroyed();
  };
  collisionWorld_->rayTest(from, to, ray);
  if (!ray.hasHit()) return false;
  if (hit) {
    hit->point = V(ray.m_hitPointWorld);
    const btVector3 n = ray.m_hitNormalWorld;
    hit->normal = n.fuzzyZero() ? -dir : V(n.normalized());
    hit->distance = ray.m_closestHitFraction * reach;
    hit->collider = BodyOf(ray.m_collisionObject).collider;
  }
  return true;
}

bool BulletPhysicsSystem::MoveCharacter(CharacterController& controller, Vec3 displacement, bool& grounded) {
  grounded = false;
  SceneObject& o = controller.object();
  if (controller.physicsSlot_ < 0 || !bodies_[static_cast<std::size_t>(controller.physicsSlot_)]->active) {
    o.SetPosition(o.position() + displacement);
    return false;
  }
  SyncForQueries();
  Body& self = *bodies_[static_cast<std::size_t>(controller.physicsSlot_)];
  Refresh(self);  // where the object stands now, whatever the last sync saw
  const btQuaternion rotation = self.object.getWorldTransform().getRotation();
  const float gap = std::max(controller.skinWidth, 0.001f);
  const Vec3 start = self.center;
  Vec3 at = start;
  Vec3 remaining = displacement;
  bool touched = false;
  for (int pass = 0; pass < kMoveIterations; ++pass) {
    const float length = remaining.Length();
    if (length < 1e-6f) break;
    const Vec3 dir = remaining / length;
    MoveSweep sweep;
    sweep.self = &self.object;
    sweep.owner = self.owner;
    sweep.mask = static_cast<uint32_t>(MaskOf(self.layer));
    sweep.direction = Bt(dir);
    sweep.solid = [](const btCollisionObject* other, const SceneObject* owner) {
      const Body& b = BodyOf(other);
      return b.active && !b.collider->isTrigger && b.owner != owner && !b.owner->destroyed();
    };
    collisionWorld_->convexSweepTest(self.shape.get(), btTransform(rotation, Bt(at)),
                                     btTransform(rotation, Bt(at + remaining)), sweep, 0);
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
  Refresh(self);
  UpdateAabb(self);
  return touched;
}

std::unique_ptr<PhysicsSystem> MakeBulletPhysicsSystem(World& world) {
  return std::make_unique<BulletPhysicsSystem>(world);
}

}  // namespace vorn::detail

#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <set>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/InactiveSet.h"
#include "engine/scene/World.h"

namespace vorn {

namespace {
float SafeInverse(float v) { return v == 0 ? 0 : 1.0f / v; }

// A value that the identity rotation and a unit scale give back bit for bit: finite and not a
// negative zero (the products with zero inside a rotation can turn those). Crowds stand under
// rows and blocks that neither turn nor scale, so their moves skip that arithmetic.
bool Plain(float c) {
  uint32_t bits;
  std::memcpy(&bits, &c, sizeof bits);
  return (bits & 0x7f800000u) != 0x7f800000u && bits != 0x80000000u;
}
bool Plain(Vec3 v) { return Plain(v.x) && Plain(v.y) && Plain(v.z); }
bool Unturned(Quat q) { return q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1; }
bool Unscaled(Vec3 s) { return s.x == 1 && s.y == 1 && s.z == 1; }
Vec3 Rotated(Quat q, Vec3 v) { return Unturned(q) && Plain(v) ? v : q * v; }
}  // namespace

const std::string& SceneObject::KnownTag(std::string_view tag) {
  using Tags = std::set<std::string, std::less<>>;
  // Never destroyed: the objects of a world that outlives main still point here.
  alignas(Tags) static std::byte storage[sizeof(Tags)];
  static Tags* const tags = ::new (storage) Tags;
  auto known = tags->find(tag);
  if (known == tags->end()) known = tags->emplace(tag).first;
  return *known;
}

SceneObject::SceneObject(World& world, ObjectId id, std::string name)
    : world_(&world), id_(id), name_(std::move(name)) {}

SceneObject::~SceneObject() {
  if (inactiveSet_) inactiveSet_->Forget(inactiveSetIndex_);
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool was = activeInHierarchy_;
  activeSelf_ = active;
  const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  if (destroyed_) {
    UpdateActiveInHierarchy(parentActive);
    return;
  }
  if (active && parentActive && !was) {
    world_->ActivateTree(*this);
  } else if (!active && was) {
    world_->DeactivateTree(*this, true);
  }
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
  const bool active = parentActive && activeSelf_;
  if (active != activeInHierarchy_) {
    activeInHierarchy_ = active;
    if (inactiveSet_) inactiveSet_->Changed(inactiveSetIndex_, active);
    for (const auto& c : components_)
      if (c->started_) world_->UpdateTicking(*c);
  }
  for (SceneObject* c : children_) c->UpdateActiveInHierarchy(activeInHierarchy_);
}

// Both walks are loops rather than calls up the chain: a horde's runner stands three levels
// deep, and each frame its move and its collider walk the chain three times.
Vec3 SceneObject::TransformPoint(Vec3 p) const {
  Vec3 v = p;
  for (const SceneObject* o = this; o; o = o->parent_) {
    const Vec3 scaled = Unscaled(o->localScale_) && Plain(v) ? v : Vec3::Scale(o->localScale_, v);
    v = o->localPosition_ + Rotated(o->localRotation_, scaled);
  }
  return v;
}

Vec3 SceneObject::InverseTransformPoint(Vec3 w) const {
  // from the root down: the chain up to here first
  constexpr int kChain = 16;
  const SceneObject* chain[kChain];
  int depth = 0;
  const SceneObject* o = this;
  for (; o && depth < kChain; o = o->parent_) chain[depth++] = o;
  Vec3 v = o ? o->InverseTransformPoint(w) : w;  // a deeper chain: its upper part by itself
  while (depth > 0) v = chain[--depth]->FromParent(v);
  return v;
}

Vec3 SceneObject::FromParent(Vec3 inParent) const {
  const Vec3 offset = inParent - localPosition_;
  const Vec3 unrotated = Unturned(localRotation_) && Plain(offset) ? offset : localRotation_.Inverse() * offset;
  // a unit scale divides by one: the same values without the divisions (a horde's rows and blocks)
  if (Unscaled(localScale_)) return unrotated;
  return {unrotated.x * SafeInverse(localScale_.x), unrotated.y * SafeInverse(localScale_.y),
          unrotated.z * SafeInverse(localScale_.z)};
}

void SceneObject::MarkStale(uint8_t bits) {
  const uint8_t fresh = bits & ~stale_;
  if (!fresh) return;
  stale_ |= fresh;
  for (SceneObject* child : children_) child->MarkStale(fresh);
}

void SceneObject::ForgetWorldTransforms() {
  stale_ = kAllStale;
  for (SceneObject* child : children_) child->ForgetWorldTransforms();
}

// The kept values are computed exactly as a walk up the chain would: the position through
// each ancestor's TransformPoint in turn, the rotation and scale as products from the root
// down. A refreshed value needs the parent's refreshed too (a fresh child under a stale
// parent would miss the parent's next change).
void SceneObject::RefreshPosition() const {
  parent_->position();
  worldPosition_ = parent_->TransformPoint(localPosition_);
  stale_ &= ~kPositionStale;
}

void SceneObject::RefreshRotation() const {
  worldRotation_ = parent_->rotation() * localRotation_;
  stale_ &= ~kRotationStale;
}

void SceneObject::RefreshScale() const {
  worldScale_ = Vec3::Scale(parent_->lossyScale(), localScale_);
  stale_ &= ~kScaleStale;
}

void SceneObject::SetPosition(Vec3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

void SceneObject::SetRotation(Quat q) {
  SetLocalRotation(parent_ ? (parent_->rotation().Inverse() * q).Normalized() : q.Normalized());
}

void SceneObject::Translate(Vec3 delta, Space space) {
  if (space == Space::Self) delta = Rotated(rotation(), delta);
  SetPosition(position() + delta);
}

void SceneObject::Rotate(Vec3 euler, Space space) {
  const Quat r = Quat::Euler(euler);
  if (space == Space::Self)
    SetLocalRotation((localRotation_ * r).Normalized());
  else
    SetRotation(r * rotation());
}

void SceneObject::Rotate(Vec3 axis, float degrees, Space space) {
  const Quat r = Quat::AngleAxis(degrees, axis);
  if (space == Space::Self)
    SetLocalRotation((localRotation_ * r).Normalized());
  else
    SetRotation(r * rotation());
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  const bool wasActive = activeInHierarchy_;
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  ForgetWorldTransforms();
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
    SetLocalScale(
        {worldScale.x * SafeInverse(ps.x), worldScale.y * SafeInverse(ps.y), worldScale.z * SafeInverse(ps.z)});
  }
  const bool nowActive = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : true);
  if (destroyed_) {
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
  } else if (nowActive && !wasActive) {
    world_->ActivateTree(*this);
  } else if (!nowActive && wasActive) {
    world_->DeactivateTree(*this, true);
  }
}

SceneObject& SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

bool SceneObject::IsSelfOrDescendant(const SceneObject& other) const {
  for (const SceneObject* o = &other; o; o = o->parent_)
    if (o == this) return true;
  return false;
}

SceneComponent* SceneObject::Attach(std::unique_ptr<SceneComponent> component) {
  SceneComponent* raw = component.get();
  raw->object_ = this;
  if (!raw->type_) raw->type_ = &ComponentRegistry::Get().Of(typeid(*raw));
  raw->tickSteps_ = raw->type_->tickSteps;
  components_.push_back(std::move(component));
  world_->RegisterComponent(*raw);
  if (activeInHierarchy_ && !destroyed_) {
    raw->created_ = true;
    raw->OnCreate();
    if (raw->enabled_ && !raw->activeCalled_ && activeInHierarchy_) {
      raw->activeCalled_ = true;
      world_->QueueFirstTick(*raw);
      raw->OnActivate();
    }
  }
  return raw;
}

}  // namespace vorn

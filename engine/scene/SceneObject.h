#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneMemory.h"

namespace vorn {

class World;
class InactiveSet;

enum class Space { Self, World };

/// An object of the scene: name, tag, layer, active flag, a transform in a parent-child
/// hierarchy, and its components in attachment order. Objects are made by the World (scene
/// loads, spawns, CreateObject) and removed by it at the end of the frame they are destroyed in.
class alignas(64) SceneObject {
 public:
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();
  // Objects lie side by side in the order they are made (see SceneMemory).
  static void* operator new(std::size_t size) { return SceneMemory::Allocate(size, alignof(SceneObject)); }
  static void operator delete(void* block, std::size_t size) { SceneMemory::Free(block, size, alignof(SceneObject)); }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return *tag_; }
  void SetTag(std::string_view tag) { tag_ = &KnownTag(tag); }
  /// Collision layer, 0..31.
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer & 31; }
  ObjectId id() const { return id_; }
  /// The id used in dumps: the scene file's id, or TEMPLATEID#n for the n-th copy of a template.
  const std::string& fileId() const { return fileId_; }

  /// The object's own active flag.
  bool activeSelf() const { return activeSelf_; }
  /// Active itself and every ancestor active: only then do its components run.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activating runs OnCreate (first time) and OnActivate of the components that become active;
  /// deactivating runs OnDeactivate and ends the routines of the components that stop.
  void SetActive(bool active);
  /// Marked for removal at the end of this frame.
  bool destroyed() const { return destroyed_; }

  /// Local values are relative to the parent (world values when there is none).
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Moved(kPositionStale, kPositionStale);
  }
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) {
    localRotation_ = q;
    Moved(kRotationStale, kRotationStale | kPositionStale);
  }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    Moved(kScaleStale, kScaleStale | kPositionStale);
  }
  /// Local Euler angles, degrees.
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

  /// World-space position, metres. Kept from the last read until this object or an ancestor
  /// moves, so a read walks the parent chain only after a change.
  Vec3 position() const {
    if (!parent_) return localPosition_;
    if (stale_ & kPositionStale) RefreshPosition();
    return worldPosition_;
  }
  void SetPosition(Vec3 worldPosition);
  Quat rotation() const {
    if (!parent_) return localRotation_;
    if (stale_ & kRotationStale) RefreshRotation();
    return worldRotation_;
  }
  void SetRotation(Quat worldRotation);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  /// Product of the local scales up the hierarchy (exact for unrotated or uniform scales).
  Vec3 lossyScale() const {
    if (!parent_) return localScale_;
    if (stale_ & kScaleStale) RefreshScale();
    return worldScale_;
  }

  /// World directions of the object's own x, y and z axes.
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  Vec3 forward() const { return rotation() * Vec3::Forward(); }

  /// Moves by `delta`, given in the object's own axes (Self, unscaled) or in world axes.
  void Translate(Vec3 delta, Space space = Space::Self);
  /// Rotates by Euler angles (degrees) about the object's own axes or the world axes.
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void Rotate(Vec3 axis, float degrees, Space space = Space::Self);

  /// Asks the cache for the layer and transform ahead of a pass that will read them.
  void PrefetchTransform() const {
    __builtin_prefetch(&parent_);
    __builtin_prefetch(&worldPosition_);
  }

  /// Local point of this object to world space (position, rotation and scale applied).
  Vec3 TransformPoint(Vec3 localPoint) const;
  /// World point into this object's local space (the inverse of TransformPoint).
  Vec3 InverseTransformPoint(Vec3 worldPoint) const;
  Vec3 TransformDirection(Vec3 localDirection) const { return rotation() * localDirection; }
  Vec3 InverseTransformDirection(Vec3 worldDirection) const { return rotation().Inverse() * worldDirection; }

  SceneObject* parent() const { return parent_; }
  const std::vector<SceneObject*>& children() const { return children_; }
  /// Re-parents; with `keepWorld` the world position, rotation and scale stay.
  void SetParent(SceneObject* parent, bool keepWorld = true);
  SceneObject& root();
  /// Whether `other` is this object or one of its descendants.
  bool IsSelfOrDescendant(const SceneObject& other) const;

  std::span<const std::unique_ptr<SceneComponent>> components() const { return components_; }

  /// The first component of class T in attachment order, or nullptr.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  /// Appends every component of class T in attachment order.
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
  }
  /// On this object, else the first among its active descendants (depth first), or nullptr.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (T* t = GetComponent<T>()) return t;
    for (SceneObject* child : children_) {
      if (!includeInactive && !child->activeInHierarchy_) continue;
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  /// This object's components of class T, then those of its active descendants, depth first.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    GetComponents(out);
    for (SceneObject* child : children_) {
      if (!includeInactive && !child->activeInHierarchy_) continue;
      child->GetComponentsInChildren(out, includeInactive);
    }
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }

  /// Attaches a new T; it gets OnCreate and OnActivate at once when the object is active.
  template <class T>
  T* AddComponent() {
    auto component = std::make_unique<T>();
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  /// Attaches a component made elsewhere (for instance by the registry).
  SceneComponent* Attach(std::unique_ptr<SceneComponent> component);

  World& world() const { return *world_; }

 private:
  friend class World;
  friend class SceneBuilder;
  friend class InactiveSet;
  SceneObject(World& world, ObjectId id, std::string name);
  void UpdateActiveInHierarchy(bool parentActive);

  // Which of the kept world values no longer match the local values up the chain. A stale
  // value is stale in every descendant too, so marking stops at the first object that has it.
  enum : uint8_t { kPositionStale = 1, kRotationStale = 2, kScaleStale = 4, kAllStale = 7 };
  /// This object's local values changed: `own` of its world values and `below` of its
  /// descendants' are stale now.
  void Moved(uint8_t own, uint8_t below) {
    stale_ |= own;
    for (SceneObject* child : children_) child->MarkStale(below);
  }
  void MarkStale(uint8_t bits);
  /// Everything kept by this object and its descendants is stale (after a re-parent or a load).
  void ForgetWorldTransforms();
  void RefreshPosition() const;
  /// A point in the parent's space (the world's, without one) in this object's own.
  Vec3 FromParent(Vec3 inParent) const;
  void RefreshRotation() const;
  void RefreshScale() const;
  // A level uses a handful of tags, so each object points at one kept copy of its tag's text.
  static const std::string& KnownTag(std::string_view tag);
  static const std::string& Untagged() {
    static const std::string& untagged = KnownTag("Untagged");
    return untagged;
  }

  // What a crowd's passes read every frame (a move, a physics sync) comes first, on the
  // object's first cache line: the parent, the local values, the layer and the flags.
  SceneObject* parent_ = nullptr;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::One();
  int layer_ = 0;
  mutable uint8_t stale_ = kAllStale;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  bool persistent_ = false;
  // The world values as the parent chain gives them, valid where stale_ has no bit for them;
  // unused by objects without a parent.
  mutable Vec3 worldPosition_;
  mutable Quat worldRotation_;
  mutable Vec3 worldScale_ = Vec3::One();
  uint32_t inactiveSetIndex_ = 0;
  std::vector<SceneObject*> children_;
  World* world_;
  ObjectId id_;
  std::string name_;
  const std::string* tag_ = &Untagged();
  std::string fileId_;
  uint64_t creationOrder_ = 0;
  std::vector<std::unique_ptr<SceneComponent>> components_;
  InactiveSet* inactiveSet_ = nullptr;  // the list told when activeInHierarchy_ changes (at inactiveSetIndex_)
};

}  // namespace vorn

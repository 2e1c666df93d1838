#pragma once
#include <cstdint>
#include <type_traits>

namespace vorn {

class SceneObject;
class SceneComponent;

/// Identity of a scene object: a slot with a generation, so a handle to a destroyed object
/// is recognised as gone even when its slot is reused.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  ///< 0 is never a live generation
  bool operator==(const ObjectId&) const = default;
};

namespace detail {
/// What a handle checks its target against: the object's id in the world that made it.
struct Owner {
  uint32_t world = 0;  ///< World::serial() of that world; 0 for none
  ObjectId id;
};
/// Whether that world still exists and the object is still in it (not yet removed at a frame's end).
bool IsAlive(const Owner& owner);
Owner OwnerOf(const SceneObject* object);
Owner OwnerOf(const SceneComponent* component);
}  // namespace detail

/// A checked reference to a scene object or a component: empty once its object is destroyed or
/// its world is gone. It checks against the world its target lives in, whichever world is current.
/// This is the type of every reference field that scene files wire.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Reset(other.Get());
  }

  void Reset(T* target);
  /// The target, or nullptr when empty or destroyed.
  T* Get() const { return (ptr_ && detail::IsAlive(owner_)) ? ptr_ : nullptr; }
  /// As Get, for a caller that knows `alive` is in its world (a running component knows it of
  /// its own object): a target on that object needs no look-up.
  T* GetKnowing(const detail::Owner& alive) const {
    return owner_.world == alive.world && owner_.id == alive.id ? ptr_ : Get();
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  /// The target's object and its world (what Get checks).
  const detail::Owner& owner() const { return owner_; }

 private:
  T* ptr_ = nullptr;
  detail::Owner owner_;
};

template <class T>
void Ref<T>::Reset(T* target) {
  ptr_ = target;
  if (!target) {
    owner_ = {};
  } else if constexpr (std::is_base_of_v<SceneObject, T>) {
    owner_ = detail::OwnerOf(static_cast<const SceneObject*>(target));
  } else {
    owner_ = detail::OwnerOf(static_cast<const SceneComponent*>(target));
  }
}

}  // namespace vorn

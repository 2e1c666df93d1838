#pragma once

#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

/// The makers' base for a component of which the app keeps exactly one
/// instance, reachable from anywhere and kept alive across scene loads.
/// T is the derived component class itself: class GameManager : public VornSingleton<GameManager>.
template <class T>
class VornSingleton : public vorn::SceneComponent {
 public:
  /// The registered instance; when there is none, the first T found in the
  /// loaded scenes, else a new object named after the class with a new T.
  static T& Instance() {
    if (!Live()) instance = nullptr;
    if (!instance) {
      instance = vorn::World::Current().FindObjectOfType<T>();
    }
    if (!instance) {
      vorn::SceneObject& object = vorn::World::Current().CreateObject(T::kObjectName);
      // Attaching to an active object runs its creation step, which registers it.
      T* created = object.AddComponent<T>();
      instance = created;
    }
    return *instance;
  }

  /// Registration: the first instance wins and persists; any later one
  /// removes its own object.
  void OnCreate() override {
    if (Live() && instance != this) {
      object().world().Destroy(object());
      return;
    }
    instance = static_cast<T*>(this);
    object().world().KeepAcrossLoads(object());
  }

  ~VornSingleton() override {
    if (instance == this) instance = nullptr;
  }

 private:
  /// Non-owning. Cleared when the instance itself goes away; an instance
  /// whose object is marked for removal counts as empty.
  static bool Live() { return instance && !instance->object().destroyed(); }

  static inline T* instance = nullptr;
};

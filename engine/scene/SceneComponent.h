#pragma once
#include <functional>
#include <string_view>

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace vorn {

class SceneObject;
class Collider;
struct Collision;
struct ComponentType;
class World;
template <class C>
class TypeBuilder;

/// Inside a component class: declares its registration function (which may touch private fields).
/// The class registers with VORN_REGISTER_COMPONENT (engine/scene/Reflect.h) in its .cpp.
#define VORN_COMPONENT(Class) \
 public:                      \
  static void Reflect(::vorn::TypeBuilder<Class>& type)

/// The base of every component. The engine calls the steps below; each is empty here.
///
/// The lifecycle, in the order a component meets it:
/// - OnCreate: once, the first time the component's object is active in the hierarchy (at once for
///   an active object of a loading scene or an active spawned copy, inside the spawn call; for an
///   inactive template, when it first becomes active). Every component of a freshly loaded scene gets
///   it before any component of that scene gets OnFirstTick.
/// - OnActivate: right after OnCreate, and again each time the object becomes active in the hierarchy
///   or the component is enabled again, while enabled.
/// - OnFirstTick: once, at the start of the first frame (or after that frame's physics steps) in which
///   the component is enabled and its object active, before its first OnFrame.
/// - OnPhysicsStep: once per fixed physics step; OnFrame and OnLateFrame: once per frame, the late one
///   after every component's OnFrame. Only while enabled and active, and only after OnFirstTick.
/// - OnTriggerEntry / OnCollisionStart: after a physics step's detection, for every component of each
///   object of a new touching pair (also disabled components, as scene physics does).
/// - OnDeactivate: when the object leaves the active hierarchy or the component is disabled.
/// - OnDestroyed: at the end of the frame in which the object was destroyed, if it was ever created.
///
/// Inside any step a component may spawn, activate, deactivate or destroy objects: destruction
/// waits for the frame's end, so nothing disappears under a running loop. The order in which
/// different components are ticked within a step is stable but must not be relied on.
class SceneComponent {
 public:
  SceneComponent() = default;
  SceneComponent(const SceneComponent&) = delete;
  SceneComponent& operator=(const SceneComponent&) = delete;
  virtual ~SceneComponent() = default;

  virtual void OnCreate() {}
  virtual void OnActivate() {}
  virtual void OnFirstTick() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnTriggerEntry(Collider& /*other*/) {}
  virtual void OnCollisionStart(const Collision& /*collision*/) {}
  virtual void OnDeactivate() {}
  virtual void OnDestroyed() {}

  SceneObject& object() const { return *object_; }
  bool enabled() const { return enabled_; }
  /// Enabling calls OnActivate (and disabling OnDeactivate) when the object is active.
  void SetEnabled(bool enabled);
  /// Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  /// The registered class of this component (its name is the scene-file "type").
  const ComponentType& type() const { return *type_; }
  std::string_view typeName() const;

  /// Runs the routine's first step now, up to its first wait; the rest runs in later frames
  /// until it ends or this component's object is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  /// Calls `method` on this component after `seconds` of scaled time (whether or not the
  /// object is active then; not if it has been destroyed).
  template <class C>
  void Invoke(void (C::*method)(), float seconds) {
    C* self = static_cast<C*>(this);
    ScheduleCall([self, method] { (self->*method)(); }, seconds);
  }
  void ScheduleCall(std::function<void()> call, float seconds);

 private:
  friend class World;
  friend class SceneObject;
  friend class SceneBuilder;
  friend ObjectId detail::OwnerOf(const SceneComponent*);
  SceneObject* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool activeCalled_ = false;  // OnActivate was the last of OnActivate/OnDeactivate
  int liveRoutines_ = 0;
};

}  // namespace vorn

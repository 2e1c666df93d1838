#pragma once
#include <cstdint>
#include <functional>
#include <new>
#include <string_view>
#include <type_traits>

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneMemory.h"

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
/// waits for the frame's end, so nothing disappears under a running loop. A component that starts
/// to tick during a step is visited in that step if it comes later in attachment order, and one
/// that stops is not visited again. The order in which different components are ticked within a
/// step is stable but must not be relied on.
///
/// The frame loop visits a component in OnPhysicsStep, OnFrame or OnLateFrame only if its class
/// overrides that step, so a component with none of the three costs nothing per frame.
class SceneComponent {
 public:
  SceneComponent() = default;
  SceneComponent(const SceneComponent&) = delete;
  SceneComponent& operator=(const SceneComponent&) = delete;
  virtual ~SceneComponent() = default;
  // Components of one size lie side by side (see SceneMemory).
  static void* operator new(std::size_t size) { return SceneMemory::Allocate(size); }
  static void operator delete(void* block, std::size_t size) { SceneMemory::Free(block, size); }
  static void* operator new(std::size_t size, std::align_val_t align) {
    return SceneMemory::Allocate(size, static_cast<std::size_t>(align));
  }
  static void operator delete(void* block, std::size_t size, std::align_val_t align) {
    SceneMemory::Free(block, size, static_cast<std::size_t>(align));
  }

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
  friend class TickLists;
  friend class RoutineScheduler;
  friend detail::Owner detail::OwnerOf(const SceneComponent*);
  SceneObject* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  uint32_t tickIndex_ = 0;              // place in the world's components, in attachment order
  uint32_t firstRoutine_ = UINT32_MAX;  // the world's list of routines this component owns
  uint8_t tickSteps_ = 0;               // TickStep bits of the steps its class overrides
  bool ticking_ = false;                // in the world's tick lists of those steps
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool activeCalled_ = false;  // OnActivate was the last of OnActivate/OnDeactivate
};

/// The steps the frame loop calls on every ticking component, as bits: the world keeps one tick
/// list per step, holding only the components whose class overrides it.
enum TickStep : uint8_t { kTickPhysics = 1, kTickFrame = 2, kTickLateFrame = 4, kTickEveryStep = 7 };

namespace detail {
/// Which of the per-step hooks class C overrides. `&C::OnFrame` names SceneComponent's own
/// unless some class on the way down overrides it; an override that cannot be named from here
/// (a private one) is an override all the same.
template <class C>
constexpr uint8_t TickStepsOf() {
  uint8_t steps = 0;
  if constexpr (!requires { &C::OnPhysicsStep; })
    steps |= kTickPhysics;
  else if constexpr (!std::is_same_v<decltype(&C::OnPhysicsStep), void (SceneComponent::*)()>)
    steps |= kTickPhysics;
  if constexpr (!requires { &C::OnFrame; })
    steps |= kTickFrame;
  else if constexpr (!std::is_same_v<decltype(&C::OnFrame), void (SceneComponent::*)()>)
    steps |= kTickFrame;
  if constexpr (!requires { &C::OnLateFrame; })
    steps |= kTickLateFrame;
  else if constexpr (!std::is_same_v<decltype(&C::OnLateFrame), void (SceneComponent::*)()>)
    steps |= kTickLateFrame;
  return steps;
}
}  // namespace detail

}  // namespace vorn

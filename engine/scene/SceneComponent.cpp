/*
 * Carries a component's enabled state and passes its routine and delayed-call requests to the
 * world that holds its object. SetEnabled changes the flag first, then lets the world update its
 * tick lists, and only then runs a hook. The routine and call methods reach the world through
 * object_, so they need an attached component.
 */
#include "engine/scene/SceneComponent.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace vorn {

void SceneComponent::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!object_) return;
  object_->world().UpdateTicking(*this);
  if (!object_->activeInHierarchy() || !created_) return;
  if (enabled && !activeCalled_) {
    // Set before the hook runs, so an OnActivate that disables its own component finds the flag
    // true and gets its matching OnDeactivate.
    activeCalled_ = true;
    object_->world().QueueFirstTick(*this);
    OnActivate();
  } else if (!enabled && activeCalled_) {
    activeCalled_ = false;
    OnDeactivate();
  }
}

bool SceneComponent::IsActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInHierarchy() && !object_->destroyed();
}

std::string_view SceneComponent::typeName() const { return type_ ? std::string_view(type_->name) : "?"; }

RoutineHandle SceneComponent::StartRoutine(Routine routine) {
  return object_->world().StartRoutine(*this, std::move(routine));
}

void SceneComponent::StopRoutine(RoutineHandle handle) { object_->world().StopRoutine(handle); }

void SceneComponent::StopAllRoutines() { object_->world().StopRoutinesOf(*this); }

void SceneComponent::ScheduleCall(std::function<void()> call, float seconds) {
  object_->world().ScheduleCall(*this, std::move(call), seconds);
}

namespace detail {
Owner OwnerOf(const SceneObject* object) { return object ? Owner{object->world().serial(), object->id()} : Owner{}; }
Owner OwnerOf(const SceneComponent* component) { return OwnerOf(component ? component->object_ : nullptr); }
}  // namespace detail

}  // namespace vorn

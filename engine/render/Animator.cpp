/*
 * Stores an animator's named bools in a list searched by name, stamping each real change with game
 * time and moving both change counters, which readers poll to skip unchanged bools.
 */
#include "engine/render/Animator.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace vorn {

void Animator::SetBool(std::string_view name, bool value) {
  const double now = World::CurrentOrNull() ? World::Current().time().time : 0.0;
  for (Parameter& p : parameters_)
    if (p.name == name) {
      // Setting the value already held leaves the stamp and both counters alone, so repeating it
      // every frame costs readers nothing.
      if (p.value != value) {
        p.changedAt = now;
        ++changes_;
        ++changesEverywhere_;
      }
      p.value = value;
      return;
    }
  // A new name counts as a change even when its value is false.
  parameters_.push_back({std::string(name), value, now});
  ++changes_;
  ++changesEverywhere_;
}

bool Animator::GetBool(std::string_view name) const {
  for (const Parameter& p : parameters_)
    if (p.name == name) return p.value;
  return false;
}

double Animator::ChangedAt(std::string_view name) const {
  for (const Parameter& p : parameters_)
    if (p.name == name) return p.changedAt;
  return 0;
}

namespace {
// Parameters show in dumps as {name: value}.
}  // namespace

VORN_REGISTER_COMPONENT(Animator, "")
void Animator::Reflect(TypeBuilder<Animator>& type) { type.Field("speed", &Animator::speed); }

}  // namespace vorn

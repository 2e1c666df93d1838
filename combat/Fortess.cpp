/*
 * Registers a marker component that has no fields to reflect.
 */
#include "combat/Fortess.h"

#include "engine/scene/Reflect.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(Fortess, "")
void Fortess::Reflect(vorn::TypeBuilder<Fortess>&) {}

}  // namespace VornRunner

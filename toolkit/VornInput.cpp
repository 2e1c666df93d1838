/*
 * Registers the VornInput component; its Reflect adds no fields.
 */
#include "toolkit/VornInput.h"

#include "engine/scene/Reflect.h"

VORN_REGISTER_COMPONENT(VornInput, "")

void VornInput::Reflect(vorn::TypeBuilder<VornInput>&) {}

/*
 * Registers the body marker and its one scene field, with no behaviour attached.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/scene/Reflect.h"

namespace vorn {

VORN_REGISTER_COMPONENT(Rigidbody, "")
void Rigidbody::Reflect(TypeBuilder<Rigidbody>& type) { type.Field("isKinematic", &Rigidbody::isKinematic); }

}  // namespace vorn

/*
 * Ties a collider's life to its world's physics: deactivation takes it out but keeps its slot,
 * destruction gives the slot up.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace vorn {

VORN_REGISTER_COMPONENT(Collider, "")
void Collider::Reflect(TypeBuilder<Collider>& type) { type.Field("isTrigger", &Collider::isTrigger); }

Collider::~Collider() {
  // Null after OnDestroyed, or when the physics system was destroyed first.
  if (physics_) physics_->Forget(*this);
}

void Collider::OnActivate() {
  if (!physics_) physics_ = &object().world().physics();
  physics_->Enter(*this);
}

void Collider::OnDeactivate() {
  if (physics_) physics_->Leave(*this);
}

void Collider::OnDestroyed() {
  if (physics_) physics_->Forget(*this);
  physics_ = nullptr;
}

}  // namespace vorn

/*
 * Starts a ripple in the shield's material when a tagged object collides with it, then counts the
 * hit value down frame by frame and copies each step to the material.
 */
#include "combat/ShieldCollision.h"

#include <algorithm>

#include "engine/physics/Collision.h"
#include "engine/render/RenderFields.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(ShieldCollision, "")
void ShieldCollision::Reflect(vorn::TypeBuilder<ShieldCollision>& type) {
  type.Field("_collisionTag", &ShieldCollision::_collisionTag)
      .Field("hitTime", &ShieldCollision::hitTime)
      .Field("mat", &ShieldCollision::mat);
}

void ShieldCollision::OnFirstTick() {
  if (const vorn::Renderer* renderer = object().GetComponent<vorn::Renderer>()) mat = renderer->sharedMaterial;
}

void ShieldCollision::OnCollisionStart(const vorn::Collision& collision) {
  if (!collision.other) return;
  const std::string& tag = collision.other->tag();
  if (std::find(_collisionTag.begin(), _collisionTag.end(), tag) == _collisionTag.end()) return;
  // Each contact overwrites the one before, so the last one sets the ripple's position; a
  // collision without contacts starts none.
  for (const vorn::ContactPoint& contact : collision.contacts) {
    // Local space keeps the ripple at the same spot on the shield while the shield moves.
    const vorn::Vec3 local = object().InverseTransformPoint(contact.point);
    hitTime = 500;
    if (!mat) continue;  // no renderer: nothing to draw the ripple
    mat->SetVector("_HitPosition", {local.x, local.y, local.z, 0});
    mat->SetFloat("_HitTime", 500);
  }
}

void ShieldCollision::OnFrame() {
  if (!(hitTime > 0)) return;
  // At a fixed step of 0.02 s this takes off 20 a frame, so 500 lasts 25 frames. The floor makes
  // the last value written exactly zero, after which the check above stops further writes.
  hitTime = std::max(0.0f, hitTime - 1000 * vorn::Time::FixedDeltaTime());
  if (mat) mat->SetFloat("_HitTime", hitTime);
}

}  // namespace VornRunner

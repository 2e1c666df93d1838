/*
 * Moves a bullet in a straight line toward a stored point and removes it on a collision, a
 * near-zero target or a timer. The point is handed over through GetPoint after creation, and each
 * of these endings goes through DestroyThis.
 */
#include "combat/LaserBullet.h"

#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

VORN_REGISTER_COMPONENT(LaserBullet, "")
void LaserBullet::Reflect(vorn::TypeBuilder<LaserBullet>& type) {
  type.Field("_wallTags", &LaserBullet::_wallTags)
      .Field("_hitParticle", &LaserBullet::_hitParticle)
      .Field("targetPos", &LaserBullet::targetPos)
      .Field("_speed", &LaserBullet::_speed)
      .Field("rb", &LaserBullet::rb);
  type.Method("GetPoint", &LaserBullet::GetPoint).Method("DestroyThis", &LaserBullet::DestroyThis);
}

void LaserBullet::OnCreate() {
  rb = object().GetComponent<vorn::Rigidbody>();
  // Reaching the target does not end the flight, so this timer also clears bullets that have come
  // to rest there.
  Invoke(&LaserBullet::DestroyThis, 5.0f);
}

void LaserBullet::GetPoint(vorn::Vec3 point) {
  // Compares the squared length, so a point within 0.00001 units of the origin counts as zero.
  if (point.SqrLength() < 1e-10f) {
    DestroyThis();
    return;
  }
  targetPos = point;
}

void LaserBullet::DestroyThis() {
  // The timer and a collision can both lead here; the check makes a repeated call do nothing.
  if (!object().destroyed()) object().world().Destroy(object());
}

// The step uses the fixed physics step length, which the time scale does not touch.
void LaserBullet::OnFrame() {
  object().SetPosition(vorn::MoveTowards(object().position(), targetPos, _speed * vorn::Time::FixedDeltaTime()));
}

void LaserBullet::OnCollisionStart(const vorn::Collision& collision) {
  vorn::SceneObject* other = collision.other;
  if (other && other->tag() == _wallTags) {
    vorn::Log::Info("Wall Hit");
    if (_hitParticle) object().world().Spawn(*_hitParticle, object().position(), vorn::Quat::Identity(), other);
  }
  DestroyThis();
}

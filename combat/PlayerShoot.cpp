/*
 * Polls a cooldown each frame and spawns a projectile when it has run out.
 */
#include "combat/PlayerShoot.h"

#include "engine/core/Random.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(PlayerShoot, "")
void PlayerShoot::Reflect(vorn::TypeBuilder<PlayerShoot>& type) {
  type.Field("offset", &PlayerShoot::offset)
      .Field("projectile", &PlayerShoot::projectile)
      .Field("shooting", &PlayerShoot::shooting)
      .Field("cooldown", &PlayerShoot::cooldown)
      .Field("shootTime", &PlayerShoot::shootTime);
  type.Method("Shoot", &PlayerShoot::Shoot);
}

void PlayerShoot::OnFirstTick() {
  // Must run before the new cooldown is drawn. With the default 0.5, the time already counted as
  // waited exceeds the longest draw, 0.35, so the gun can fire at once.
  shootTime = vorn::Time::TimeSinceStart() - cooldown;
  cooldown = vorn::Random::Range(0.2f, 0.35f);
}

void PlayerShoot::OnFrame() { Shoot(); }

void PlayerShoot::Shoot() {
  if (!shooting) return;
  const float now = vorn::Time::TimeSinceStart();
  if (!(now > shootTime + cooldown)) return;
  // Returns before shootTime is stamped, so a missing projectile does not start a new cooldown.
  if (!projectile) return;
  const vorn::Vec3 p = object().position();
  object().world().Spawn(*projectile, {p.x, p.y + offset.y, p.z + offset.z}, vorn::Quat::Identity());
  // Counts from the actual shot, so a long frame is not followed by catch-up shots.
  shootTime = now;
}

}  // namespace VornRunner

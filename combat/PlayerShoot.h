#pragma once
#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"

namespace VornRunner {

/// A timed gun: while `shooting` is set it spawns a copy of `projectile` just ahead of its
/// object at a steady rate, drawn once at random at the start.
class PlayerShoot : public vorn::SceneComponent {
  VORN_COMPONENT(PlayerShoot);

 public:
  /// Muzzle offset from the object's position, in world axes; only y and z are used.
  vorn::Vec3 offset{0, 1, 1};
  vorn::Ref<vorn::SceneObject> projectile;
  /// Firing is on while set.
  bool shooting = false;
  /// Seconds between shots; drawn anew (0.2 to 0.35) at the first tick.
  float cooldown = 0.5f;
  /// Scaled game time of the last shot.
  float shootTime = 0;

  void OnFirstTick() override;
  void OnFrame() override;
  /// Fires one projectile when firing is on and the cooldown has passed.
  void Shoot();
};

}  // namespace VornRunner

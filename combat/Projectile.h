#pragma once
#include <cstdint>

#include "engine/scene/Routine.h"
#include "engine/scene/SceneComponent.h"

namespace VornRunner {

/// A gun's bullet: it flies straight along its own forward axis, and when it enters an object on
/// `obstacleLayer` it damages it, hides, plays its impact bundle and is removed 2 s of real time
/// later.
class Projectile : public vorn::SceneComponent {
  VORN_COMPONENT(Projectile);

 public:
  /// Flight speed, units per second.
  float autoMoveSpeed = 15;
  /// Distance flown in the current frame.
  float movement = 0;
  /// Damage dealt per hit.
  int32_t damage = 0;
  /// The layer of the objects it hits.
  int32_t obstacleLayer = 0;

  void OnFrame() override;
  void OnTriggerEntry(vorn::Collider& other) override;
  /// One frame of flight.
  void Move();

 private:
  /// Hides the projectile, plays its impact bundle, waits 2 s of real time and removes it.
  vorn::Routine DestroyProjectile();

  /// Set once it has hit; it then no longer moves.
  bool startDestroy = false;
};

}  // namespace VornRunner

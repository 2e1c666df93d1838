#pragma once
#include <string>

#include "engine/math/Vec3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"

/// A laser bullet fired by the look control: it flies to its target point at a pace that
/// ignores the time scale, leaves a hit effect stuck to a wall it hits (an object tagged
/// `_wallTags`), and is removed on any collision, on an empty target, or 5 s after it was made.
class LaserBullet : public vorn::SceneComponent {
  VORN_COMPONENT(LaserBullet);

 public:
  void OnCreate() override;
  void OnFrame() override;
  void OnCollisionStart(const vorn::Collision& collision) override;

  /// Gives the bullet its target; the zero point removes it at once.
  void GetPoint(vorn::Vec3 point);
  void DestroyThis();

 private:
  /// The one tag that marks walls.
  std::string _wallTags;
  vorn::Ref<vorn::SceneObject> _hitParticle;
  vorn::Vec3 targetPos;
  /// Units per second of unscaled physics step.
  float _speed = 0;
  vorn::Ref<vorn::Rigidbody> rb;
};

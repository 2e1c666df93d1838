#pragma once
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/SceneComponent.h"

namespace VornRunner {

/// The visible shield's hit ripple: a collision with an object of one of its tags writes the
/// point of impact and a hit value of 500 into the shield material ("_HitPosition",
/// "_HitTime"); the value then falls by 1000 a second of physics step each rendered frame.
class ShieldCollision : public vorn::SceneComponent {
  VORN_COMPONENT(ShieldCollision);

 public:
  void OnFirstTick() override;
  void OnCollisionStart(const vorn::Collision& collision) override;
  void OnFrame() override;

  float currentHitTime() const { return hitTime; }
  const vorn::MaterialPtr& material() const { return mat; }

 private:
  /// Tags of the objects whose collisions cause a ripple.
  std::vector<std::string> _collisionTag;
  float hitTime = 0;
  /// The renderer's shared material, found at the first tick.
  vorn::MaterialPtr mat;
};

}  // namespace VornRunner

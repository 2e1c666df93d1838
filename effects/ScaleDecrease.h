#pragma once
#include "engine/math/Vec3.h"
#include "engine/scene/SceneComponent.h"

namespace VornRunner {

/// Shrinks its object step by step in proportion to the damage it takes, down to a floor on x.
class ScaleDecrease : public vorn::SceneComponent {
  VORN_COMPONENT(ScaleDecrease);

 public:
  /// Floor of the shrinking; only x is used.
  vorn::Vec3 minScale{3, 3, 3};
  /// The scale the shrinking has reached.
  vorn::Vec3 currentScale;

  void OnFirstTick() override;
  /// One step of `decrease` × the starting x scale off every axis, unless x is already at
  /// or below the floor.
  void DecreaseObjectScale(float decrease);

 private:
  vorn::Vec3 startingScale;
};

}  // namespace VornRunner

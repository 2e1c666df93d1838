#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/SceneComponent.h"

namespace VornRunner {

/// Spins its object about its own axes while isRotating is set: each frame by the
/// Euler angles rotateDirection * rotateSpeed * frame time, in degrees.
class WheelController : public vorn::SceneComponent {
  VORN_COMPONENT(WheelController);

 public:
  /// Euler degrees per unit of speed and second.
  vorn::Vec3 rotateDirection;
  float rotateSpeed = 0.0F;
  bool isRotating = false;

  void OnFrame() override;
};

}  // namespace VornRunner

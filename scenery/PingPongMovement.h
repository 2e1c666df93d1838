#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/SceneComponent.h"

namespace VornRunner {

/// Swings its object back and forth along world x: x runs linearly from the
/// starting x to starting x + length and back, one full cycle every
/// 2 * length / speed seconds of game time. y and z are left alone.
class PingPongMovement : public vorn::SceneComponent {
  VORN_COMPONENT(PingPongMovement);

 public:
  /// The world position the swing starts from, metres; taken at the first-tick step.
  vorn::Vec3 startingPosition;
  /// Time factor of the swing: metres of travel per second of game time.
  float speed = 0.0F;
  /// Swing amplitude along +x, metres. With 0 the object stays at the start.
  float length = 0.0F;

  void OnFirstTick() override;
  void OnFrame() override;
};

}  // namespace VornRunner

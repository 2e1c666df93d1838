#pragma once
#include "crowd/FollowTarget.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"

namespace VornRunner {

/// A crowd member that keeps its place relative to a formation anchor: each frame it damps
/// toward the anchor's position plus its offset, with a smoothing time that starts random and
/// shrinks to zero, after which it holds its place rigidly.
class Follower : public vorn::SceneComponent {
  VORN_COMPONENT(Follower);

 public:
  /// Place relative to the anchor's position, world axes, metres.
  vorn::Vec3 offset;
  bool following = false;
  /// Taken off the smoothing time once per following frame.
  float dampDecrease = 0.01f;
  /// The anchor; only its object's position is used.
  vorn::Ref<::VornRunner::FollowTarget> target;

  void OnFirstTick() override;
  void OnFrame() override;

  /// One smoothing step toward the place.
  void FollowTarget();
  void DecreaseDampTime();

  float currentDampTime() const { return dampTime; }
  void SetDampTime(float seconds) { dampTime = seconds; }
  vorn::Vec3 currentVelocity() const { return velocity; }

 private:
  float dampTime = 0;
  vorn::Vec3 velocity;
};

}  // namespace VornRunner

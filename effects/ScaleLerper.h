#pragma once
#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneComponent.h"

namespace VornRunner {

/// A hit pulse: swells its object from one local scale to another and snaps it back to its
/// resting scale. Only one pulse runs at a time.
class ScaleLerper : public vorn::SceneComponent {
  VORN_COMPONENT(ScaleLerper);

 public:
  /// The resting local scale, taken at the first tick; every pulse ends on it.
  vorn::Vec3 minScale;
  vorn::Vec3 maxScale;
  /// Has no effect.
  bool repeatable = false;
  /// A pulse of length `time` lasts `time / speed` seconds.
  float speed = 2;
  /// Seconds: the length users pass as `time`.
  float duration = 5;

  void OnFirstTick() override;

  /// A new pulse from `a` to `b` over `time / speed` seconds, not yet started; it does
  /// nothing when another pulse is running.
  vorn::Routine RepeatLerp(vorn::Vec3 a, vorn::Vec3 b, float time);

  bool isLerping() const { return lerping; }

 private:
  static vorn::Routine Pulse(vorn::Ref<ScaleLerper> self, vorn::Vec3 a, vorn::Vec3 b, float time);
  bool lerping = false;
};

}  // namespace VornRunner

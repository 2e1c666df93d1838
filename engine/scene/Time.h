#pragma once
#include <cstdint>

namespace vorn {

/// The frame clock. Scaled values stand still while timeScale is 0.
struct FrameTime {
  /// Scaled seconds of this frame (the fixed step length inside physics steps, scaled).
  float deltaTime = 0;
  /// Real seconds of this frame.
  float unscaledDeltaTime = 0;
  /// Scaled seconds since the game started.
  double time = 0;
  /// Real seconds since the game started.
  double unscaledTime = 0;
  /// One global value that outlives scene loads.
  float timeScale = 1;
  /// Fixed physics step length, seconds (unscaled).
  float fixedDeltaTime = 0.02f;
  /// Frames run so far; the first frame is 1.
  int64_t frameCount = 0;
  bool inPhysicsStep = false;
  double physicsAccumulator = 0;
};

/// Game-side access to the current world's clock.
namespace Time {
/// Scaled frame time, seconds (inside a physics step: the fixed step, scaled).
float DeltaTime();
float UnscaledDeltaTime();
/// Scaled seconds since the game started.
float TimeSinceStart();
/// Real seconds since the game started.
float RealTimeSinceStart();
float TimeScale();
void SetTimeScale(float scale);
/// Fixed physics step length, seconds.
float FixedDeltaTime();
int64_t FrameCount();
}  // namespace Time

}  // namespace vorn

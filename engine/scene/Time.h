#pragma once
#include <cstdint>

namespace vorn {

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

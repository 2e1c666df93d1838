/*
 * Each function forwards to the clock of the newest live world, so one must exist before any call
 * here.
 */
#include "engine/scene/Time.h"

#include "engine/scene/World.h"

namespace vorn {

namespace Time {
float DeltaTime() { return World::Current().time().deltaTime; }
float UnscaledDeltaTime() { return World::Current().time().unscaledDeltaTime; }
// The clock keeps doubles so that long sums stay accurate; callers get them narrowed to float.
float TimeSinceStart() { return static_cast<float>(World::Current().time().time); }
float RealTimeSinceStart() { return static_cast<float>(World::Current().time().unscaledTime); }
float TimeScale() { return World::Current().time().timeScale; }
void SetTimeScale(float scale) { World::Current().SetTimeScale(scale); }
float FixedDeltaTime() { return World::Current().time().fixedDeltaTime; }
int64_t FrameCount() { return World::Current().time().frameCount; }
}  // namespace Time

}  // namespace vorn

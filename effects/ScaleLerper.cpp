/*
 * Animates the object's local scale with a routine that advances once per frame, using a flag on
 * the component to keep pulses from overlapping.
 */
#include "effects/ScaleLerper.h"

#include "engine/math/MathUtil.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(ScaleLerper, "")
void ScaleLerper::Reflect(vorn::TypeBuilder<ScaleLerper>& type) {
  type.Field("minScale", &ScaleLerper::minScale)
      .Field("maxScale", &ScaleLerper::maxScale)
      .Field("repeatable", &ScaleLerper::repeatable)
      .Field("speed", &ScaleLerper::speed)
      .Field("duration", &ScaleLerper::duration)
      .Field("lerping", &ScaleLerper::lerping);
}

void ScaleLerper::OnFirstTick() { minScale = object().localScale(); }

vorn::Routine ScaleLerper::RepeatLerp(vorn::Vec3 a, vorn::Vec3 b, float time) { return Pulse(this, a, b, time); }

// The pulse usually runs on another component (the fortress), so it holds a checked reference.
vorn::Routine ScaleLerper::Pulse(vorn::Ref<ScaleLerper> self, vorn::Vec3 a, vorn::Vec3 b, float time) {
  // Tested when the routine runs, so a request made during another pulse ends at once instead of
  // queueing.
  if (!self || self->lerping) co_return;
  self->lerping = true;
  float i = 0;
  // Progress per second: a time of 5 at speed 2 gives 0.4, so the pulse takes 2.5 seconds.
  const float rate = (1.0f / time) * self->speed;
  while (i < 1) {
    i += vorn::Time::DeltaTime() * rate;
    const float t = vorn::Clamp01(i);
    self->object().SetLocalScale(a + (b - a) * t);
    co_await vorn::NextFrame{};
    // The component may be gone after the wait, so it is checked before being touched again.
    if (!self) co_return;
  }
  self->lerping = false;
  self->object().SetLocalScale(self->minScale);
}

}  // namespace VornRunner

/*
 * Adds a turn scaled by frame time each frame, so speed 90 makes a quarter turn per second.
 */
#include "scenery/Rotator.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(Rotator, "")

void Rotator::Reflect(vorn::TypeBuilder<Rotator>& type) { type.Field("speed", &Rotator::speed); }

void Rotator::OnFrame() { object().Rotate({0, speed * vorn::Time::DeltaTime(), 0}, vorn::Space::Self); }

}  // namespace VornRunner

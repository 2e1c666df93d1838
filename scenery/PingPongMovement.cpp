/*
 * Moves an object to and fro by computing x from the stored start and total game time, not from
 * the previous x.
 */
#include "scenery/PingPongMovement.h"

#include "engine/math/MathUtil.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(PingPongMovement, "")

void PingPongMovement::Reflect(vorn::TypeBuilder<PingPongMovement>& type) {
  type.Field("startingPosition", &PingPongMovement::startingPosition)
      .Field("speed", &PingPongMovement::speed)
      .Field("length", &PingPongMovement::length);
}

void PingPongMovement::OnFirstTick() { startingPosition = object().position(); }

// With speed 2 and length 3, at 2 seconds the product 4 folds back to 2, so x is start + 2.
void PingPongMovement::OnFrame() {
  // A swing of no length is no swing (the bounce would divide by zero).
  const float offset = length == 0.0F ? 0.0F : vorn::PingPong(vorn::Time::TimeSinceStart() * speed, length);
  // Read anew so that changes made elsewhere to y and z survive.
  const vorn::Vec3 current = object().position();
  object().SetPosition({startingPosition.x + offset, current.y, current.z});
}

}  // namespace VornRunner

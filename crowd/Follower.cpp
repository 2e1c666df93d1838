/*
 * Moves its object toward the anchor's position plus an offset while following is set, easing less
 * with each step until it sits exactly in place. The smoothing time starts at a random value, so
 * members of one crowd catch up at different rates.
 */
#include "crowd/Follower.h"

#include "engine/core/Random.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(Follower, "")
void Follower::Reflect(vorn::TypeBuilder<Follower>& type) {
  type.Field("offset", &Follower::offset)
      .Field("following", &Follower::following)
      .Field("dampTime", &Follower::dampTime)
      .Field("dampDecrease", &Follower::dampDecrease)
      .Field("velocity", &Follower::velocity)
      .Field("target", &Follower::target);
  type.Method("FollowTarget", &Follower::FollowTarget).Method("DecreaseDampTime", &Follower::DecreaseDampTime);
}

void Follower::OnFirstTick() { dampTime = vorn::Random::Range(0.0f, 0.5f); }

void Follower::OnFrame() {
  if (following) FollowTarget();
}

void Follower::FollowTarget() {
  // The leading scope is needed because the method of the same name hides the type here.
  const ::VornRunner::FollowTarget* anchor = target.Get();
  if (!anchor) return;
  const vorn::Vec3 place = anchor->object().position() + offset;
  object().SetPosition(vorn::SmoothDamp(object().position(), place, velocity, dampTime, vorn::Time::DeltaTime()));
  // The last 0.02 s is dropped at once, so smoothing ends at exactly 0.
  if (dampTime > 0 && dampTime > 0.02f)
    dampTime -= dampDecrease;
  else
    dampTime = 0;
}

void Follower::DecreaseDampTime() {
  if (dampTime > 0)
    dampTime -= dampDecrease;
  else
    dampTime = 0;
}

}  // namespace VornRunner

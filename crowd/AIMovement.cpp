/*
 * Brings an object to a target spot by turning it a limited amount and then stepping it along its
 * own forward axis, frame by frame. `GotoEnabler` does this only while `movingToEnabler` is set,
 * and `MoveAI` clears the flag on arrival. The turn comes before the step, so the step already
 * follows the new heading.
 */
#include "crowd/AIMovement.h"

#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(AIMovement, "")
void AIMovement::Reflect(vorn::TypeBuilder<AIMovement>& type) {
  type.Field("movingToEnabler", &AIMovement::movingToEnabler)
      .Field("enablerLocation", &AIMovement::enablerLocation)
      .Field("autoMoveSpeed", &AIMovement::autoMoveSpeed)
      .Field("aiSpeed", &AIMovement::aiSpeed)
      .Field("aiRotationSpeed", &AIMovement::aiRotationSpeed)
      .Field("movement", &AIMovement::movement);
  type.Method("GotoEnabler", &AIMovement::GotoEnabler)
      .Method("RotateAI", &AIMovement::RotateAI)
      .Method("MoveAI", &AIMovement::MoveAI);
}

void AIMovement::OnFrame() { GotoEnabler(); }

void AIMovement::GotoEnabler() {
  if (!movingToEnabler) return;
  RotateAI();
  MoveAI();
}

// From (0, 0, 1) toward (1, 0, 0) with a limit of 0.5 the result is about (0.48, 0, 0.88). If
// either vector has almost no length there is no direction to turn to, and `from` comes back
// unchanged.
vorn::Vec3 AIMovement::TurnTowards(vorn::Vec3 from, vorn::Vec3 to, float maxRadians) {
  const float fromLength = from.Length();
  const float toLength = to.Length();
  if (fromLength <= 1e-6f || toLength <= 1e-6f) return from;
  const vorn::Vec3 f = from / fromLength;
  const vorn::Vec3 t = to / toLength;
  // Rounding can push the dot product of two unit vectors just past 1, where `acos` would return
  // NaN.
  const float angle = std::acos(vorn::Clamp(vorn::Dot(f, t), -1.0f, 1.0f));
  if (angle <= maxRadians) return t * fromLength;
  // rotate within the plane of the two directions (about world up when they are opposite)
  vorn::Vec3 axis = vorn::Cross(f, t);
  // Opposite directions have a cross product of zero, which cannot be normalised into an axis.
  if (axis.Length() <= 1e-6f) axis = vorn::Vec3::Up();
  axis = axis.Normalized();
  const vorn::Vec3 ortho = vorn::Cross(axis, f);  // unit, in the plane, toward t
  return (f * std::cos(maxRadians) + ortho * std::sin(maxRadians)) * fromLength;
}

void AIMovement::RotateAI() {
  const vorn::SceneObject* spot = enablerLocation.Get();
  if (!spot) return;
  const vorn::Vec3 d = spot->position() - object().position();
  // The height difference is dropped, so a spot above or below does not tilt the target heading.
  const vorn::Vec3 h{d.x, 0, d.z};
  if (h.Length() <= 1e-6f) return;  // standing on the spot: keep the heading
  // At 360 radians a second and 60 frames a second the limit is 6 radians, more than any angle
  // between two directions, so the turn is complete in one frame.
  const vorn::Vec3 turned = TurnTowards(object().forward(), h, aiRotationSpeed * vorn::Time::DeltaTime());
  object().SetRotation(vorn::Quat::LookRotation(turned, vorn::Vec3::Up()));
}

void AIMovement::MoveAI() {
  movement = autoMoveSpeed * vorn::Time::DeltaTime();
  object().Translate({0, 0, movement}, vorn::Space::Self);
  const vorn::SceneObject* spot = enablerLocation.Get();
  // Unlike the heading, this distance includes height.
  if (spot && vorn::Vec3::Distance(object().position(), spot->position()) < 0.1f) movingToEnabler = false;
}

}  // namespace VornRunner

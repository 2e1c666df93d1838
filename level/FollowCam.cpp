/*
 * Moves its own object a fraction of the way toward the target plus offset on every frame, so the
 * gap shrinks smoothly. Finished only changes the offset; OnFrame then carries the camera to the
 * new view.
 */
#include "level/FollowCam.h"

#include "engine/math/MathUtil.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(FollowCam, "")

void FollowCam::Reflect(vorn::TypeBuilder<FollowCam>& type) {
  type.Field("player", &FollowCam::player)
      .Field("offset", &FollowCam::offset)
      .Field("finishOffset", &FollowCam::finishOffset)
      .Field("cameraSmooth", &FollowCam::cameraSmooth);
  type.Method("Finished", &FollowCam::Finished);
}

void FollowCam::OnFrame() {
  // Without a target there is nothing to follow: the camera stays where it is.
  const vorn::SceneObject* target = player.Get();
  if (!target) return;
  const vorn::Vec3 goal = target->position() + offset;
  // The share of the remaining gap covered this frame: a rate of 2 with a 0.02 s frame gives 0.04.
  // Clamping stops a long frame from overshooting the goal.
  const float t = vorn::Clamp01(cameraSmooth * vorn::Time::DeltaTime());
  const vorn::Vec3 position = object().position();
  if (t >= 1) {
    object().SetPosition(goal);
    return;
  }
  object().SetPosition(position + (goal - position) * t);
}

void FollowCam::Finished() { offset = vorn::Vec3{offset.x, finishOffset.y, finishOffset.z}; }

}  // namespace VornRunner

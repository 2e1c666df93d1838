#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"

namespace VornRunner {

/// Makes the level's camera trail the player character: each frame it eases
/// toward the character's position plus an offset. The finish view lifts and
/// pulls back the camera while keeping its sideways offset.
class FollowCam : public vorn::SceneComponent {
  VORN_COMPONENT(FollowCam);

 public:
  /// The object to follow (the player character).
  vorn::Ref<vorn::SceneObject> player;
  /// Camera offset by Y and Z, metres in world space: added to the followed object's position
  /// to give the goal.
  vorn::Vec3 offset{0, 0, 0};
  /// Camera offset on finish, metres: supplies the y and z of `offset` once Finished has run.
  vorn::Vec3 finishOffset{0, 3, -6};
  /// Camera smooth: easing rate per second (0.1 to 2 in the editor).
  float cameraSmooth = 0;

  void OnFrame() override;
  /// Switches to the finish view.
  void Finished();
};

}  // namespace VornRunner

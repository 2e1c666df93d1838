#pragma once
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"

/// A smoothed pointer look control for a camera or gun mount: the yaw and pitch the pointer has
/// built up are averaged over the last frames, wrapped, clamped and applied on top of the
/// object's starting rotation. A press of the primary button (or a finger touching down) casts a
/// ray straight ahead and fires a laser bullet from the muzzle toward the point it hit.
class UserControl : public vorn::SceneComponent {
  VORN_COMPONENT(UserControl);

 public:
  enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

  /// Degrees of yaw per unit of horizontal pointer input.
  float sensitivityX = 15;
  /// Degrees of pitch per unit of vertical pointer input.
  float sensitivityY = 15;
  /// Bound of the averaging window: the mean covers the newest frameCounter − 1 values.
  float frameCounter = 20;

  void OnCreate() override;
  void OnFirstTick() override;
  void OnFrame() override;

  /// The angle's remainder of a full turn (sign of the angle kept), clamped to min..max.
  static float ClampAngle(float angle, float min, float max);

 private:
  void Fire();
  static float Mean(const std::vector<float>& values, float fallback);
  static void Append(std::vector<float>& values, float value, float bound);

  /// (lowest, highest) yaw in degrees.
  vorn::Vec2 _maxX;
  /// (lowest, highest) pitch in degrees.
  vorn::Vec2 _maxY;
  vorn::Ref<vorn::SceneObject> _bullet;
  vorn::Ref<vorn::SceneObject> _gunNozzle;
  RotationAxes axes = RotationAxes::MouseXAndY;
  float minimumX = -360;
  float maximumX = 360;
  float minimumY = -60;
  float maximumY = 60;
  float rotationX = 0;
  float rotationY = 0;
  std::vector<float> rotArrayX;
  float rotAverageX = 0;
  std::vector<float> rotArrayY;
  float rotAverageY = 0;
  vorn::Quat originalRotation;
  vorn::Vec3 targetPoint;
};

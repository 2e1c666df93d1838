/*
 * Turns pointer movement into a smoothed rotation and fires along it. Each frame adds input to
 * running yaw and pitch totals, stores them in two sliding windows, and limits the means before
 * applying them to the starting rotation. A button press then casts a ray from the new pose and
 * hands the point to a spawned bullet.
 */
#include "combat/UserControl.h"

#include <cmath>

#include "combat/LaserBullet.h"
#include "engine/core/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

VORN_REGISTER_COMPONENT(UserControl, "")
void UserControl::Reflect(vorn::TypeBuilder<UserControl>& type) {
  type.Field("_maxX", &UserControl::_maxX)
      .Field("_maxY", &UserControl::_maxY)
      .Field("_bullet", &UserControl::_bullet)
      .Field("_gunNozzle", &UserControl::_gunNozzle)
      .Field("axes", &UserControl::axes)
      .Field("sensitivityX", &UserControl::sensitivityX)
      .Field("sensitivityY", &UserControl::sensitivityY)
      .Field("minimumX", &UserControl::minimumX)
      .Field("maximumX", &UserControl::maximumX)
      .Field("minimumY", &UserControl::minimumY)
      .Field("maximumY", &UserControl::maximumY)
      .Field("rotationX", &UserControl::rotationX)
      .Field("rotationY", &UserControl::rotationY)
      .Field("rotArrayX", &UserControl::rotArrayX)
      .Field("rotAverageX", &UserControl::rotAverageX)
      .Field("rotArrayY", &UserControl::rotArrayY)
      .Field("rotAverageY", &UserControl::rotAverageY)
      .Field("frameCounter", &UserControl::frameCounter)
      .Field("originalRotation", &UserControl::originalRotation)
      .Field("targetPoint", &UserControl::targetPoint);
}

// Wraps first, then clamps: 370 becomes 10 and -370 becomes -10. The wrap keeps the sign, so with
// limits of -60 to 60 an angle of 350 gives 60, not -10.
float UserControl::ClampAngle(float angle, float min, float max) {
  const float a = std::fmod(angle, 360.0f);
  if (a < min) return min;
  if (a > max) return max;
  return a;
}

void UserControl::OnCreate() {
  // The paired settings replace whatever the four separate limits held, including their defaults,
  // before any frame uses them.
  minimumX = _maxX.x;
  maximumX = _maxX.y;
  minimumY = _maxY.x;
  maximumY = _maxY.y;
}

void UserControl::OnFirstTick() {
  originalRotation = object().localRotation();
  // The window holds frameCounter − 1 values; growing to that size once keeps later frames
  // free of allocation.
  if (frameCounter > 0 && frameCounter < 4096) {
    // Append pushes before it erases, so the list briefly holds one value more than it keeps.
    rotArrayX.reserve(static_cast<std::size_t>(frameCounter) + 1);
    rotArrayY.reserve(static_cast<std::size_t>(frameCounter) + 1);
  }
}

// The oldest value is at the front. With a bound of 20, the twentieth push triggers an erase and
// 19 remain; with a bound of 1 or less, the new value is removed at once and the list stays empty.
void UserControl::Append(std::vector<float>& values, float value, float bound) {
  values.push_back(value);
  if (static_cast<float>(values.size()) >= bound) values.erase(values.begin());
}

// A window of one frame or less keeps no value: the newest value then stands unsmoothed.
float UserControl::Mean(const std::vector<float>& values, float fallback) {
  if (values.empty()) return fallback;
  float sum = 0;
  for (float v : values) sum += v;
  return sum / static_cast<float>(values.size());
}

void UserControl::OnFrame() {
  rotAverageX = 0;
  rotAverageY = 0;
  // The totals themselves are never limited; wrapping and clamping apply only to the means.
  rotationY += vorn::Input::GetAxis("Mouse Y") * sensitivityY;
  rotationX += vorn::Input::GetAxis("Mouse X") * sensitivityX;
  Append(rotArrayY, rotationY, frameCounter);
  Append(rotArrayX, rotationX, frameCounter);
  rotAverageY = Mean(rotArrayY, rotationY);
  rotAverageX = Mean(rotArrayX, rotationX);
  rotAverageY = ClampAngle(rotAverageY, minimumY, maximumY);
  rotAverageX = ClampAngle(rotAverageX, minimumX, maximumX);
  const vorn::Quat pitch = vorn::Quat::AngleAxis(rotAverageY, {-1, 0, 0});
  const vorn::Quat yaw = vorn::Quat::AngleAxis(rotAverageX, vorn::Vec3::Up());
  // Built from the starting rotation each frame, so rounding errors do not pile up. Yaw comes
  // before pitch in the product, so pitch tilts about the already turned side axis and adds no
  // roll.
  object().SetLocalRotation(originalRotation * yaw * pitch);
  // Comes after the rotation is set, so the shot follows this frame's aim.
  if (vorn::Input::GetMouseButtonDown(0)) Fire();
}

void UserControl::Fire() {
  vorn::RaycastHit hit;
  // A ray that hits nothing leaves targetPoint as it was, so the bullet then heads for the last
  // point hit.
  if (vorn::Raycast(object().position(), object().forward(), hit)) targetPoint = hit.point;
  if (!_bullet || !_gunNozzle) return;
  vorn::SceneObject& copy = object().world().Spawn(*_bullet, _gunNozzle->position(), _gunNozzle->rotation());
  if (LaserBullet* bullet = copy.GetComponent<LaserBullet>()) bullet->GetPoint(targetPoint);
}

#pragma once
#include "engine/math/Vec3.h"
#include "engine/scene/SceneComponent.h"

namespace VornRunner {

/// The anchor of a crowd formation and the generator of its slots, handed out one at a time in
/// one of three shapes: rows widening toward the back (line), a wedge of three slots a row
/// (arrow) and rings of growing radius (circle). Offsets lie in the horizontal plane, in world
/// axes; negative z is behind.
class FollowTarget : public vorn::SceneComponent {
  VORN_COMPONENT(FollowTarget);

 public:
  /// x of the left end of the current row; the row reaches to −startX.
  float startX = -1;
  /// z of the current row.
  float startZ = -1;
  /// Spacing within a row, and how far each new row moves back and widens on each side.
  float increase = 0.1f;
  bool addLeft = true;
  bool symetric = false;
  bool releft = false;
  /// The slot to use now; each add operation replaces it by the next.
  vorn::Vec3 followOffset;
  /// Angle of the next ring slot, degrees.
  float angle = 0;
  float radius = 1;

  void OnFirstTick() override;

  void AddNewFollowerArrowShape();
  /// The line shape.
  void AddNewFollower();
  void AddNewFollowerCircular();
  /// Back to the starting state: the next slot is (−1, 0, −1) for every shape.
  void Reset();

 private:
  float counter = 1;
  float followersOnSingleLine = 0;
  float followersOnSingleCircle = 0;
  float startingRadius = 0;
};

}  // namespace VornRunner

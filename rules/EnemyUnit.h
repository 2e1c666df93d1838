#pragma once

namespace vorn {
class SceneObject;
}

namespace VornRunner {

/// What a raised shield destroys on contact: an enemy clone. Lives below both the crowd and
/// the shield so that neither has to know the other's folder.
class EnemyUnit {
 public:
  virtual ~EnemyUnit() = default;
  /// Takes the unit out of play with its enemy burst effect.
  virtual void DisableEnemy() = 0;

  /// The first component of `object` that is an enemy unit, or nullptr.
  static EnemyUnit* FindOn(const vorn::SceneObject& object);
};

}  // namespace VornRunner

#pragma once

namespace vorn {
class SceneObject;
}

namespace VornRunner {

/// What takes damage: fortresses, and anything else on the damageable layer.
class DamageInterface {
 public:
  virtual ~DamageInterface() = default;
  /// Take `damage` points of damage.
  virtual void ReceiveDamage(float damage) = 0;
  virtual void ProcessDamage() = 0;

  /// The first component of `object` that takes damage, or nullptr.
  static DamageInterface* FindOn(const vorn::SceneObject& object);
};

}  // namespace VornRunner

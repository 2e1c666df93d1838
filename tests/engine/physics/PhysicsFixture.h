#pragma once
// Small scenes for the physics tests: a project with the crowd's layers, colliders made in one
// call, and a component that records what it is told.
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace physics_test {

inline constexpr int kAllyLayer = 10;
inline constexpr int kEnemyLayer = 11;

/// Layers 2 "Ignore Raycast", 10 "AllyClone" and 11 "EnemyClone"; clones of one side never meet.
vorn::ProjectSettings Project();

/// Every call any recorder got, in order, as "self>other" (trigger) or "self*other" (collision).
std::vector<std::string>& Calls();

/// Records trigger entries and collision starts; optionally reacts to a trigger entry.
class ContactRecorder : public vorn::SceneComponent {
  VORN_COMPONENT(ContactRecorder);

 public:
  enum Reaction { kNothing = 0, kDeactivateSelf = 1, kDeactivateBoth = 2, kDestroySelf = 3, kLeaveAndComeBack = 4 };
  int reaction = kNothing;

  int triggers = 0;
  int collisions = 0;
  std::vector<vorn::Collider*> triggerOthers;
  vorn::Collision lastCollision;

  void OnTriggerEntry(vorn::Collider& other) override;
  void OnCollisionStart(const vorn::Collision& collision) override;
};

vorn::SceneObject& Sphere(vorn::World& world, const std::string& name, vorn::Vec3 position, float radius, bool trigger,
                          int layer = 0);
vorn::SceneObject& Box(vorn::World& world, const std::string& name, vorn::Vec3 position, vorn::Vec3 size, bool trigger,
                       int layer = 0);
/// The object's recorder, added if it has none.
ContactRecorder& Recorder(vorn::SceneObject& object);

}  // namespace physics_test

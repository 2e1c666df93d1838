/*
 * Builds the project settings, colliders and recorders that the physics tests share. Recorders
 * write to their own counters and to one process-wide call list, which outlives any single world
 * and so has to be cleared between scenes that count its entries. A reaction runs inside the
 * trigger callback, which lets a test change the scene while contacts are still being told.
 */
#include "PhysicsFixture.h"

#include "engine/physics/Collider.h"

namespace physics_test {

vorn::ProjectSettings Project() {
  vorn::ProjectSettings p;
  p.fixedDeltaTime = 0.02f;
  p.layerNames[2] = "Ignore Raycast";
  p.layerNames[kAllyLayer] = "AllyClone";
  p.layerNames[kEnemyLayer] = "EnemyClone";
  // Each of the two layers is cut off only from itself; ally against enemy keeps its default.
  p.SetLayersCollide(kAllyLayer, kAllyLayer, false);
  p.SetLayersCollide(kEnemyLayer, kEnemyLayer, false);
  return p;
}

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

VORN_REGISTER_COMPONENT(ContactRecorder, "")
void ContactRecorder::Reflect(vorn::TypeBuilder<ContactRecorder>& type) {
  type.Field("reaction", &ContactRecorder::reaction);
}

// The entry is recorded before the reaction, because the reaction may deactivate or destroy the
// object whose name and counters are used here.
void ContactRecorder::OnTriggerEntry(vorn::Collider& other) {
  ++triggers;
  triggerOthers.push_back(&other);
  Calls().push_back(object().name() + ">" + other.object().name());
  switch (reaction) {
    case kDeactivateSelf:
      object().SetActive(false);
      break;
    case kDeactivateBoth:
      object().SetActive(false);
      other.object().SetActive(false);
      break;
    case kDestroySelf:
      object().world().Destroy(object());
      break;
    case kLeaveAndComeBack:
      object().SetActive(false);
      object().SetActive(true);
      break;
    default:
      break;
  }
}

// Only the latest collision is kept in full; earlier ones survive just in the count and in
// Calls().
void ContactRecorder::OnCollisionStart(const vorn::Collision& collision) {
  ++collisions;
  lastCollision = collision;
  Calls().push_back(object().name() + "*" + collision.other->name());
}

vorn::SceneObject& Sphere(vorn::World& world, const std::string& name, vorn::Vec3 position, float radius, bool trigger,
                          int layer) {
  vorn::SceneObject& o = world.CreateObject(name);
  o.SetPosition(position);
  o.SetLayer(layer);
  auto* c = o.AddComponent<vorn::SphereCollider>();
  c->radius = radius;
  c->isTrigger = trigger;
  return o;
}

vorn::SceneObject& Box(vorn::World& world, const std::string& name, vorn::Vec3 position, vorn::Vec3 size, bool trigger,
                       int layer) {
  vorn::SceneObject& o = world.CreateObject(name);
  o.SetPosition(position);
  o.SetLayer(layer);
  auto* c = o.AddComponent<vorn::BoxCollider>();
  c->size = size;
  c->isTrigger = trigger;
  return o;
}

ContactRecorder& Recorder(vorn::SceneObject& object) {
  if (auto* r = object.GetComponent<ContactRecorder>()) return *r;
  return *object.AddComponent<ContactRecorder>();
}

}  // namespace physics_test

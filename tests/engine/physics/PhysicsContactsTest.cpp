// Trigger entries and collision starts: when pairs are new, who is told, and what survives a
// call that deactivates or destroys one side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"

// In the fixture's namespace, so its helpers need no using-declarations that would reach the
// other test files compiled in the same batch.
namespace physics_test {

namespace {

using vorn::Vec3;

class PhysicsContacts : public ::testing::Test {
 protected:
  void SetUp() override { Calls().clear(); }
  void Step() { world.Step(0.02f); }
  vorn::World world{physics_test::Project()};
};

TEST_F(PhysicsContacts, EntersOncePerOverlapAndAgainAfterSeparation) {
  vorn::SceneObject& gate = Sphere(world, "Gate", {0, 0, 0}, 0.5f, true);
  vorn::SceneObject& runner = Sphere(world, "Runner", {-3, 0, 0}, 0.5f, false);
  ContactRecorder& seen = Recorder(gate);
  // Far, touching, still overlapping (twice), apart, overlapping again.
  const std::vector<std::pair<float, int>> path = {{-3, 0}, {-0.9f, 1}, {-0.2f, 1}, {0.5f, 1}, {2, 1}, {0.3f, 2}};
  for (const auto& [x, entries] : path) {
    runner.SetPosition({x, 0, 0});
    Step();
    EXPECT_EQ(seen.triggers, entries) << "runner at x = " << x;
  }
}

TEST_F(PhysicsContacts, TriggerEntryReachesEveryComponentOfBothSides) {
  struct Case {
    bool firstIsTrigger, secondIsTrigger;
  };
  for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
    vorn::World w{physics_test::Project()};
    vorn::SceneObject& a = Sphere(w, "A", {0, 0, 0}, 0.5f, c.firstIsTrigger);
    vorn::SceneObject& b = Sphere(w, "B", {0.6f, 0, 0}, 0.5f, c.secondIsTrigger);
    ContactRecorder& a1 = Recorder(a);
    ContactRecorder& a2 = *a.AddComponent<ContactRecorder>();
    ContactRecorder& b1 = Recorder(b);
    w.Step(0.02f);
    for (ContactRecorder* r : {&a1, &a2, &b1}) {
      EXPECT_EQ(r->triggers, 1);
      EXPECT_EQ(r->collisions, 0);
    }
    ASSERT_EQ(a1.triggerOthers.size(), 1u);
    EXPECT_EQ(a1.triggerOthers[0], b.GetComponent<vorn::Collider>());
    ASSERT_EQ(b1.triggerOthers.size(), 1u);
    EXPECT_EQ(b1.triggerOthers[0], a.GetComponent<vorn::Collider>());
  }
}

TEST_F(PhysicsContacts, CollisionStartCarriesTheOtherObjectAndWorldContactPoints) {
  vorn::SceneObject& wall = Box(world, "Wall", {0, 0, 0}, {1, 4, 4}, false);
  vorn::SceneObject& ball = Sphere(world, "Ball", {3, 0, 0}, 0.5f, false);
  ContactRecorder& wallSeen = Recorder(wall);
  ContactRecorder& ballSeen = Recorder(ball);
  Step();
  EXPECT_EQ(ballSeen.collisions, 0);
  ball.SetPosition({0.97f, 0.25f, 0});  // 3 cm into the wall's face at x = 0.5
  Step();
  ASSERT_EQ(wallSeen.collisions, 1);
  ASSERT_EQ(ballSeen.collisions, 1);
  EXPECT_EQ(wallSeen.triggers, 0);
  EXPECT_EQ(wallSeen.lastCollision.other, &ball);
  EXPECT_EQ(wallSeen.lastCollision.otherCollider, ball.GetComponent<vorn::Collider>());
  EXPECT_EQ(ballSeen.lastCollision.other, &wall);
  ASSERT_FALSE(ballSeen.lastCollision.contacts.empty());
  ASSERT_FALSE(wallSeen.lastCollision.contacts.empty());
  for (const vorn::ContactPoint& p : ballSeen.lastCollision.contacts) {
    EXPECT_NEAR(p.point.x, 0.485f, 0.02f);
    EXPECT_NEAR(p.point.y, 0.25f, 0.02f);
    EXPECT_NEAR(p.normal.x, 1, 1e-3f);  // pushes the ball out of the wall
  }
  for (const vorn::ContactPoint& p : wallSeen.lastCollision.contacts) EXPECT_NEAR(p.normal.x, -1, 1e-3f);
  Step();
  EXPECT_EQ(ballSeen.collisions, 1) << "a resting contact starts once";
}

TEST_F(PhysicsContacts, LayerMatrixDecidesWhichLayersMeet) {
  struct Case {
    int layerA, layerB;
    bool meet;
  };
  const Case cases[] = {{physics_test::kAllyLayer, physics_test::kAllyLayer, false},
                        {physics_test::kEnemyLayer, physics_test::kEnemyLayer, false},
                        {physics_test::kAllyLayer, physics_test::kEnemyLayer, true},
                        {0, physics_test::kAllyLayer, true},
                        {0, 0, true}};
  for (const Case& c : cases) {
    vorn::World w{physics_test::Project()};
    ContactRecorder& a = Recorder(Sphere(w, "A", {0, 0, 0}, 0.3f, true, c.layerA));
    Sphere(w, "B", {0.4f, 0, 0}, 0.3f, true, c.layerB);
    w.Step(0.02f);
    EXPECT_EQ(a.triggers, c.meet ? 1 : 0) << "layers " << c.layerA << " and " << c.layerB;
  }
}

TEST_F(PhysicsContacts, LayerChangeTakesEffectAtTheNextStep) {
  vorn::SceneObject& ally = Sphere(world, "Ally", {0, 0, 0}, 0.3f, true, physics_test::kAllyLayer);
  vorn::SceneObject& other = Sphere(world, "Other", {0.4f, 0, 0}, 0.3f, true, physics_test::kAllyLayer);
  ContactRecorder& seen = Recorder(ally);
  Step();
  EXPECT_EQ(seen.triggers, 0);
  other.SetLayer(physics_test::kEnemyLayer);
  Step();
  EXPECT_EQ(seen.triggers, 1);
}

TEST_F(PhysicsContacts, BothSidesAreToldEvenWhenTheFirstCallDeactivatesThem) {
  // Two clones that trade are both lost, whichever of them is told first.
  for (const int reaction : {ContactRecorder::kDeactivateSelf, ContactRecorder::kDeactivateBoth}) {
    Calls().clear();
    vorn::World w{physics_test::Project()};
    vorn::SceneObject& ally = Sphere(w, "Ally", {0, 0, 0}, 0.3f, true, physics_test::kAllyLayer);
    vorn::SceneObject& enemy = Sphere(w, "Enemy", {0.5f, 0, 0}, 0.3f, true, physics_test::kEnemyLayer);
    Recorder(ally).reaction = reaction;
    Recorder(enemy).reaction = reaction;
    w.Step(0.02f);
    EXPECT_EQ(Recorder(ally).triggers, 1) << "reaction " << reaction;
    EXPECT_EQ(Recorder(enemy).triggers, 1) << "reaction " << reaction;
    EXPECT_FALSE(ally.activeSelf());
    EXPECT_FALSE(enemy.activeSelf());
    w.Step(0.02f);
    EXPECT_EQ(Calls().size(), 2u);
  }
}

TEST_F(PhysicsContacts, PairsOfAnObjectThatLeftPlayEarlierInTheStepAreSkipped) {
  // The hub touches Left and then Right (pairs go in the order the colliders entered); its first
  // call takes it out of play. The Left pair, already begun, still tells Left; the Right pair is
  // skipped on both sides, even when the hub came straight back.
  const auto count = [](const std::string& prefix) {
    return std::count_if(Calls().begin(), Calls().end(), [&](const std::string& c) { return c.starts_with(prefix); });
  };
  for (const int reaction :
       {ContactRecorder::kDestroySelf, ContactRecorder::kDeactivateSelf, ContactRecorder::kLeaveAndComeBack}) {
    Calls().clear();
    vorn::World w{physics_test::Project()};
    vorn::SceneObject& hub = Sphere(w, "Hub", {0, 0, 0}, 0.5f, true);
    hub.AddComponent<ContactRecorder>()->reaction = reaction;
    hub.AddComponent<ContactRecorder>();
    Recorder(Sphere(w, "Left", {-0.6f, 0, 0}, 0.5f, false));
    Recorder(Sphere(w, "Right", {0.6f, 0, 0}, 0.5f, false));
    w.Step(0.02f);
    EXPECT_EQ(count("Hub>Left"), reaction == ContactRecorder::kDestroySelf ? 1 : 2)
        << "reaction " << reaction << ": a destroyed object's later components hear nothing";
    EXPECT_EQ(count("Left>Hub"), 1) << "reaction " << reaction;
    EXPECT_EQ(count("Hub>Right"), 0) << "reaction " << reaction;
    EXPECT_EQ(count("Right>Hub"), 0) << "reaction " << reaction;
  }
}

TEST_F(PhysicsContacts, DeactivatedObjectLeavesAndReactivatedComesBack) {
  // Away for a step, or gone and back between two steps: either way it enters again.
  for (const bool stepWhileAway : {true, false}) {
    vorn::World w{physics_test::Project()};
    vorn::SceneObject& zone = Sphere(w, "Zone", {0, 0, 0}, 1.0f, true);
    vorn::SceneObject& visitor = Sphere(w, "Visitor", {0.5f, 0, 0}, 0.3f, false);
    ContactRecorder& seen = Recorder(zone);
    w.Step(0.02f);
    ASSERT_EQ(seen.triggers, 1);
    visitor.SetActive(false);
    if (stepWhileAway) {
      w.Step(0.02f);
      EXPECT_EQ(seen.triggers, 1);
    }
    visitor.SetActive(true);
    w.Step(0.02f);
    EXPECT_EQ(seen.triggers, 2) << (stepWhileAway ? "after a step away" : "without a step away");
  }
}

TEST_F(PhysicsContacts, CollidersMadeAfterOthersWentMeetAsTheOnesBefore) {
  // Destroyed colliders leave room that new ones take: contacts and rays stay right.
  ContactRecorder& zone = Recorder(Sphere(world, "Zone", {0, 0, 0}, 1.0f, true));
  std::vector<vorn::SceneObject*> gone;
  for (int i = 0; i < 3; ++i) gone.push_back(&Sphere(world, "Gone", {10.0f + i, 0, 0}, 0.3f, false));
  Step();
  for (vorn::SceneObject* o : gone) world.Destroy(*o);
  Step();
  vorn::SceneObject& near = Sphere(world, "Near", {0.5f, 0, 0}, 0.3f, false);
  Sphere(world, "Far", {11, 0, 0}, 0.3f, false);
  Step();
  EXPECT_EQ(zone.triggers, 1);
  ASSERT_EQ(zone.triggerOthers.size(), 1u);
  EXPECT_EQ(zone.triggerOthers[0], near.GetComponent<vorn::Collider>());
  vorn::RaycastHit hit;
  ASSERT_TRUE(vorn::Raycast({11, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.object()->name(), "Far");
  EXPECT_FALSE(vorn::Raycast({10, 5, 0}, {0, -1, 0}, 10, vorn::kDefaultRaycastLayers)) << "nothing left where one went";
}

// Spawns a trigger over the origin in its first physics step.
class Spawner : public vorn::SceneComponent {
  VORN_COMPONENT(Spawner);

 public:
  void OnPhysicsStep() override {
    if (done) return;
    done = true;
    Sphere(object().world(), "Spawned", {0, 0, 0}, 0.5f, true);
  }
  bool done = false;
};
VORN_REGISTER_COMPONENT(Spawner, "")
void Spawner::Reflect(vorn::TypeBuilder<Spawner>&) {}

TEST_F(PhysicsContacts, ObjectSpawnedInAStepMeetsAtThatStepsDetection) {
  ContactRecorder& seen = Recorder(Sphere(world, "Resident", {0.2f, 0, 0}, 0.5f, false));
  world.CreateObject("Spawner").AddComponent<Spawner>();
  Step();  // first ticks run before the physics step, so the spawner acts in this one
  EXPECT_EQ(seen.triggers, 1);
}

TEST_F(PhysicsContacts, FastMoverDoesNotPassAThinTriggerUnseen) {
  // 15 m/s at the 0.02 s step is 0.3 m a step: from z = 0.05 the mover's centre lands at
  // 4.85 and 5.15, both clear of a 5 cm gate at z = 5 for a 0.1 m ball.
  class Bullet : public vorn::SceneComponent {
   public:
    void OnPhysicsStep() override { object().Translate({0, 0, 15 * vorn::Time::DeltaTime()}); }
  };
  vorn::SceneObject& gate = Box(world, "Gate", {0, 0, 5}, {4, 4, 0.05f}, true);
  vorn::SceneObject& bullet = Sphere(world, "Bullet", {0, 0, 0.05f}, 0.1f, false);
  bullet.AddComponent<Bullet>();
  ContactRecorder& gateSeen = Recorder(gate);
  ContactRecorder& bulletSeen = Recorder(bullet);
  for (int i = 0; i < 40; ++i) Step();
  EXPECT_GT(bullet.position().z, 10);
  EXPECT_EQ(gateSeen.triggers, 1);
  EXPECT_EQ(bulletSeen.triggers, 1);
}

TEST_F(PhysicsContacts, SceneFileFieldsShapeTheColliders) {
  // A capsule lying along x (4 m tip to tip) and a box scaled by its parent.
  ASSERT_TRUE(world
                  .LoadSceneJson(R"({"objects": [
    {"id": "log", "name": "Log", "position": [0, 0, 0],
     "components": [{"type": "CapsuleCollider", "radius": 0.5, "height": 4, "direction": 0}]},
    {"id": "pad", "name": "Pad", "position": [0, 0, 10], "scale": [2, 2, 2],
     "children": [{"id": "top", "name": "Top", "position": [0, 0, 0],
                   "components": [{"type": "BoxCollider", "size": [1, 1, 1], "center": [0, 0.5, 0],
                                   "isTrigger": true}]}]}
  ]})")
                  .ok());
  vorn::RaycastHit hit;
  ASSERT_TRUE(vorn::Raycast({10, 0, 0}, {-1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 8, 1e-3f);  // the tip at x = 2
  ASSERT_TRUE(vorn::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);  // the body's radius
  ASSERT_TRUE(vorn::Raycast({0, 10, 10}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.distance, 8, 1e-3f);  // a 2 m box whose centre sits 1 m up
  EXPECT_EQ(hit.object()->name(), "Top");
}

TEST_F(PhysicsContacts, ACrowdThatComesGoesAndJumpsIsMetWhereItStandsNow) {
  // A pool's worth of spheres: some leave play, some come back elsewhere, some are destroyed and
  // their slots taken by new ones. A sweeping probe then meets exactly the ones in play, where
  // their objects stand now.
  constexpr int kCount = 96;
  std::vector<vorn::SceneObject*> crowd;
  for (int i = 0; i < kCount; ++i)
    crowd.push_back(&Sphere(world, "C" + std::to_string(i), {2.0f * i, 0, 0}, 0.3f, true));
  Step();
  std::vector<bool> inPlay(kCount, true);
  for (int i = 0; i < kCount; ++i) {
    if (i % 3 == 0) {
      crowd[i]->SetActive(false);
      inPlay[i] = false;
    } else if (i % 7 == 0) {
      crowd[i]->SetPosition({2.0f * i, 0, 50});  // away from the probe's path
      inPlay[i] = false;
    }
  }
  Step();
  for (int i = 0; i < kCount; i += 9) {
    crowd[i]->SetPosition({2.0f * i, 0, 0});
    crowd[i]->SetActive(true);  // back, where it stood
    inPlay[i] = true;
  }
  for (int i = 1; i < kCount; i += 10) {
    world.Destroy(*crowd[i]);
    crowd[i] = nullptr;
    inPlay[i] = false;
  }
  Step();
  std::vector<vorn::SceneObject*> newcomers;
  for (int i = 1; i < kCount; i += 10)
    newcomers.push_back(&Sphere(world, "N" + std::to_string(i), {2.0f * i + 1, 0, 0}, 0.3f, true));
  Step();

  // Rays down through every place a sphere could be.
  for (int i = 0; i < kCount; ++i) {
    const bool hit = vorn::Raycast({2.0f * i, 5, 0}, {0, -1, 0}, 10, vorn::kDefaultRaycastLayers);
    EXPECT_EQ(hit, static_cast<bool>(inPlay[i])) << "sphere " << i;
  }
  for (vorn::SceneObject* n : newcomers) {
    vorn::RaycastHit at;
    ASSERT_TRUE(vorn::Raycast(n->position() + Vec3{0, 5, 0}, {0, -1, 0}, at)) << n->name();
    EXPECT_EQ(at.object(), n);
  }
  // A trigger swept along the row at once meets every sphere in play and nothing else.
  vorn::SceneObject& probe = Sphere(world, "Probe", {-10, 0, 0}, 0.4f, false);
  ContactRecorder& met = Recorder(probe);
  for (float x = -10; x < 2.0f * kCount + 4; x += 0.5f) {
    probe.SetPosition({x, 0, 0});
    Step();
  }
  int expected = static_cast<int>(newcomers.size());
  for (bool b : inPlay) expected += b ? 1 : 0;
  EXPECT_EQ(met.triggers, expected);
}

}  // namespace

}  // namespace physics_test

// Every pair of shape kinds meets at its surfaces: a centimetre in touches, a centimetre out
// does not, also turned and lying down.
#include <gtest/gtest.h>

#include <string>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"

// In the fixture's namespace, so its helpers need no using-declarations that would reach the
// other test files compiled in the same batch.
namespace physics_test {

namespace {

using vorn::Vec3;

struct Shape {
  enum Kind { kSphere, kBox, kCapsule } kind;
  Vec3 position;
  float yaw = 0;      // degrees about y
  float size = 1;     // sphere radius, box edge, capsule radius
  float height = 2;   // capsule, tip to tip
  int direction = 1;  // capsule axis
};

vorn::SceneObject& Make(vorn::World& world, const Shape& s, const char* name, bool trigger) {
  vorn::SceneObject& o = world.CreateObject(name);
  o.SetPosition(s.position);
  o.SetRotation(vorn::Quat::Euler(0, s.yaw, 0));
  vorn::Collider* c = nullptr;
  switch (s.kind) {
    case Shape::kSphere: {
      auto* sphere = o.AddComponent<vorn::SphereCollider>();
      sphere->radius = s.size;
      c = sphere;
      break;
    }
    case Shape::kBox: {
      auto* box = o.AddComponent<vorn::BoxCollider>();
      box->size = {s.size, s.size, s.size};
      c = box;
      break;
    }
    case Shape::kCapsule: {
      auto* capsule = o.AddComponent<vorn::CapsuleCollider>();
      capsule->radius = s.size;
      capsule->height = s.height;
      capsule->direction = s.direction;
      c = capsule;
      break;
    }
  }
  c->isTrigger = trigger;
  return o;
}

struct Case {
  const char* name;
  Shape a, b;
  bool touch;
};

TEST(PhysicsShapes, EveryPairOfKindsMeetsAtItsSurfaces) {
  const float in = -0.01f, out = 0.01f;  // past the surface, short of it
  const float corner = 0.70711f;         // half the diagonal of a unit box's face
  const Shape ball{Shape::kSphere, {0, 0, 0}, 0, 0.5f};
  const Shape cube{Shape::kBox, {0, 0, 0}, 0, 1};
  const Shape post{Shape::kCapsule, {0, 0, 0}, 0, 0.5f, 2, 1};  // upright, tips at y = ±1
  const Shape log{Shape::kCapsule, {0, 0, 0}, 0, 0.5f, 4, 0};   // along x, tips at x = ±2
  const auto at = [](Shape s, Vec3 p, float yaw = 0) {
    s.position = p;
    s.yaw = yaw;
    return s;
  };
  const Case cases[] = {
      {"SphereSphere", ball, at(ball, {1 + in, 0, 0}), true},
      {"SphereSphereApart", ball, at(ball, {1 + out, 0, 0}), false},
      {"SphereBoxFace", ball, at(cube, {1 + in, 0.2f, 0}), true},
      {"SphereBoxFaceApart", ball, at(cube, {1 + out, 0.2f, 0}), false},
      {"SphereTurnedBoxEdge", ball, at(cube, {0.5f + corner + in, 0, 0}, 45), true},
      {"SphereTurnedBoxEdgeApart", ball, at(cube, {0.5f + corner + out, 0, 0}, 45), false},
      {"SphereCapsuleTip", ball, at(post, {0, 1.5f + in, 0}), true},
      {"SphereCapsuleTipApart", ball, at(post, {0, 1.5f + out, 0}), false},
      {"BoxBoxTurned", cube, at(cube, {0.5f + corner + in, 0, 0}, 45), true},
      {"BoxBoxTurnedApart", cube, at(cube, {0.5f + corner + out, 0, 0}, 45), false},
      {"BoxBoxEdgeToEdge", at(cube, {0, 0, 0}, 45), at(cube, {2 * corner + in, 0, 0}, 45 + 90), true},
      {"BoxBoxEdgeToEdgeApart", at(cube, {0, 0, 0}, 45), at(cube, {2 * corner + out, 0, 0}, 45 + 90), false},
      {"CapsuleTipBox", log, at(cube, {2.5f + in, 0, 0}), true},
      {"CapsuleTipBoxApart", log, at(cube, {2.5f + out, 0, 0}), false},
      {"CapsuleSideTurnedBox", log, at(cube, {0, 0, 0.5f + corner + in}, 45), true},
      {"CapsuleSideTurnedBoxApart", log, at(cube, {0, 0, 0.5f + corner + out}, 45), false},
      {"CapsulesSideBySide", post, at(post, {1 + in, 0, 0}), true},
      {"CapsulesSideBySideApart", post, at(post, {1 + out, 0, 0}), false},
      {"CapsulesCrossed", log, at(post, {1.5f, 0, 1 + in}, 0), true},
      {"CapsulesCrossedApart", log, at(post, {1.5f, 0, 1 + out}, 0), false},
  };
  for (const Case& c : cases) {
    for (const bool trigger : {true, false}) {
      vorn::World world{physics_test::Project()};
      ContactRecorder& seen = Recorder(Make(world, c.a, "A", trigger));
      Make(world, c.b, "B", false);
      world.Step(0.02f);
      EXPECT_EQ(seen.triggers + seen.collisions, c.touch ? 1 : 0) << c.name << (trigger ? " as trigger" : " solid");
      if (!trigger && c.touch) {
        EXPECT_FALSE(seen.lastCollision.contacts.empty()) << c.name;
      }
    }
  }
}

}  // namespace

}  // namespace physics_test

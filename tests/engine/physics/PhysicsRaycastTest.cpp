// Rays against layer masks: reach, first hit, masks, triggers and inactive colliders.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Layers.h"

// In the fixture's namespace, so its helpers need no using-declarations that would reach the
// other test files compiled in the same batch.
namespace physics_test {

namespace {

using vorn::Vec3;

// Casts rays through small scenes of boxes and checks what they report. Raycast is given no world,
// so the boxes have to be found without passing the scene in. Most tests cast right after building
// or changing the scene, with no Step between, so rays must see colliders at once.
class PhysicsRaycast : public ::testing::Test {
 protected:
  vorn::World world{physics_test::Project()};
};

TEST_F(PhysicsRaycast, ReachDecidesWhetherAWallAheadIsHit) {
  struct Case {
    float wallDistance;  // from the origin to the wall's near face
    bool hit;
  };
  for (const Case c : {Case{0.5f, true}, Case{1.0f, false}}) {
    vorn::World w{physics_test::Project()};
    // The centre sits half the 0.1 thickness behind the near face, so a 0.8 ray reaches the wall
    // at 0.5 and falls short of the one at 1.0.
    Box(w, "Wall", {0, 1, c.wallDistance + 0.05f}, {4, 4, 0.1f}, false);
    EXPECT_EQ(vorn::Raycast({0, 1, 0}, {0, 0, 1}, 0.8f, vorn::kDefaultRaycastLayers), c.hit)
        << "wall " << c.wallDistance << " ahead";
  }
}

TEST_F(PhysicsRaycast, ReportsTheFirstHitPointNormalDistanceAndCollider) {
  // The farther box is made first, so picking by creation order would report the wrong one.
  Box(world, "Far", {0, 0, 6}, {4, 4, 1}, false);
  vorn::SceneObject& near = Box(world, "Near", {0, 0, 3}, {4, 4, 1}, false);
  vorn::RaycastHit hit;
  ASSERT_TRUE(vorn::Raycast({0.5f, 0.25f, 0}, {0, 0, 2}, hit));  // any length but zero
  EXPECT_EQ(hit.collider, near.GetComponent<vorn::Collider>());
  EXPECT_EQ(hit.object(), &near);
  // The near face is at 3 - 0.5 = 2.5. The direction has length 2, so a distance counted in
  // direction lengths would be 1.25.
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.point.x, 0.5f, 1e-3f);
  EXPECT_NEAR(hit.point.y, 0.25f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
}

TEST_F(PhysicsRaycast, EndlessRayKeepsAPreciseDistanceFarAway) {
  Box(world, "Cliff", {0, 0, 400}, {10, 10, 1}, false);
  vorn::RaycastHit hit;
  ASSERT_TRUE(vorn::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 399.5f, 0.01f);
}

TEST_F(PhysicsRaycast, MasksChooseLayers) {
  Box(world, "Ally", {0, 0, 2}, {1, 1, 1}, false, physics_test::kAllyLayer);
  Box(world, "Hidden", {0, 0, 1}, {1, 1, 0.2f}, false, 2);  // "Ignore Raycast"
  struct Case {
    uint32_t mask;
    bool hit;
  };
  // Hidden's face at z = 0.9 stands before Ally's at 1.5, so ~0u gets Hidden while the default
  // mask passes through it to Ally. An unknown layer name must select nothing here.
  const Case cases[] = {{0u, false},
                        {vorn::Layers::MaskOf("AllyClone"), true},
                        {vorn::Layers::MaskOf("EnemyClone"), false},
                        {vorn::Layers::MaskOf("NoSuchLayer"), false},
                        {vorn::kDefaultRaycastLayers, true},
                        {~0u, true}};
  for (const Case& c : cases) {
    vorn::RaycastHit hit;
    EXPECT_EQ(vorn::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, c.mask), c.hit) << "mask " << c.mask;
    EXPECT_EQ(vorn::Raycast({0, 0, 0}, {0, 0, 1}, 100, c.mask), c.hit) << "mask " << c.mask;
    if (c.hit) {
      EXPECT_EQ(hit.object()->name(), c.mask == ~0u ? "Hidden" : "Ally");
    }
  }
}

TEST_F(PhysicsRaycast, HitsTriggersButNotInactiveColliders) {
  vorn::SceneObject& zone = Box(world, "Zone", {0, 0, 2}, {1, 1, 1}, true);
  EXPECT_TRUE(vorn::Raycast({0, 0, 0}, {0, 0, 1}, 10, vorn::kDefaultRaycastLayers));
  zone.SetActive(false);
  EXPECT_FALSE(vorn::Raycast({0, 0, 0}, {0, 0, 1}, 10, vorn::kDefaultRaycastLayers));
  zone.SetActive(true);
  EXPECT_TRUE(vorn::Raycast({0, 0, 0}, {0, 0, 1}, 10, vorn::kDefaultRaycastLayers));
}

TEST_F(PhysicsRaycast, SeesCollidersThatMovedSinceTheLastStep) {
  vorn::SceneObject& door = Box(world, "Door", {0, 0, 2}, {1, 1, 1}, false);
  world.Step(0.02f);
  // The door now spans x 4.5 to 5.5, so the ray at x = 0 hits only if the old place is still in
  // use.
  door.SetPosition({5, 0, 2});
  world.Step(0.02f);
  EXPECT_FALSE(vorn::Raycast({0, 0, 0}, {0, 0, 1}, 10, vorn::kDefaultRaycastLayers));
  EXPECT_TRUE(vorn::Raycast({5, 0, 0}, {0, 0, 1}, 10, vorn::kDefaultRaycastLayers));
}

}  // namespace

}  // namespace physics_test

#include <gtest/gtest.h>

#include "combat/ShieldCollision.h"
#include "engine/physics/Collision.h"
#include "engine/render/Material.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace {

using vorn::Vec4;
using VornRunner::ShieldCollision;

// Two shields share one ripple material; the rock is tagged "Projectile", the tree "Untagged".
// The shield is a solid ball of 1 m radius (0.5 scaled by 2); the rock and the tree are solid
// balls of 0.25 m, well away from it until a test moves them.
constexpr const char* kShieldScene = R"({"objects": [
  {"id": "shield", "name": "Shield", "position": [10, 0, 0], "scale": [2, 2, 2], "components": [
    {"type": "MeshRenderer", "shape": "sphere", "material": {"shader": "shield", "color": [0.3, 0.6, 1, 0.4]}},
    {"type": "SphereCollider", "radius": 0.5},
    {"type": "ShieldCollision", "_collisionTag": ["Projectile", "Enemy"]}]},
  {"id": "twin", "name": "Twin", "components": [{"type": "ShieldCollision", "_collisionTag": ["Projectile"]}]},
  {"id": "bare", "name": "Bare", "components": [{"type": "ShieldCollision", "_collisionTag": []}]},
  {"id": "rock", "name": "Rock", "tag": "Projectile", "position": [0, 0, -50],
   "components": [{"type": "SphereCollider", "radius": 0.25}]},
  {"id": "tree", "name": "Tree", "position": [0, 0, 50], "components": [{"type": "SphereCollider", "radius": 0.25}]}
]})";

class ShieldCollisionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto r = world.LoadSceneJson(kShieldScene);
    ASSERT_TRUE(r.ok()) << r.error;
    world.Step(0.02f);
    shield = world.FindByFileId("shield")->GetComponent<ShieldCollision>();
    mat = shield->material();
    ASSERT_TRUE(mat);
  }
  vorn::Collision Hit(const char* by, std::initializer_list<vorn::Vec3> points) {
    vorn::Collision c;
    c.other = world.FindByFileId(by);
    for (vorn::Vec3 p : points) c.contacts.push_back({p, {0, 1, 0}});
    return c;
  }
  vorn::World world;
  ShieldCollision* shield = nullptr;
  vorn::MaterialPtr mat;
};

TEST_F(ShieldCollisionTest, TheLastContactPointInLocalSpaceWins) {
  shield->OnCollisionStart(Hit("rock", {{12, 0, 0}, {10, 1, 0}}));
  EXPECT_EQ(mat->GetVector("_HitPosition"), (Vec4{0, 0.5f, 0, 0}));
  EXPECT_EQ(mat->GetFloat("_HitTime"), 500);
}

TEST_F(ShieldCollisionTest, ARockThatHitsTheShieldRipplesWhereItTouched) {
  // 5 cm deep at the shield's right: the contact lies midway between the two surfaces, at
  // x = 10.975 in the world, 0.4875 in the shield's own (twice scaled) space.
  world.FindByFileId("rock")->SetPosition({11.2f, 0, 0});
  world.Step(0.02f);
  const Vec4 hit = mat->GetVector("_HitPosition");
  EXPECT_NEAR(hit.x, 0.4875f, 1e-3f);
  EXPECT_NEAR(hit.y, 0, 1e-3f);
  EXPECT_NEAR(hit.z, 0, 1e-3f);
  EXPECT_EQ(hit.w, 0);
  EXPECT_EQ(shield->currentHitTime(), 480) << "500 at the hit, less one frame's fall";
}

TEST_F(ShieldCollisionTest, ATreeThatHitsTheShieldLeavesNoRipple) {
  world.FindByFileId("tree")->SetPosition({10, 0, 1.2f});
  world.Step(0.02f);
  EXPECT_FALSE(mat->HasProperty("_HitPosition"));
  EXPECT_EQ(shield->currentHitTime(), 0);
}

TEST_F(ShieldCollisionTest, FadesByTwentyAFrameAndStopsWritingAtZero) {
  shield->OnCollisionStart(Hit("rock", {{10, 0, 2}}));
  // the fall comes from the physics step, not the frame length
  const float frames[] = {0.005f, 0.05f, 0.016f};
  for (int i = 1; i <= 25; ++i) {
    world.Step(frames[i % 3]);
    EXPECT_FLOAT_EQ(mat->GetFloat("_HitTime"), 500 - 20.0f * static_cast<float>(i)) << i;
  }
  EXPECT_EQ(shield->currentHitTime(), 0);
  mat->SetFloat("_HitTime", 7);
  world.Step(0.02f);
  EXPECT_EQ(mat->GetFloat("_HitTime"), 7) << "idle: the material is no longer written";
}

TEST_F(ShieldCollisionTest, FrozenTimeStillFades) {
  shield->OnCollisionStart(Hit("rock", {{10, 0, 2}}));
  vorn::Time::SetTimeScale(0);
  for (int i = 0; i < 5; ++i) world.Step(0.02f);
  EXPECT_FLOAT_EQ(mat->GetFloat("_HitTime"), 400);
}

TEST_F(ShieldCollisionTest, UnlistedTagsAndEmptyListsLeaveTheMaterialAlone) {
  shield->OnCollisionStart(Hit("tree", {{12, 0, 0}}));
  world.FindByFileId("bare")->GetComponent<ShieldCollision>()->OnCollisionStart(Hit("rock", {{12, 0, 0}}));
  EXPECT_FALSE(mat->HasProperty("_HitPosition"));
  EXPECT_FALSE(mat->HasProperty("_HitTime"));
  EXPECT_EQ(shield->currentHitTime(), 0);
}

TEST_F(ShieldCollisionTest, WithoutARendererThereIsNothingToDraw) {
  auto* twin = world.FindByFileId("twin")->GetComponent<ShieldCollision>();
  twin->OnCollisionStart(Hit("rock", {{1, 0, 0}}));
  world.Step(0.02f);
  EXPECT_FALSE(twin->material());
  EXPECT_FALSE(mat->HasProperty("_HitTime"));
}

}  // namespace

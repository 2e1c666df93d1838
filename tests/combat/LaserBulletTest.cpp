/*
 * Fires copies of a bullet template in a small world built from JSON and checks how they fly and
 * how they end. A test loads the scene, spawns a copy and hands it its target through GetPoint,
 * then steps the world and counts the copies left. A bullet goes at once for a target at the
 * origin, on a collision, or after five scaled seconds. Its flight does not depend on the time
 * scale, but that last timer does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/LaserBullet.h"
#include "engine/scene/SceneDump.h"
#include "engine/scene/World.h"
#include "tests/support/Steps.h"

namespace {

// A bullet template (parked under an inactive holder), its hit effect, and a wall 10 units ahead.
std::string WallScene(const std::string& wallTag) {
  // The text is split so that the wall's tag can vary. The box is 1 deep and centred at z = 10, so
  // its near face is at 9.5.
  return R"({"objects": [
    {"id": "wall", "name": "Wall", "tag": ")" +
         wallTag + R"(", "position": [0, 0, 10],
     "components": [{"type": "BoxCollider", "size": [4, 4, 1]}]},
    {"id": "templates", "name": "Templates", "active": false, "children": [
      {"id": "bullet", "name": "Bullet", "components": [
        {"type": "LaserBullet", "_wallTags": "Wall", "_hitParticle": {"ref": "spark"}, "_speed": 20},
        {"type": "SphereCollider", "radius": 0.1}, {"type": "Rigidbody", "isKinematic": true}]},
      {"id": "spark", "name": "Spark"}]}
  ]})";
}

class LaserBulletTest : public ::testing::Test {
 protected:
  void Load(const std::string& wallTag = "Wall") {
    auto r = world.LoadSceneJson(WallScene(wallTag));
    ASSERT_TRUE(r.ok()) << r.error;
  }
  // The target is given straight after the spawn, before any step. Once a later step has removed
  // the bullet the reference must not be used, so such tests look bullets up by name.
  vorn::SceneObject& Fire(vorn::Vec3 from, vorn::Vec3 to) {
    vorn::SceneObject& b = world.Spawn(*world.FindByFileId("bullet"), from, vorn::Quat::Identity());
    b.GetComponent<LaserBullet>()->GetPoint(to);
    return b;
  }
  // A '#' in the file id marks a spawned copy; without that check the parked template of the same
  // name would be counted too.
  std::vector<vorn::SceneObject*> Named(const std::string& name) const {
    std::vector<vorn::SceneObject*> out;
    for (vorn::SceneObject* o : world.Objects())
      if (o->name() == name && o->fileId().find('#') != std::string::npos) out.push_back(o);
    return out;
  }

  vorn::World world;
};

TEST_F(LaserBulletTest, CreationFindsTheBodyAndAZeroTargetRemovesTheBulletAtOnce) {
  Load();
  // The target is a millionth of a unit off the origin, so nearly zero must count as zero.
  vorn::SceneObject& b = Fire({0, 0, 0}, {0, 0, 0.000001f});
  const nlohmann::json dump = vorn::DumpObject(b);
  EXPECT_FALSE(dump["components"][0]["fields"]["rb"].is_null()) << dump.dump();
  EXPECT_TRUE(b.destroyed());
  world.Step(kPhysicsStep);
  EXPECT_TRUE(Named("Bullet").empty());
}

TEST_F(LaserBulletTest, FliesByTheUnscaledPhysicsStepEvenWhileTimeStandsStillAndWaitsAtTheTarget) {
  Load();
  world.SetTimeScale(0);
  vorn::SceneObject& b = Fire({0, 0, 0}, {0, 3, 0});
  // Each step moves the bullet 20 * 0.02 = 0.4 units, 2 in total and still short of the target at
  // 3. Moving by the frame length would give about 1.67.
  for (int i = 0; i < 5; ++i) world.Step(1.0f / 60);
  EXPECT_NEAR(b.position().y, 5 * 20 * 0.02f, 1e-4f);
  for (int i = 0; i < 600; ++i) world.Step(1.0f / 60);  // ten real seconds: the 5 s removal waits for scaled time
  ASSERT_EQ(Named("Bullet").size(), 1u);
  EXPECT_EQ(b.position(), (vorn::Vec3{0, 3, 0}));
}

TEST_F(LaserBulletTest, RemovedFiveScaledSecondsAfterCreation) {
  Load();
  Fire({0, 0, 0}, {0, 3, 0});
  // 249 steps make 4.98 s and two more make 5.02 s, which brackets the limit without relying on
  // rounding at exactly 5 s.
  for (int i = 0; i < 249; ++i) world.Step(kPhysicsStep);
  EXPECT_EQ(Named("Bullet").size(), 1u);
  for (int i = 0; i < 2; ++i) world.Step(kPhysicsStep);
  EXPECT_TRUE(Named("Bullet").empty());
}

struct WallCase {
  const char* tag;
  bool isWall;
};

class LaserBulletWalls : public LaserBulletTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(LaserBulletWalls, AnyCollisionRemovesTheBulletOnlyWallsGetTheEffectAndTheLine) {
  Load(GetParam().tag);
  // The target lies behind the wall, so only a collision can end the flight within the loop's 20
  // steps.
  Fire({0, 0, 8}, {0, 0, 20});
  vorn::Vec3 last;
  // The position is read before each step, so the loop ends with the one the bullet had before the
  // step that removed it. The spark must appear there.
  for (int i = 0; i < 20 && !Named("Bullet").empty(); ++i) {
    last = Named("Bullet")[0]->position();
    world.Step(kPhysicsStep);
  }
  EXPECT_TRUE(Named("Bullet").empty());
  EXPECT_EQ(world.events().HasLog("Wall Hit", "info"), GetParam().isWall);
  const std::vector<vorn::SceneObject*> sparks = Named("Spark");
  ASSERT_EQ(sparks.size(), GetParam().isWall ? 1u : 0u);
  if (GetParam().isWall) {
    EXPECT_EQ(sparks[0]->parent(), world.FindByFileId("wall"));
    EXPECT_LT(vorn::Distance(sparks[0]->position(), last), 1e-4f);
    EXPECT_EQ(sparks[0]->rotation(), vorn::Quat::Identity());
  }
}

// "Walls" shows that the tag is compared whole: a longer tag that merely begins with "Wall" gets
// no effect.
INSTANTIATE_TEST_SUITE_P(Tags, LaserBulletWalls,
                         ::testing::Values(WallCase{"Wall", true}, WallCase{"Untagged", false},
                                           WallCase{"Walls", false}));

}  // namespace

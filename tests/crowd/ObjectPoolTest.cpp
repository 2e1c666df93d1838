/*
 * Loads small JSON scenes into a World and checks what an ObjectPool, or one of its four
 * subclasses, hands out. Loading a scene sets the static instance of the pool's class, and the
 * first Step fills pooledObjects with inactive copies of the template. GetPooledObject only looks:
 * the caller takes a copy by activating it and gives it back by deactivating it or its parent. The
 * statics point at the latest pool created and return to null when its World is freed.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "crowd/EnablerParticlePool.h"
#include "crowd/EnemyParticlePool.h"
#include "crowd/EnemyPool.h"
#include "crowd/ObjectPool.h"
#include "crowd/ParticlePool.h"
#include "engine/scene/World.h"
#include "tests/support/Steps.h"

namespace {

using namespace VornRunner;

// The pools text is pasted right after the holder object, so it has to begin with a comma. The
// child template sits under a moved parent: its local (1, 0, 0) plus the holder's (9, 9, 9) puts
// it at (10, 9, 9) in the world.
std::string PoolScene(const std::string& pools) {
  return R"({"objects": [
    {"id": "clone", "name": "Clone", "active": false, "position": [1, 2, 3], "rotation": [0, 90, 0]},
    {"id": "holder", "position": [9, 9, 9], "children": [
      {"id": "child", "name": "Child", "position": [1, 0, 0], "active": false}]})" +
         pools + "]}";
}

class ObjectPoolTest : public ::testing::Test {
 protected:
  // The Step is part of loading because a pool builds its copies in its first tick; without it
  // pooledObjects would still be empty.
  void Load(const std::string& pools) {
    auto r = world.LoadSceneJson(PoolScene(pools));
    ASSERT_TRUE(r.ok()) << r.error;
    world.Step(kPhysicsStep);
  }
  vorn::World world;
};

TEST_F(ObjectPoolTest, BuildsInactiveRootCopiesAtTheTemplatesPlaceInCreationOrder) {
  Load(
      R"(, {"id": "pool", "components": [{"type": "ObjectPool", "objectToPool": {"ref": "child"}, "amountToPool": 3}]})");
  ObjectPool* pool = ObjectPool::SharedInstance;
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool, world.FindByFileId("pool")->GetComponent<ObjectPool>());
  ASSERT_EQ(pool->pooledObjects.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    vorn::SceneObject* copy = pool->pooledObjects[static_cast<std::size_t>(i)].Get();
    ASSERT_NE(copy, nullptr);
    // Copy numbers start at 1 while list indices start at 0, so index 0 holds "child#1".
    EXPECT_EQ(copy->fileId(), "child#" + std::to_string(i + 1));
    EXPECT_FALSE(copy->activeSelf());
    // The template has a parent but its copies are roots, so they must carry the world position,
    // not the local (1, 0, 0).
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_NEAR(copy->position().x, 10, 1e-5);  // the template's world position
    EXPECT_NEAR(copy->position().y, 9, 1e-5);
  }
}

TEST_F(ObjectPoolTest, HandsOutTheLowestFreeCopyAndNothingWhenAllAreInUse) {
  Load(
      R"(, {"id": "pool", "components": [{"type": "ObjectPool", "objectToPool": {"ref": "clone"}, "amountToPool": 3}]})");
  ObjectPool* pool = ObjectPool::SharedInstance;
  auto copy = [&](int i) { return pool->pooledObjects[static_cast<std::size_t>(i)].Get(); };

  EXPECT_EQ(pool->GetPooledObject(), copy(0));
  EXPECT_EQ(pool->GetPooledObject(), copy(0)) << "nothing is marked until the caller activates it";
  // Each activation takes the current lowest copy out of the running, so the next call moves on by
  // one: 0, 1, 2.
  for (int i = 0; i < 3; ++i) {
    vorn::SceneObject* o = pool->GetPooledObject();
    ASSERT_EQ(o, copy(i));
    o->SetActive(true);
  }
  EXPECT_EQ(pool->GetPooledObject(), nullptr);
  copy(1)->SetActive(false);
  EXPECT_EQ(pool->GetPooledObject(), copy(1));
  copy(0)->SetActive(false);
  // Copy 1 is taken again so that the free ones are 0 and 2, with a used one between them; the
  // lower index has to win whichever was freed last.
  copy(1)->SetActive(true);
  copy(2)->SetActive(false);
  EXPECT_EQ(pool->GetPooledObject(), copy(0));  // 0 and 2 free
}

TEST_F(ObjectPoolTest, ACopyUnderAnInactiveParentCountsAsFree) {
  Load(
      R"(, {"id": "pool", "components": [{"type": "ObjectPool", "objectToPool": {"ref": "clone"}, "amountToPool": 1}]})");
  ObjectPool* pool = ObjectPool::SharedInstance;
  vorn::SceneObject* o = pool->GetPooledObject();
  vorn::SceneObject& parent = world.CreateObject("parent");
  o->SetParent(&parent);
  o->SetActive(true);
  // With both the copy and its parent active, the copy is in use.
  EXPECT_EQ(pool->GetPooledObject(), nullptr);
  // The copy's own flag stays on here; only its state in the hierarchy turns inactive, and that is
  // what the pool goes by.
  parent.SetActive(false);
  EXPECT_EQ(pool->GetPooledObject(), o);
}

// Whatever happens to the copies (activation, a parent switched off and on, moves between
// parents, destruction), the pool hands out what a scan of its list in order would find.
TEST_F(ObjectPoolTest, HandsOutWhatAScanInListOrderWouldFind) {
  Load(R"(, {"id": "pool", "components": [{"type": "ObjectPool",
             "objectToPool": {"ref": "clone"}, "amountToPool": 150}]})");
  ObjectPool* pool = ObjectPool::SharedInstance;
  // The plain reference answer: the first entry that still refers to an object and is inactive in
  // the hierarchy, or null when there is none. Entries whose copy was destroyed are skipped and
  // keep their place in the list.
  auto scan = [&]() -> vorn::SceneObject* {
    for (const auto& ref : pool->pooledObjects)
      if (vorn::SceneObject* o = ref.Get(); o && !o->activeInHierarchy()) return o;
    return nullptr;
  };
  vorn::SceneObject& parent = world.CreateObject("parent");
  // The fixed seed makes a failure repeat at the same step number.
  std::mt19937 random(7);
  for (int i = 0; i < 3000; ++i) {
    vorn::SceneObject* o = pool->pooledObjects[random() % 150].Get();
    // Values 0 to 3 pick one case each and 4 to 7 fall to the default, so half of the steps take
    // and release copies.
    switch (random() % 8) {
      case 0:
        parent.SetActive(!parent.activeSelf());
        break;
      case 1:
        if (o) o->SetParent(o->parent() ? nullptr : &parent);
        break;
      case 2:
        // Reached in about one step of 80, so at most some 37 of the 150 copies are expected to be
        // destroyed over 3000 steps and the pool stays well filled.
        if (o && random() % 10 == 0) world.Destroy(*o);
        break;
      case 3:
        world.Step(kPhysicsStep);
        break;
      default:
        if (vorn::SceneObject* free = pool->GetPooledObject()) free->SetActive(true);
        // When o is the very copy just taken from the pool, this call decides its final state; it
        // ends up active one time in three.
        if (o) o->SetActive(random() % 3 == 0);
    }
    // Comparing after each step, and stopping at the first difference, ties a failure to the
    // operation that caused it.
    ASSERT_EQ(pool->GetPooledObject(), scan()) << "after step " << i;
  }
}

TEST_F(ObjectPoolTest, AnEmptyOrNegativePoolHandsOutNothing) {
  for (const char* amount : {"0", "-4"}) {
    // A new World for each amount keeps the pool of the previous round from being the one
    // examined.
    vorn::World fresh;
    ASSERT_TRUE(fresh
                    .LoadSceneJson(PoolScene(std::string(R"(, {"id": "pool", "components": [{"type": "ObjectPool",
                     "objectToPool": {"ref": "clone"}, "amountToPool": )") +
                                             amount + "}]}"))
                    .ok());
    fresh.Step(kPhysicsStep);
    ASSERT_NE(ObjectPool::SharedInstance, nullptr);
    EXPECT_TRUE(ObjectPool::SharedInstance->pooledObjects.empty());
    EXPECT_EQ(ObjectPool::SharedInstance->GetPooledObject(), nullptr);
    // Asked twice, since a first fruitless search must not change the answer to the next one.
    EXPECT_EQ(ObjectPool::SharedInstance->GetPooledObject(), nullptr);
  }
}

TEST_F(ObjectPoolTest, BeforeItsFirstTickAPoolHandsOutNothing) {
  auto r = world.LoadSceneJson(PoolScene(
      R"(, {"id": "pool", "components": [{"type": "ObjectPool", "objectToPool": {"ref": "clone"}, "amountToPool": 2}]})"));
  // No Step follows the load: the instance is already set at this point, but the copies are not
  // built yet.
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_NE(ObjectPool::SharedInstance, nullptr);
  EXPECT_EQ(ObjectPool::SharedInstance->GetPooledObject(), nullptr);
}

TEST_F(ObjectPoolTest, TheLastCreatedPoolOfAClassIsTheOneDrawnFrom) {
  Load(R"(,
    {"id": "first", "components": [{"type": "ObjectPool", "objectToPool": {"ref": "clone"}, "amountToPool": 1}]},
    {"id": "second", "components": [{"type": "ObjectPool", "objectToPool": {"ref": "clone"}, "amountToPool": 1}]})");
  ObjectPool* second = world.FindByFileId("second")->GetComponent<ObjectPool>();
  // Both pools write the same static while the scene is created, in scene order, so "second"
  // overwrites "first".
  EXPECT_EQ(ObjectPool::SharedInstance, second);
  EXPECT_EQ(ObjectPool::SharedInstance->GetPooledObject(), second->pooledObjects[0].Get());
}

// Holds a function instead of a pointer value, because the table is filled before any scene is
// loaded and the static has to be read at the time of the check.
struct SubclassCase {
  const char* type;
  ObjectPool* (*instance)();
};

ObjectPool* Shared() { return ObjectPool::SharedInstance; }
ObjectPool* Enemy() { return EnemyPool::EnemyInstance; }
ObjectPool* Particle() { return ParticlePool::ParticleInstance; }
ObjectPool* EnemyParticle() { return EnemyParticlePool::EnemyParticleInstance; }
ObjectPool* Enabler() { return EnablerParticlePool::EnablerParticleInstance; }

// Serves both as the parameter list and as the inner loop of the test, so all 25 pairs of loaded
// class and examined instance are covered.
const SubclassCase kPools[] = {{"ObjectPool", Shared},
                               {"EnemyPool", Enemy},
                               {"ParticlePool", Particle},
                               {"EnemyParticlePool", EnemyParticle},
                               {"EnablerParticlePool", Enabler}};

// ObjectPoolTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ObjectPoolClassTest : public ObjectPoolTest, public ::testing::WithParamInterface<SubclassCase> {};

TEST_P(ObjectPoolClassTest, EachClassSetsOnlyItsOwnInstanceAndBuildsLikeTheBase) {
  Load(std::string(R"(, {"id": "pool", "components": [{"type": ")") + GetParam().type +
       R"(", "objectToPool": {"ref": "clone"}, "amountToPool": 2}]})");
  ObjectPool* pool = world.FindByFileId("pool")->GetComponent<ObjectPool>();
  for (const SubclassCase& other : kPools) {
    // The conversion to std::string makes this compare the text; two const char pointers would be
    // compared by address.
    ObjectPool* expected = std::string(other.type) == GetParam().type ? pool : nullptr;
    EXPECT_EQ(other.instance(), expected) << other.type;
  }
  ASSERT_EQ(pool->pooledObjects.size(), 2u);
  EXPECT_EQ(pool->GetPooledObject(), pool->pooledObjects[0].Get());
}

INSTANTIATE_TEST_SUITE_P(Classes, ObjectPoolClassTest, ::testing::ValuesIn(kPools),
                         [](const ::testing::TestParamInfo<SubclassCase>& info) {
                           // Test names may hold only letters, digits and underscores and must be
                           // unique, which the class names satisfy.
                           return std::string(info.param.type);
                         });

TEST(ObjectPoolLifetimeTest, AFreedPoolIsNoLongerTheInstance) {
  {
    vorn::World world;
    ASSERT_TRUE(world
                    .LoadSceneJson(PoolScene(R"(,
      {"id": "a", "components": [{"type": "ObjectPool", "objectToPool": {"ref": "clone"}, "amountToPool": 1}]},
      {"id": "b", "components": [{"type": "EnemyPool", "objectToPool": {"ref": "clone"}, "amountToPool": 1}]})"))
                    .ok());
    // Shows that both statics were set; otherwise the null checks after the block would pass
    // without proving anything.
    EXPECT_NE(ObjectPool::SharedInstance, nullptr);
    EXPECT_NE(EnemyPool::EnemyInstance, nullptr);
  }
  // The World ended with the inner block, so the statics are read after both pools are gone.
  EXPECT_EQ(ObjectPool::SharedInstance, nullptr);
  EXPECT_EQ(EnemyPool::EnemyInstance, nullptr);
}

}  // namespace

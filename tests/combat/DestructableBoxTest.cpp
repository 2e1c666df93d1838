/*
 * Checks how a DestructableBox takes damage, from the health text and the shrinking scale to its
 * leaving play. A hit works in two stages: ReceiveDamage changes health, scale and text and spawns
 * the destroy bundle at once, while the box is deactivated and its destroyEvent fires during the
 * next Step. The tests therefore look at the state both before and after stepping. The fixture
 * loads a scene with two fortresses of 100 health; the ally pulses and shrinks when hit, the enemy
 * does neither.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "combat/DestructableBox.h"
#include "engine/render/UIElements.h"
#include "engine/scene/World.h"
#include "rules/DamageInterface.h"
#include "tests/support/Steps.h"

namespace {

using vorn::Vec3;
using VornRunner::DestructableBox;

class DestructableBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto r = world.LoadSceneFile(VORN_TEST_DATA_DIR "/combat/fortresses.json");
    ASSERT_TRUE(r.ok()) << r.error;
    world.Step(kEighthStep);
    ally = world.FindByFileId("ally")->GetComponent<DestructableBox>();
    enemy = world.FindByFileId("enemy")->GetComponent<DestructableBox>();
    ally->destroyEvent.AddListener([this] { ++allyFalls; });
  }
  std::string AllyText() const { return world.FindByFileId("allyHealth")->GetComponent<vorn::UIText>()->text; }
  // Counts the spawned copies of the destroy bundle by their ids, such as "boom#1". Searching
  // backwards from position 0 can match only at the start, so this is a prefix test.
  int Copies() const {
    int n = 0;
    for (vorn::SceneObject* o : world.Objects())
      if (o->fileId().rfind("boom#", 0) == 0) ++n;
    return n;
  }

  vorn::World world;
  DestructableBox* ally = nullptr;
  DestructableBox* enemy = nullptr;
  int allyFalls = 0;
};

TEST_F(DestructableBoxTest, HealthTextCountsDownAndTheFourthHitDestroys) {
  std::vector<std::string> texts{AllyText()};
  for (int hit = 0; hit < 3; ++hit) {
    // Goes through the interface found on the object, the way a caller that doesn't know the box's
    // type would, while other hits here call the component directly.
    VornRunner::DamageInterface::FindOn(ally->object())->ReceiveDamage(30);
    texts.push_back(AllyText());
    world.Step(kEighthStep);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"100", "70", "40", "10"}));
  ally->ReceiveDamage(30);  // health −20
  EXPECT_EQ(AllyText(), "10") << "the lethal hit leaves the text alone";
  EXPECT_EQ(ally->remainingHealth(), -20);
  ASSERT_EQ(Copies(), 1) << "the destroy bundle shows in the frame of the hit";
  vorn::SceneObject* boom = world.FindByFileId("boom#1");
  EXPECT_TRUE(boom->activeInHierarchy());
  EXPECT_EQ(boom->position(), (Vec3{0, 0, -20}));
  EXPECT_GE(boom->GetComponent<vorn::ParticleSystem>()->playCount(), 1);
  EXPECT_TRUE(ally->object().activeSelf());
  EXPECT_EQ(allyFalls, 0);
  // The fall happens in this step. Until then the box is still active and the listener has not
  // been called, although health is already below zero.
  world.Step(kEighthStep);
  EXPECT_FALSE(ally->object().activeSelf()) << "gone on the next frame";
  EXPECT_EQ(allyFalls, 1);
}

TEST_F(DestructableBoxTest, HitsThatReachZeroDestroy) {
  // The text is the last value above zero, since a lethal hit leaves it alone: 10 then 200 shows
  // "90". Reaching exactly zero is lethal as well, so 50 and 50 destroys and shows "50".
  struct Case {
    std::vector<float> hits;
    bool destroyed;
    const char* text;
  } cases[] = {
      {{100}, true, "100"},    {{50, 50}, true, "50"},  {{37.5f}, false, "62.5"},
      {{99.5f}, false, "0.5"}, {{10, 200}, true, "90"},
  };
  for (const Case& c : cases) {
    // Damage stays on a box, so each case starts from a new world with full health.
    vorn::World w;
    ASSERT_TRUE(w.LoadSceneFile(VORN_TEST_DATA_DIR "/combat/fortresses.json").ok());
    w.Step(kEighthStep);
    auto* box = w.FindByFileId("enemy")->GetComponent<DestructableBox>();
    for (float h : c.hits) box->ReceiveDamage(h);
    w.Step(kEighthStep);
    EXPECT_EQ(!box->object().activeSelf(), c.destroyed) << c.text;
    EXPECT_EQ(w.FindByFileId("enemyHealth")->GetComponent<vorn::UIText>()->text, c.text);
  }
}

TEST_F(DestructableBoxTest, GeneralNumberFormat) {
  // The format keeps seven significant digits. 1234567 still fits and prints plainly, while
  // 12345678 is rounded to 1.234568E+07. Small values turn to exponents below 0.0001, and
  // exponents have a sign and at least two digits.
  struct Case {
    float value;
    const char* text;
  } cases[] = {{100, "100"},         {62.5f, "62.5"},     {0.1f, "0.1"},    {100.0f / 3, "33.33333"},
               {1234567, "1234567"}, {-20, "-20"},        {0, "0"},         {12345678, "1.234568E+07"},
               {0.00001f, "1E-05"},  {0.0001f, "0.0001"}, {1e20f, "1E+20"}, {-2.5e-9f, "-2.5E-09"}};
  // Shared by all cases on purpose or not, the string still holds the previous result on each
  // call, so FormatHealth has to replace the content, not append to it.
  std::string out;
  for (const Case& c : cases) {
    DestructableBox::FormatHealth(c.value, out);
    EXPECT_EQ(out, c.text);
  }
}

TEST_F(DestructableBoxTest, LethalHitsBeforeLeavingPlayEachSpawnABundleButFallOnce) {
  // Health goes 100, 40, −20, −80. The second and third hits are both lethal and each spawns a
  // bundle, but the box leaves play once, and the second step shows that no further fall is
  // waiting.
  ally->ReceiveDamage(60);
  ally->ReceiveDamage(60);
  ally->ReceiveDamage(60);
  EXPECT_EQ(Copies(), 2);
  world.Step(kEighthStep);
  EXPECT_EQ(allyFalls, 1);
  world.Step(kEighthStep);
  EXPECT_EQ(allyFalls, 1);
  EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST_F(DestructableBoxTest, ProcessDamageIsNotImplemented) { EXPECT_THROW(ally->ProcessDamage(), std::logic_error); }

TEST_F(DestructableBoxTest, PulseOverridesTheShrinkWhileItRuns) {
  // ally: scale 5, ScaleLerper to 6 over 0.5 s, ScaleDecrease with floor 1
  vorn::SceneObject& box = ally->object();
  ally->ReceiveDamage(10);  // the pulse's first pass (5.25), then the shrink by 5 × 0.1
  EXPECT_EQ(box.localScale(), (Vec3{4.5f, 4.5f, 4.5f}));
  world.Step(kEighthStep);
  EXPECT_EQ(box.localScale(), (Vec3{5.5f, 5.5f, 5.5f})) << "the running pulse writes over the shrunken scale";
  for (int i = 0; i < 3; ++i) world.Step(kEighthStep);
  EXPECT_EQ(box.localScale(), (Vec3{5, 5, 5})) << "the pulse ends on the scale of its first tick";
  ally->ReceiveDamage(10);
  ally->ReceiveDamage(10);  // the second pulse request is dropped, the shrink still counts
  // currentScale counts all three hits of 10, at 0.5 each: 5 − 1.5 = 3.5. It is read instead of
  // the object's scale, which the running pulse overwrites.
  EXPECT_FLOAT_EQ(box.GetComponent<VornRunner::ScaleDecrease>()->currentScale.x, 3.5f);
  EXPECT_EQ(ally->remainingHealth(), 70);

  // the enemy fortress has neither: only health and text change
  const Vec3 before = enemy->object().localScale();
  enemy->ReceiveDamage(10);
  world.Step(kEighthStep);
  EXPECT_EQ(enemy->object().localScale(), before);
  EXPECT_EQ(world.FindByFileId("enemyHealth")->GetComponent<vorn::UIText>()->text, "90");
}

}  // namespace

// The player learns that their fortress is under attack: a hit flashes the screen's edges and
// shakes the HUD number; when a fortress falls the camera cuts to it.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/DestructableBox.h"
#include "combat/FortressAlarm.h"
#include "combat/OutcomeView.h"
#include "engine/render/UIElements.h"
#include "tests/level/DayLevel.h"

namespace {

using VornRunner::DestructableBox;
using VornRunner::FortressAlarm;

// Each test begins in a freshly loaded level; the left edge's alpha is its measure of the flash,
// with 0 meaning none.
class FortressWarningTest : public readable_test::DayLevel {
 protected:
  void SetUp() override { Load(); }
  float EdgeAlpha() { return Get<vorn::UIRect>("hud/edgeLeft").color.a; }
};

TEST_F(FortressWarningTest, AHitOnThePlayersFortressFlashesTheEdgesAndShakesItsNumber) {
  auto& alarm = Get<FortressAlarm>("hud");
  vorn::SceneObject& number = Obj("hud/allyHealth");
  // Taken before any hit, because the shake is measured from this position and must return to it
  // exactly.
  const vorn::Vec3 rest = number.localPosition();
  Frames(10);
  EXPECT_EQ(EdgeAlpha(), 0) << "quiet before any hit";

  // The enemy is hit first, so the count of 1 further down can come only from the player's own
  // fortress.
  Get<DestructableBox>("enemyFortress").ReceiveDamage(50);
  Frames(2);
  EXPECT_EQ(alarm.hitCount(), 0) << "a hit on the enemy's fortress is no alarm";
  EXPECT_EQ(EdgeAlpha(), 0);

  Get<DestructableBox>("allyFortress").ReceiveDamage(50);
  Frames(1);
  EXPECT_EQ(alarm.hitCount(), 1);
  EXPECT_GT(EdgeAlpha(), 0.4f);
  float moved = 0;
  // A shaking number may pass near its rest position on a given frame, so the largest sideways
  // offset over ten frames is kept. The height must not change.
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    moved = std::max(moved, std::fabs(number.localPosition().x - rest.x));
  }
  EXPECT_GT(moved, 2) << "the number shakes";
  EXPECT_EQ(number.localPosition().y, rest.y);
  Frames(60);
  EXPECT_EQ(EdgeAlpha(), 0) << "the flash fades";
  EXPECT_EQ(number.localPosition(), rest) << "and the number settles where it stood";
}

TEST_F(FortressWarningTest, TheCameraCutsToTheFortressThatFell) {
  struct Case {
    const char* fallen;
    const char* screen;
  } cases[] = {{"allyFortress", "loseScreen"}, {"enemyFortress", "winScreen"}};
  // A new world for each case keeps the first fall from affecting the second.
  for (const Case& c : cases) {
    vorn::World other{readable_test::GameProject()};
    other.SetStorage(vorn::MakeDirectoryStorage(dir.string()));
    ASSERT_TRUE(other.LoadSceneFile(*other.project().SceneFile("Day 1")).ok());
    for (int i = 0; i < 3; ++i) other.Step(kDt);
    vorn::SceneObject& fortress = *other.FindByFileId(c.fallen);
    // Read before the damage, so the checks aim at where the fortress stood, whatever its fall
    // does to the object.
    const vorn::Vec3 at = fortress.position();
    fortress.GetComponent<DestructableBox>()->ReceiveDamage(5000);
    for (int i = 0; i < 3; ++i) other.Step(kDt);
    ASSERT_TRUE(other.FindByFileId(c.screen)->activeSelf()) << c.fallen;
    const vorn::SceneObject& camera = *other.FindByFileId("camera");
    const vorn::Vec3 look = camera.forward();
    const vorn::Vec3 toFortress = at - camera.position();
    // The dot product over the distance is the cosine of the angle between view axis and fortress,
    // given a unit look vector. At 15 degrees it is 0.966, which lies between cos 25 = 0.906 and
    // cos 5 = 0.996 and passes both checks.
    const float along = (look.x * toFortress.x + look.y * toFortress.y + look.z * toFortress.z) / toFortress.Length();
    // In view in the upper part of the screen (the camera's field of view is 60 degrees).
    EXPECT_GT(along, std::cos(25 * 3.14159265f / 180)) << c.fallen << ": the camera looks at it";
    EXPECT_LT(along, std::cos(5 * 3.14159265f / 180)) << c.fallen << ": above the panel";
    // Compares heights at equal distance along the two directions: at 30 units with look.y = -0.3
    // the view's middle lies 9 below the camera, so a fortress 5 below it passes.
    EXPECT_GT(toFortress.y, look.y * toFortress.Length()) << c.fallen << ": above the middle of the view";
    EXPECT_LT(toFortress.Length(), 45) << c.fallen << ": from close by";
    const vorn::Vec3 cut = camera.position();
    for (int i = 0; i < 30; ++i) other.Step(kDt);
    EXPECT_EQ(camera.position(), cut) << "and stays there under the panel";
  }
}

}  // namespace

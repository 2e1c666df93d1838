// The level-end summary: the stars rule, and the figures of a scripted Day 1 with known sends,
// trades and hits, on the panel and in the settings file.
#include <gtest/gtest.h>

#include <string>

#include "combat/DestructableBox.h"
#include "crowd/Clone.h"
#include "crowd/EnemyPool.h"
#include "crowd/LevelSummary.h"
#include "crowd/ObjectPool.h"
#include "engine/render/UIElements.h"
#include "level/GameSettings.h"
#include "tests/level/DayLevel.h"

namespace {

using VornRunner::DestructableBox;
using VornRunner::LevelSummary;

// The limits are two thirds and one third of full health, both inclusive: 200 of 300 gives three
// stars and 199.9 gives two; 100 of 300 gives two and 99.9 gives one. An empty or negative
// fortress still gets one star, so the result never drops to zero.
TEST(LevelStarsTest, StarsByTheShareOfThePlayersFortressKept) {
  struct Case {
    float kept, full;
    int stars;
  } cases[] = {{500, 500, 3}, {334, 500, 3},   {200, 300, 3}, {199.9f, 300, 2}, {333, 500, 2},
               {100, 300, 2}, {99.9f, 300, 1}, {1, 500, 1},   {0, 500, 1},      {-20, 500, 1}};
  for (const Case& c : cases) EXPECT_EQ(LevelSummary::StarsFor(c.kept, c.full), c.stars) << c.kept << " of " << c.full;
}

class LevelSummaryTest : public readable_test::DayLevel {
 protected:
  void SetUp() override { Load(); }
  // The pool hands out a clone that is not yet in play; it is moved before it is activated, so it
  // never appears at its old position.
  vorn::SceneObject& SendAlly(vorn::Vec3 at) {
    vorn::SceneObject* clone = Get<VornRunner::ObjectPool>("allyPool").GetPooledObject();
    EXPECT_NE(clone, nullptr);
    clone->SetPosition(at);
    clone->SetActive(true);
    return *clone;
  }
  vorn::SceneObject& SendEnemy(vorn::Vec3 at) {
    vorn::SceneObject* clone = Get<VornRunner::EnemyPool>("enemyPool").GetPooledObject();
    EXPECT_NE(clone, nullptr);
    clone->SetPosition(at);
    clone->SetActive(true);
    return *clone;
  }
  std::string Line(const char* id) { return Get<vorn::UIText>(id).text; }
};

TEST_F(LevelSummaryTest, TheWinPanelShowsTheRunsFiguresAndTheStarsAreKept) {
  auto& summary = Get<LevelSummary>("summary");
  // Five clones sent; two trade by contact, one meets an enemy on the track, one hits the
  // enemy's fortress and one is still running at the end.
  vorn::SceneObject* sent[5];
  // The clones stand 1.5 apart in x, from -3 to 3, so an enemy placed on one of them does not
  // start on its neighbour.
  for (int i = 0; i < 5; ++i) sent[i] = &SendAlly({-3.0f + static_cast<float>(i) * 1.5f, 0, 40});
  Frames(1);
  for (int i = 0; i < 2; ++i) {
    // The enemy waits far from every clone, so the direct call is the only contact that can count
    // for this pair.
    vorn::SceneObject& enemy = SendEnemy({30, 0, 300});
    sent[i]->GetComponent<VornRunner::Clone>()->OnTriggerEntry(*enemy.GetComponent<vorn::Collider>());
  }
  SendEnemy(sent[2]->position());  // a meeting through physics
  // Reaching the fortress uses up a clone but is no trade, so the count stays at 2 by contact + 1
  // by physics = 3.
  sent[3]->GetComponent<VornRunner::Clone>()->OnTriggerEntry(ColliderOf("enemyFortress"));
  Frames(3);
  EXPECT_FALSE(sent[2]->activeSelf()) << "traded on the track";

  auto& ally = Get<DestructableBox>("allyFortress");
  ally.ReceiveDamage(150);
  ally.ReceiveDamage(50);  // 300 of 500 kept: three fifths, two stars
  Frames(60);
  EXPECT_FALSE(summary.decided());
  // The blow is larger than the health left, and the figure must stop at 0.
  Get<DestructableBox>("enemyFortress").ReceiveDamage(2000);
  Frames(3);
  ASSERT_TRUE(Obj("winScreen").activeSelf());
  ASSERT_TRUE(summary.decided());

  const LevelSummary::Figures& f = summary.figures();
  EXPECT_TRUE(f.won);
  EXPECT_EQ(f.clonesSent, 5);
  EXPECT_EQ(f.trades, 3);
  EXPECT_FLOAT_EQ(f.allyHealth, 300);
  EXPECT_FLOAT_EQ(f.allyFull, 500);
  EXPECT_FLOAT_EQ(f.enemyHealth, 0);
  EXPECT_EQ(f.stars, 2);
  // From the first frame of the level to the frame the win panel showed: 66 frames.
  EXPECT_NEAR(f.seconds, 66 * kDt, 1e-4);

  EXPECT_EQ(Line("winScreen/time"), "Time  0:01");
  EXPECT_EQ(Line("winScreen/clones"), "Clones sent  5");
  EXPECT_EQ(Line("winScreen/trades"), "Trades  3");
  EXPECT_EQ(Line("winScreen/fortress"), "Fortress  you 300 \u00b7 enemy 0");
  // Two filled stars and one empty one.
  EXPECT_EQ(Line("winScreen/stars"), "\u2605\u2605\u2606");
  EXPECT_EQ(Line("loseScreen/trades"), "Trades  3") << "both panels carry the summary";
  EXPECT_EQ(VornRunner::GameSettings::Load().BestStars("Day 1"), 2);
}

TEST_F(LevelSummaryTest, ALossGivesOneStarAndKeepsTheBestWon) {
  VornRunner::GameSettings before;
  // The better result is on disk before the level ends, so the loss has something it could wrongly
  // overwrite.
  before.RecordStars("Day 1", 3);
  ASSERT_TRUE(VornRunner::GameSettings::Save(before));
  SendAlly({0, 0, 40});
  Frames(1);
  // The enemy's fortress starts at 800, so 700 is left; the player's loses all of its 500.
  Get<DestructableBox>("enemyFortress").ReceiveDamage(100);
  Get<DestructableBox>("allyFortress").ReceiveDamage(500);
  Frames(3);
  ASSERT_TRUE(Obj("loseScreen").activeSelf());
  const LevelSummary::Figures& f = Get<LevelSummary>("summary").figures();
  EXPECT_FALSE(f.won);
  EXPECT_EQ(f.clonesSent, 1);
  EXPECT_EQ(f.trades, 0);
  EXPECT_FLOAT_EQ(f.allyHealth, 0);
  EXPECT_FLOAT_EQ(f.enemyHealth, 700);
  EXPECT_EQ(f.stars, 1);
  EXPECT_EQ(Line("loseScreen/fortress"), "Fortress  you 0 \u00b7 enemy 700");
  EXPECT_EQ(Line("loseScreen/stars"), "\u2605\u2606\u2606");
  // The loss earned one star, but the stored best keeps the higher value.
  EXPECT_EQ(VornRunner::GameSettings::Load().BestStars("Day 1"), 3);
}

}  // namespace

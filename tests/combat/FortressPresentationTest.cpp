// What a player sees and hears of the fortresses and the battle in a real level (Day 1), headless:
// the fortress look's hit flash, shake and collapse, the HUD's mirrored health and the sound cues.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "combat/DestructableBox.h"
#include "combat/FortressHealthMirror.h"
#include "combat/FortressLook.h"
#include "crowd/GameSounds.h"
#include "crowd/ObjectPool.h"
#include "crowd/SoundCues.h"
#include "engine/audio/Audio.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/UIElements.h"
#include "engine/scene/World.h"
#include "tests/support/Steps.h"
#include "tests/support/TestFiles.h"

namespace {

namespace GameSounds = VornRunner::GameSounds;
using VornRunner::DestructableBox;

class FortressPresentationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the level is loaded, so whatever the level stores goes to the test's temporary
    // directory.
    world.SetStorage(vorn::MakeDirectoryStorage(::testing::TempDir()));
    auto file = world.project().SceneFile("Day 1");
    ASSERT_TRUE(file);
    auto loaded = world.LoadSceneFile(*file);
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    Frames(2);
    enemy = world.FindByFileId("enemyFortress")->GetComponent<DestructableBox>();
    look = world.FindByFileId("enemyFortressLook")->GetComponent<VornRunner::FortressLook>();
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(look, nullptr);
  }
  // Brackets each step with an input frame that has no events in it, as a frame without any touch
  // would. The input and the world advance by the same step.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.input().BeginFrame(kFrameStep);
      world.input().EndInput();
      world.Step(kFrameStep);
    }
  }
  vorn::SceneObject& Object(const char* id) { return *world.FindByFileId(id); }
  int Requests(std::string_view cue) { return world.audio().requests(cue); }

  vorn::World world{GameProject()};
  DestructableBox* enemy = nullptr;
  VornRunner::FortressLook* look = nullptr;
};

TEST_F(FortressPresentationTest, AHitFlashesAndShakesTheLookAndTheFallSinksItWhileTimeStandsStill) {
  auto* wall = Object("enemyFortressLook/wall").GetComponent<vorn::MeshRenderer>();
  // Colour and position are copied here, before the hit. They are the values that the look must
  // return to once the flash and the shake are over.
  const vorn::Rgba stone = wall->material().color();
  const vorn::Vec3 rest = look->object().position();
  EXPECT_EQ(rest, enemy->object().position());

  enemy->ReceiveDamage(100);
  // Few enough frames to catch the flash and the shake under way; the 30 frames further down let
  // both run out.
  Frames(3);
  EXPECT_EQ(look->hitCount(), 1);
  EXPECT_GT(wall->material().color().r, stone.r) << "flashing toward white";
  EXPECT_NE(look->object().position().x, rest.x) << "shaking";
  Frames(30);
  EXPECT_EQ(wall->material().color(), stone);
  EXPECT_NEAR(look->object().position().x, rest.x, 1e-4f);
  // The bar shows what is left: 700 of 800.
  EXPECT_FLOAT_EQ(Object("enemyFortressLook/bar").GetComponent<vorn::UIRect>()->size.x, 120 * 700.0f / 800);

  // Exactly the 700 left of 800, so this hit is lethal. The fortress leaves play in the next step,
  // which freezes scaled time and starts the collapse.
  enemy->ReceiveDamage(700);
  Frames(2);
  EXPECT_EQ(world.time().timeScale, 0.0f);
  EXPECT_TRUE(look->collapsing());
  EXPECT_FALSE(Object("enemyFortressLook/bar").activeInHierarchy());
  EXPECT_TRUE(Object("enemyFortressLook/dust").activeInHierarchy());
  const float y = look->object().position().y;
  // The time scale is 0 during all of these frames. A collapse driven by scaled time would leave y
  // where it is, and the fall would not be seen under the win screen.
  Frames(90);
  EXPECT_LT(look->object().position().y, y - 2) << "sinks on real time";
}

TEST_F(FortressPresentationTest, TheHudMirrorsHealthAndReadsZeroOnceTheFortressFalls) {
  auto* mirror = Object("hud/enemyHealth").GetComponent<VornRunner::FortressHealthMirror>();
  auto* text = Object("hud/enemyHealth").GetComponent<vorn::UIText>();
  EXPECT_EQ(text->text, "800");
  enemy->ReceiveDamage(62.5f);
  Frames(1);
  EXPECT_EQ(text->text, "737.5");
  // More than the 737.5 left. The fortress's own text keeps its last standing value, so the mirror
  // has to report 0 by itself.
  enemy->ReceiveDamage(800);
  EXPECT_EQ(mirror->Shown(), 0.0f) << "0 from the lethal hit, before the fortress leaves play";
  Frames(3);
  EXPECT_EQ(text->text, "0");
  // The fortress's own text stays at its last standing value, as the fortress shows it.
  EXPECT_EQ(Object("enemyFortressLook/health").GetComponent<vorn::UIText>()->text, "737.5");
}

TEST_F(FortressPresentationTest, SoundsFollowWhatHappens) {
  // Every cue starts at zero, so loading the level makes no sound and the counts below come from
  // this test's own actions.
  for (const GameSounds::Cue& cue : GameSounds::All()) EXPECT_EQ(Requests(cue.name), 0) << cue.name;

  // No pick-up is played out here: the object going inactive is what the sound follows. The other
  // cues are set off in the same way, by changing the state they watch.
  Object("clonePickup").SetActive(false);  // taken
  Frames(1);
  EXPECT_EQ(Requests(GameSounds::kPickup), 1);

  auto& counter = *Object("hud/counter").GetComponent<vorn::UIShowAnimation>();
  counter.Play();
  Frames(1);
  EXPECT_EQ(Requests(GameSounds::kRelease), 1);

  // Two bursts in one frame and one 2 frames later make one pop; one after the spacing another.
  auto* bursts = Object("allyBurstPool").GetComponent<VornRunner::ObjectPool>();
  // The four bursts used below are indices 0 to 3.
  ASSERT_GE(bursts->pooledObjects.size(), 4u);
  bursts->pooledObjects[0]->SetActive(true);
  bursts->pooledObjects[1]->SetActive(true);
  Frames(2);
  bursts->pooledObjects[2]->SetActive(true);
  // The third burst comes too soon after the first two and is swallowed, so the count stays at 1.
  Frames(1);
  EXPECT_EQ(Requests(GameSounds::kTradePop), 1);
  // Lets the spacing run out, so that the fourth burst makes a sound again.
  Frames(6);
  bursts->pooledObjects[3]->SetActive(true);
  Frames(1);
  EXPECT_EQ(Requests(GameSounds::kTradePop), 2);

  // Two hits before one frame make one sound, since the cue follows the frame and not the single
  // hit.
  enemy->ReceiveDamage(50);
  enemy->ReceiveDamage(50);
  Frames(1);
  EXPECT_EQ(Requests(GameSounds::kFortressHit), 1);
  // 700 health is left after the two hits of 50, so 1000 brings the fortress down and the win cue
  // with it.
  enemy->ReceiveDamage(1000);
  Frames(3);
  EXPECT_EQ(Requests(GameSounds::kWin), 1);
  EXPECT_EQ(Requests(GameSounds::kLose), 0);
  // The fortress stays fallen through these frames, which shows that the cue follows the moment of
  // the win and not the lasting state.
  Frames(30);
  EXPECT_EQ(Requests(GameSounds::kWin), 1) << "once";
}

}  // namespace

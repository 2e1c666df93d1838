/*
 * Checks when a PlayerShoot gun fires and where its shots appear, then plays a whole gallery scene
 * in which a turret brings down a fortress. The unit tests build a gun from JSON, step the world
 * frame by frame and note the frames in which new copies of the shot template turn up. The gun's
 * cooldown field is read after the run, when it holds the drawn value and not the one from the
 * scene. Random draws are seeded before loading where the spacing is checked, which makes each run
 * repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/PlayerShoot.h"
#include "engine/core/Random.h"
#include "engine/render/UIElements.h"
#include "engine/scene/World.h"
#include "tests/support/Steps.h"

namespace {

// A gun with a bare template parked under an inactive holder, so only its copies are in play.
std::string GunScene(const std::string& gunFields, const std::string& gunTransform = "") {
  // Both inserts follow an existing member, so a non-empty one must begin with a comma.
  return R"({"objects": [
    {"id": "gun", "name": "Gun")" +
         gunTransform + R"(, "components": [
      {"type": "PlayerShoot", "projectile": {"ref": "shot"})" +
         gunFields + R"(}]},
    {"id": "templates", "name": "Templates", "active": false,
     "children": [{"id": "shot", "name": "Shot", "position": [0, -50, 0]}]}
  ]})";
}

class PlayerShootTest : public ::testing::Test {
 protected:
  void Load(const std::string& json) {
    // Destroys the old world before the new one is built; plain assignment would have both alive
    // for a moment. The gun pointer is stale from here until it is looked up again below.
    world.reset();
    world = std::make_unique<vorn::World>();
    auto r = world->LoadSceneJson(json);
    ASSERT_TRUE(r.ok()) << r.error;
    gun = world->FindByFileId("gun")->GetComponent<VornRunner::PlayerShoot>();
  }
  // Copies have no parent while the template sits under its holder, which tells them apart.
  std::vector<vorn::SceneObject*> Shots() const {
    std::vector<vorn::SceneObject*> out;
    for (vorn::SceneObject* o : world->Objects())
      if (o->name() == "Shot" && o->parent() == nullptr) out.push_back(o);
    return out;
  }
  // Runs frames and records the frame number of each shot.
  std::vector<int> Run(int frames, float dt = kFrameStep) {
    std::vector<int> at;
    for (int f = 1; f <= frames; ++f) {
      // Shots are found by the growth of the count, so two in one frame would record that frame
      // twice. This works because the bare shots have nothing that removes them during a run.
      const std::size_t before = Shots().size();
      world->Step(dt);
      for (std::size_t n = Shots().size(); n > before; --n) at.push_back(f);
    }
    return at;
  }

  std::unique_ptr<vorn::World> world;
  VornRunner::PlayerShoot* gun = nullptr;
};

TEST_F(PlayerShootTest, FirstShotAtOnceThenEveryDrawnCooldownRoundedUpToWholeFrames) {
  for (uint64_t seed : {1u, 7u, 42u, 1234u}) {
    vorn::Random::Seed(seed);
    Load(GunScene(R"(, "shooting": true)"));
    const std::vector<int> at = Run(120);
    const float cooldown = gun->cooldown;
    EXPECT_GE(cooldown, 0.2f);
    EXPECT_LE(cooldown, 0.35f);
    ASSERT_GE(at.size(), 5u) << "seed " << seed;
    EXPECT_EQ(at[0], 1) << "seed " << seed;
    // the first frame whose time is more than the cooldown after the last shot
    int spacing = 1;
    while (!(static_cast<float>(spacing) * kFrameStep > cooldown + 1e-6f)) ++spacing;
    // The wait must be longer than the cooldown, not equal to it: with frames of 1/60 s and a
    // cooldown of 0.25 s, 15 frames are not enough and the spacing is 16. Rounding in the summed
    // time can cost one frame more, so that gap is accepted as well.
    for (std::size_t i = 1; i < at.size(); ++i) {
      const int gap = at[i] - at[i - 1];
      EXPECT_TRUE(gap == spacing || gap == spacing + 1) << "seed " << seed << " gap " << gap << " vs " << spacing;
    }
  }
}

struct FirstShotCase {
  const char* name;
  const char* fields;
  bool atOnce;
};

class PlayerShootFirstShot : public PlayerShootTest, public ::testing::WithParamInterface<FirstShotCase> {};

TEST_P(PlayerShootFirstShot, SceneCooldownSetsWhenTheFirstShotMayLeave) {
  Load(GunScene(GetParam().fields));
  const std::vector<int> at = Run(30);
  ASSERT_FALSE(at.empty());
  if (GetParam().atOnce) {
    EXPECT_EQ(at[0], 1);
  } else {
    // By now the cooldown is the drawn one, so a gun that starts with 0 must wait out that whole
    // time and more than a frame beyond it.
    EXPECT_GT(static_cast<float>(at[0]) * kFrameStep, gun->cooldown + kFrameStep);
  }
}

// A scene cooldown of 5 does not delay the first shot, while 0 does: the value does not act as a
// plain waiting time before it.
INSTANTIATE_TEST_SUITE_P(Cooldowns, PlayerShootFirstShot,
                         ::testing::Values(FirstShotCase{"Default", R"(, "shooting": true)", true},
                                           FirstShotCase{"Long", R"(, "shooting": true, "cooldown": 5)", true},
                                           FirstShotCase{"Zero", R"(, "shooting": true, "cooldown": 0)", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerShootTest, FiringWaitsForTheFlagAndThenStartsAtOnce) {
  Load(GunScene(""));
  // The idle second is not saved up: once the flag is set, the next frame brings exactly one shot.
  EXPECT_TRUE(Run(60).empty());
  gun->shooting = true;
  const std::vector<int> at = Run(1);
  EXPECT_EQ(at, std::vector<int>{1});
}

TEST_F(PlayerShootTest, LongFramesFireOneShotEach) {
  Load(GunScene(R"(, "shooting": true)"));
  // A frame of 1 s spans several cooldowns of at most 0.35 s, yet the gun fires once per frame and
  // does not catch up.
  const std::vector<int> at = Run(5, 1.0f);
  EXPECT_EQ(at, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(PlayerShootTest, MuzzleIsOneUpAndOneAlongWorldZWhateverTheGunsTurnAndOffsetX) {
  Load(GunScene(R"(, "shooting": true, "offset": [5, 1, 1])", R"(, "position": [2, 0, 3], "rotation": [0, 90, 30])"));
  Run(1);
  const std::vector<vorn::SceneObject*> shots = Shots();
  ASSERT_EQ(shots.size(), 1u);
  // The position (2, 0, 3) plus (0, 1, 1) gives (2, 1, 4). The offset's x of 5 is dropped, and the
  // gun's quarter turn does not swing the z part round to x.
  EXPECT_EQ(shots[0]->position(), (vorn::Vec3{2, 1, 4}));
  EXPECT_EQ(shots[0]->rotation(), vorn::Quat::Identity());
  EXPECT_TRUE(shots[0]->activeInHierarchy());
}

}  // namespace

namespace {

// The gallery demo: the turret's shells wear the fortress's health text down until it falls.
TEST(PlayerShootGalleryTest, TheTurretBringsTheFortressDown) {
  auto project = vorn::ProjectSettings::Load(VORN_CONTENT_DIR "/project.json");
  ASSERT_TRUE(project) << project.error;
  vorn::World world(*project);
  auto r = world.LoadSceneFile(*project->SceneFile("gallery"));
  ASSERT_TRUE(r.ok()) << r.error;
  auto* health = world.FindByFileId("fortressHealth")->GetComponent<vorn::UIText>();
  vorn::SceneObject* fortress = world.FindByFileId("fortress");
  world.Step(1.0f / 60);
  EXPECT_EQ(health->text, "40");
  // Three seconds in, the fortress must be damaged but still standing, so the fall cannot come
  // from a single blow.
  for (int i = 0; i < 180; ++i) world.Step(1.0f / 60);
  const int shown = std::stoi(health->text);
  EXPECT_LT(shown, 40);
  EXPECT_GT(shown, 0);
  // Allows up to 20 more seconds and stops as soon as the fortress is switched off.
  for (int i = 0; i < 1200 && fortress->activeSelf(); ++i) world.Step(1.0f / 60);
  EXPECT_FALSE(fortress->activeSelf());
}

}  // namespace

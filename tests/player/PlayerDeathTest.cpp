/*
 * Plays through what follows when the player or a follower touches an obstacle, and checks
 * positions, animator flags, the frozen state, effects and vibrations at exact game times. Both
 * use the same component with different outcomes: the player lies down, is moved to a restart
 * point after two seconds and runs again after three, while a follower hides at once, leaves a
 * copy of its effect and is destroyed after three seconds. Load comes first in a test; Touch then
 * returns the time from which the later moments are counted.
 */
#include "player/PlayerDeath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"
#include "level/LevelManager.h"
#include "player/PlayerController.h"

namespace VornRunner {
namespace {

// A level with a checkpoint at z = 10 (set as the starting one when the case
// asks), obstacles on layer 13 at z = 30 and z = 40, a wall on layer 0 at
// z = 50, the player character at z = 2 and a follower at z = -20 with its
// feedback template waiting out of play.
std::string Scene(bool startingCheckpoint, bool levelManager = true) {
  // The optional parts carry their own commas, checkpoint in front and manager behind, so the
  // scene stays valid JSON without them. The checkpoint reference sits inside the manager, so it
  // has no effect when levelManager is false.
  const std::string checkpoint = startingCheckpoint ? R"(, "checkPoint": {"ref": "cp"})" : "";
  const std::string manager = levelManager
                                  ? R"({"id": "manager", "name": "LevelManager", "tag": "LevelManager", "layer": 9,
         "components": [{"type": "LevelManager", "currentLevel": "Level 1")" +
                                        checkpoint + R"(}]},)"
                                  : "";
  // Checkpoint cp has no collider and can become the restart point only through the manager's
  // reference, while cp2 has a trigger to run through. The player's death-fx is active and played
  // where it stands; the follower's lost-fx is an inactive template that is copied.
  return R"({"objects": [)" + manager + R"(
    {"id": "cp", "name": "Checkpoint", "layer": 15, "position": [1, 0, 10], "components": [{"type": "CheckPoint"}]},
    {"id": "cp2", "name": "Checkpoint 2", "layer": 15, "position": [2, 0, 45],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 2, 1]}, {"type": "CheckPoint"}]},
    {"id": "rock", "name": "Rock", "layer": 13, "position": [0, 0, 30],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 1]}]},
    {"id": "saw", "name": "Saw", "layer": 13, "position": [0, 0, 40],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 1]}]},
    {"id": "wall", "name": "Wall", "layer": 0, "position": [0, 0, 50],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 1]}]},
    {"id": "death-fx", "name": "Death FX",
     "components": [{"type": "ParticleSystem"},
                    {"type": "VornFeedback", "particleSystems": [{"ref": "death-fx", "component": "ParticleSystem"}]}]},
    {"id": "player", "name": "Player", "layer": 8, "position": [0, 0, 2],
     "components": [{"type": "SphereCollider", "radius": 0.4}, {"type": "PlayerController"},
                    {"type": "PlayerDeath", "obstacleLayer": 13, "vornFeedback": {"ref": "death-fx", "component": "VornFeedback"},
                     "anim": [{"ref": "player", "component": "Animator"}, {"ref": "figure", "component": "Animator"}]},
                    {"type": "Animator"}],
     "children": [{"id": "figure", "name": "Figure", "components": [{"type": "Animator"}]}]},
    {"id": "lost-fx", "name": "Lost FX", "active": false,
     "components": [{"type": "ParticleSystem"},
                    {"type": "VornFeedback", "particleSystems": [{"ref": "lost-fx", "component": "ParticleSystem"}]}]},
    {"id": "follower", "name": "Follower", "layer": 10, "position": [6, 0, -20],
     "components": [{"type": "SphereCollider", "radius": 0.3}, {"type": "SkinnedMeshRenderer"},
                    {"type": "PlayerDeath", "obstacleLayer": 13, "vornFeedback": {"ref": "lost-fx", "component": "VornFeedback"}}],
     "children": [{"id": "hat", "name": "Hat", "components": [{"type": "SkinnedMeshRenderer"}]}]}
]})";
}

class PlayerDeathTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.02f;  // one physics step a frame
  static vorn::ProjectSettings Project() {
    vorn::ProjectSettings p;
    // Equal to the frame length, so a Step includes the physics step that notices an overlap, and
    // Touch can return right after a single one.
    p.fixedDeltaTime = kDt;
    return p;
  }
  void Load(bool startingCheckpoint, bool levelManager = true) {
    const vorn::SceneLoadResult loaded = world.LoadSceneJson(Scene(startingCheckpoint, levelManager));
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    player = world.FindByFileId("player");
    controller = player->GetComponent<PlayerController>();
    // This frame runs while the player is still at its scene position, (0, 0, 2), which the cases
    // without a checkpoint expect as the restart point after the player has been moved away.
    world.Step(kDt);
  }
  double Now() const { return world.time().time; }
  void RunTo(double seconds) {
    while (Now() + 1e-6 < seconds) world.Step(kDt);
  }
  // Puts an object into an obstacle and returns the game time of the touch.
  double Touch(vorn::SceneObject& object, const char* obstacle) {
    // Jumps there instead of running. The time returned is taken after the step that detects the
    // touch, so it is the zero point of the sequence.
    object.SetPosition(world.FindByFileId(obstacle)->position());
    world.Step(kDt);
    return Now();
  }
  bool Flag(const char* id, const char* name) {
    return world.FindByFileId(id)->GetComponent<vorn::Animator>()->GetBool(name);
  }
  // "Death", "GetUp", "GetUpRun" flags of both animators, as "DGR" letters.
  std::string Flags() {
    // The columns are fixed and a dash marks an unset flag: "-G- -G-" means that GetUp alone is
    // set on both animators. The last space is dropped so that the text compares cleanly.
    std::string out;
    for (const char* id : {"player", "figure"}) {
      out += Flag(id, "Death") ? 'D' : '-';
      out += Flag(id, "GetUp") ? 'G' : '-';
      out += Flag(id, "GetUpRun") ? 'R' : '-';
      out += ' ';
    }
    out.pop_back();
    return out;
  }
  // Reads the event record without clearing it, so this is a running total: a second result of 1
  // means that no further vibration came.
  int Vibrations() {
    int n = 0;
    for (const auto& r : world.events().OfKind("android"))
      if (r["call"] == "Call" && r["method"] == "vibrate") ++n;
    return n;
  }
  // A copy's file id is the template's id followed by # and more, as in lost-fx#. Matching with
  // the # included keeps the template itself out.
  std::vector<vorn::SceneObject*> Copies(const char* templateId) {
    std::vector<vorn::SceneObject*> out;
    for (vorn::SceneObject* o : world.Objects())
      if (o->fileId().rfind(std::string(templateId) + "#", 0) == 0) out.push_back(o);
    return out;
  }

  vorn::World world{Project()};
  vorn::SceneObject* player = nullptr;
  PlayerController* controller = nullptr;
};

struct RestartCase {
  const char* name;
  bool startingCheckpoint;
  bool levelManager;
  bool frozenBeforeTheTouch;  // as before the first drag of a level
  vorn::Vec3 restartAt;
};

class PlayerRestartTest : public PlayerDeathTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(PlayerRestartTest, LiesDownTwoSecondsGetsUpAtTheRestartPointAndRunsAtThree) {
  const RestartCase& c = GetParam();
  Load(c.startingCheckpoint, c.levelManager);
  // A character that is already frozen must go through the same sequence and still be released at
  // its end.
  if (c.frozenBeforeTheTouch) controller->FreezeController();
  player->SetPosition({0, 0, 20});  // it ran on since the start
  world.Step(kDt);

  const double touch = Touch(*player, "rock");
  EXPECT_TRUE(controller->frozen());
  EXPECT_EQ(Flags(), "D-- D--");
  EXPECT_EQ(world.FindByFileId("death-fx")->GetComponent<vorn::ParticleSystem>()->playCount(), 1);

  // One frame short of two seconds nothing may have changed yet. Together with the check at two
  // seconds, this pins the move to a single 0.02 s frame.
  RunTo(touch + 2 - kDt);
  EXPECT_EQ(player->position(), world.FindByFileId("rock")->position());
  EXPECT_EQ(Flags(), "D-- D--");
  RunTo(touch + 2);
  EXPECT_EQ(player->position(), c.restartAt);
  // Death is cleared and GetUp set by the same frame that moves the player, but control stays
  // frozen for one more second.
  EXPECT_EQ(Flags(), "-G- -G-");
  EXPECT_TRUE(controller->frozen());

  RunTo(touch + 3 - kDt);
  EXPECT_TRUE(controller->frozen());
  RunTo(touch + 3);
  EXPECT_FALSE(controller->frozen());
  EXPECT_EQ(Flags(), "--R --R");
  // The player's death does not vibrate; the loss of a follower, tested further down, does so
  // once.
  EXPECT_EQ(Vibrations(), 0);
}

// The first two rows expect the position of cp, the last two the player's own position in the
// scene. A missing level manager is therefore handled like a level without a checkpoint.
INSTANTIATE_TEST_SUITE_P(
    Restarts, PlayerRestartTest,
    ::testing::Values(RestartCase{"AtTheLastCheckpoint", true, true, false, {1, 0, 10}},
                      RestartCase{"BeforeTheFirstDrag", true, true, true, {1, 0, 10}},
                      RestartCase{"NoCheckpointYetGoesToTheLevelStart", false, true, false, {0, 0, 2}},
                      RestartCase{"NoLevelManagerGoesToTheLevelStart", false, false, false, {0, 0, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerDeathTest, ASecondTouchDuringTheSequenceRunsASecondOverlappingOne) {
  Load(true);
  const double first = Touch(*player, "rock");
  RunTo(first + 0.5);
  // Half a second plus Touch's own frame puts this at first + 0.52. Counted from the first touch,
  // the moves are due at 2 and 2.52 s and the releases at 3 and 3.52 s.
  const double second = Touch(*player, "saw");

  RunTo(first + 2);
  EXPECT_EQ(player->position(), (vorn::Vec3{1, 0, 10}));  // the first sequence
  // Without this the player would already stand at the checkpoint, and the second move could not
  // be seen.
  player->SetPosition({5, 0, -40});                       // somewhere away from everything
  RunTo(second + 2);
  EXPECT_EQ(player->position(), (vorn::Vec3{1, 0, 10}));  // the second sequence

  RunTo(first + 3);
  EXPECT_FALSE(controller->frozen());  // the first of them unfreezes at 3 s
  // Frozen again by hand, so that the second sequence's own release shows.
  controller->FreezeController();
  RunTo(second + 3);
  EXPECT_FALSE(controller->frozen());
  EXPECT_EQ(Flags(), "--R --R");
  EXPECT_EQ(world.FindByFileId("death-fx")->GetComponent<vorn::ParticleSystem>()->playCount(), 2);
}

TEST_F(PlayerDeathTest, AfterRunningThroughACheckpointTheRestartIsThere) {
  // No starting checkpoint, so the restart point expected below can come only from touching cp2.
  Load(false);
  player->SetPosition({0, 0, 45});
  world.Step(kDt);
  const double touch = Touch(*player, "saw");
  RunTo(touch + 2);
  // The player crossed at x = 0, inside the trigger that spans x from -1 to 5, but restarts at x =
  // 2: the checkpoint's own position counts, not the point of contact.
  EXPECT_EQ(player->position(), (vorn::Vec3{2, 0, 45}));
}

TEST_F(PlayerDeathTest, StoppedTimeHoldsTheSequence) {
  Load(true);
  const double touch = Touch(*player, "rock");
  world.SetTimeScale(0);
  // 400 frames would be 8 s at normal scale, well past the three-second sequence, so a timer on
  // unscaled time would show here.
  for (int i = 0; i < 400; ++i) world.Step(kDt);
  EXPECT_EQ(player->position(), world.FindByFileId("rock")->position());
  EXPECT_TRUE(controller->frozen());
  world.SetTimeScale(1);
  RunTo(touch + 3);
  EXPECT_EQ(player->position(), (vorn::Vec3{1, 0, 10}));
  EXPECT_FALSE(controller->frozen());
}

// The two ways a loss can begin: by touching an obstacle or by a direct call to KillFollower.
enum class Start { Trigger, KillFollower };

struct FollowerCase {
  const char* name;
  Start first;
};

class FollowerLossTest : public PlayerDeathTest, public ::testing::WithParamInterface<FollowerCase> {};

TEST_P(FollowerLossTest, VanishesAtOnceIsRemovedOnceAndDestroyedThreeSecondsLater) {
  Load(true);
  vorn::SceneObject& follower = *world.FindByFileId("follower");
  double lost = 0;
  if (GetParam().first == Start::Trigger) {
    lost = Touch(follower, "rock");
  } else {
    // z = 25 is clear of the colliders, and no frame is stepped in this branch. The effects
    // checked next must therefore be complete when KillFollower returns.
    follower.SetPosition({2, 0, 25});
    follower.GetComponent<PlayerDeath>()->KillFollower();
    lost = Now();
  }

  EXPECT_FALSE(follower.GetComponent<vorn::SkinnedMeshRenderer>()->enabled());
  // The hat is a child with a renderer of its own, so hiding has to reach the descendants as well.
  EXPECT_FALSE(world.FindByFileId("hat")->GetComponent<vorn::SkinnedMeshRenderer>()->enabled());
  // Hidden through its renderers, not by switching the object off.
  EXPECT_TRUE(follower.activeSelf());
  EXPECT_EQ(Vibrations(), 1);
  std::vector<vorn::SceneObject*> copies = Copies("lost-fx");
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0]->position(), follower.position());
  // A copy parented to the follower would be destroyed along with it, and the effect must outlast
  // the follower.
  EXPECT_EQ(copies[0]->parent(), nullptr);
  // The template is inactive in the scene, so the copy has to be switched on before its effect can
  // show.
  EXPECT_TRUE(copies[0]->activeInHierarchy());
  EXPECT_EQ(copies[0]->GetComponent<vorn::ParticleSystem>()->playCount(), 1);

  // A second obstacle while vanishing changes nothing.
  RunTo(lost + 1);
  // The follower is hidden but still in the scene, so it can be put into another obstacle. The
  // removal time below still counts from the first loss.
  Touch(follower, "saw");
  EXPECT_EQ(Vibrations(), 1);
  EXPECT_EQ(Copies("lost-fx").size(), 1u);

  RunTo(lost + 3 - kDt);
  ASSERT_NE(world.FindByFileId("follower"), nullptr);
  RunTo(lost + 3);
  EXPECT_EQ(world.FindByFileId("follower"), nullptr);
  EXPECT_EQ(world.FindByFileId("hat"), nullptr);
  EXPECT_EQ(Copies("lost-fx").size(), 1u);  // the effect copy stays in the scene
  EXPECT_NE(world.FindByFileId("lost-fx"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Followers, FollowerLossTest,
                         ::testing::Values(FollowerCase{"ByAnObstacle", Start::Trigger},
                                           FollowerCase{"ByKillFollower", Start::KillFollower}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerDeathTest, CollidersOnOtherLayersDoNothing) {
  Load(true);
  vorn::SceneObject& follower = *world.FindByFileId("follower");
  // Both components have obstacleLayer 13, which is left out here. The list includes 8 and 10, the
  // player's and the follower's own layers.
  for (int layer : {0, 8, 10, 11, 12, 14}) {
    vorn::SceneObject& wall = *world.FindByFileId("wall");
    wall.SetLayer(layer);
    Touch(*player, "wall");
    Touch(follower, "wall");
    // Both are taken out of the wall for a frame, so that the next layer is tested with a fresh
    // entry into the trigger.
    player->SetPosition({0, 0, 2});
    follower.SetPosition({6, 0, -20});
    world.Step(kDt);
  }
  // Four seconds outlasts both three-second sequences, so a delayed move, release or removal would
  // have happened by now.
  RunTo(Now() + 4);
  EXPECT_FALSE(controller->frozen());
  EXPECT_EQ(Flags(), "--- ---");
  EXPECT_EQ(player->position(), (vorn::Vec3{0, 0, 2}));
  EXPECT_TRUE(follower.GetComponent<vorn::SkinnedMeshRenderer>()->enabled());
  EXPECT_EQ(Vibrations(), 0);
  EXPECT_TRUE(Copies("lost-fx").empty());
  EXPECT_NE(world.FindByFileId("follower"), nullptr);
}

}  // namespace
}  // namespace VornRunner

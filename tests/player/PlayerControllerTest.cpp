/*
 * Checks which abilities a PlayerController calls in a frame, and in what order. A probe ability
 * adds its label to one shared list when it is called; Frame steps the world once and takes the
 * list away, so a result holds that frame's calls alone. The list is static and outlives a single
 * test, which is why SetUp clears it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Animator.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "player/PlayerController.h"
#include "tests/support/Steps.h"

namespace {

// The probes are created by the engine from scene text, so a test cannot hand them a recorder; a
// function-local static gives both sides the same list.
std::vector<std::string>& ControllerCalls() {
  static std::vector<std::string> calls;
  return calls;
}

// An ability that notes each ProcessAbility call under its label.
class ProbeAbility : public VornRunner::PlayerAbility {
  VORN_COMPONENT(ProbeAbility);

 public:
  std::string label;
  void ProcessAbility() override { ControllerCalls().push_back(label); }
  // The suffix makes an early call visible: it would add an entry such as a:early and break the
  // exact comparisons below.
  void EarlyProcessAbility() override { ControllerCalls().push_back(label + ":early"); }
};

// The scenes name ProbeAbility by type and set its label, so Load depends on both this
// registration and the reflected field.
VORN_REGISTER_COMPONENT(ProbeAbility, "PlayerAbility")
void ProbeAbility::Reflect(vorn::TypeBuilder<ProbeAbility>& type) { type.Field("label", &ProbeAbility::label); }

class PlayerControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { ControllerCalls().clear(); }
  // components becomes the inside of a JSON array: objects separated by commas, with none at the
  // end.
  void Load(const std::string& components) {
    const std::string scene = R"({"objects": [{"id": "p", "name": "Runner", "layer": 8, "components": [)" + components +
                              R"(], "children": [{"id": "body", "components": [{"type": "Animator"}]}]}]})";
    auto r = world.LoadSceneJson(scene);
    ASSERT_TRUE(r.ok()) << r.error;
    runner = world.FindByFileId("p");
    controller = runner->GetComponent<VornRunner::PlayerController>();
  }
  std::vector<std::string> Frame() {
    world.Step(kPhysicsStep);
    return std::exchange(ControllerCalls(), {});
  }
  vorn::World world;
  vorn::SceneObject* runner = nullptr;
  VornRunner::PlayerController* controller = nullptr;
};

using Calls_ = std::vector<std::string>;

TEST_F(PlayerControllerTest, TicksEnabledAbilitiesInAttachmentOrderAndNeverTheEarlyStep) {
  // Label b is attached before the controller and a after it. The result b, a therefore rules out
  // sorting by label, and shows that an ability may stand on either side of the controller.
  Load(
      R"({"type": "ProbeAbility", "label": "b"}, {"type": "PlayerController"}, {"type": "ProbeAbility", "label": "a"})");
  EXPECT_EQ(Frame(), (Calls_{"b", "a"}));
  EXPECT_EQ(Frame(), (Calls_{"b", "a"}));
  ASSERT_EQ(controller->Abilities().size(), 2u);
  // the animator of the active child is the character's
  vorn::SceneObject* body = world.FindByFileId("body");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(controller->anim.Get(), body->GetComponent<vorn::Animator>());
}

TEST_F(PlayerControllerTest, WithoutAbilitiesAFrameDoesNothingAndLaterAbilitiesAreNeverCalled) {
  Load(R"({"type": "PlayerController"})");
  EXPECT_TRUE(Frame().empty());
  // Added after the controller has already run a frame. The ability list is not gathered again, so
  // abilities must be attached before that.
  auto* late = runner->AddComponent<ProbeAbility>();
  late->label = "late";
  EXPECT_TRUE(Frame().empty());
  EXPECT_TRUE(controller->Abilities().empty());
}

TEST_F(PlayerControllerTest, DisablingAnAbilitySkipsItAtOnceAndEnablingResumesIt) {
  Load(
      R"({"type": "PlayerController"}, {"type": "ProbeAbility", "label": "a"}, {"type": "ProbeAbility", "label": "b"})");
  auto abilities = runner->GetComponents<ProbeAbility>();
  EXPECT_EQ(Frame(), (Calls_{"a", "b"}));
  abilities[0]->SetEnabled(false);
  EXPECT_EQ(Frame(), (Calls_{"b"}));
  // The ability keeps its place while disabled: the order is a, b again, not b, a.
  abilities[0]->SetEnabled(true);
  EXPECT_EQ(Frame(), (Calls_{"a", "b"}));
}

TEST_F(PlayerControllerTest, FreezeHoldsEveryAbilityAndAnUnfreezeInTheSameFrameWins) {
  Load(R"({"type": "PlayerController"}, {"type": "ProbeAbility", "label": "a"})");
  Frame();
  controller->FreezeController();
  EXPECT_TRUE(Frame().empty());
  EXPECT_TRUE(Frame().empty());
  // This is the second freeze, yet the single unfreeze below lifts it, so freezes do not add up.
  // No frame runs between the two calls, so the controller acts on the last state alone.
  controller->FreezeController();
  controller->UnFreezeController();
  EXPECT_EQ(Frame(), (Calls_{"a"}));
}

// The probe does not look at abilityPermitted, so its recorded call shows that the controller does
// not filter on it. An ability that has to obey the flag must test it itself.
TEST_F(PlayerControllerTest, AnAbilityThatIsNotPermittedIsStillCalled) {
  Load(R"({"type": "PlayerController"}, {"type": "ProbeAbility", "label": "a", "abilityPermitted": false})");
  EXPECT_EQ(Frame(), (Calls_{"a"}));
}

TEST_F(PlayerControllerTest, ADisabledControllerRunsNoAbility) {
  Load(R"({"type": "PlayerController", "enabled": false}, {"type": "ProbeAbility", "label": "a"})");
  EXPECT_TRUE(Frame().empty());
  // A controller loaded as disabled still finds its abilities once enabled, unlike one that has
  // already run without any.
  controller->SetEnabled(true);
  EXPECT_EQ(Frame(), (Calls_{"a"}));
}

}  // namespace

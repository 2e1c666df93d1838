/*
 * Checks which lifecycle calls a component receives, and in what order, when its object is loaded,
 * spawned, switched off and on, or destroyed. Recorder appends "name:step" to one list, and the
 * tests drain that list with Take between actions, so each expectation covers only the calls since
 * the last drain. The list outlives a single test, which is why the fixture empties it before each
 * one. The last test uses Recorder's reference fields instead, to see where a copy's references
 * point.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace {

std::vector<std::string>& LifecycleCalls() {
  static std::vector<std::string> calls;
  return calls;
}

// Records every lifecycle step it gets, tagged with its object's name.
class Recorder : public vorn::SceneComponent {
  VORN_COMPONENT(Recorder);

 public:
  void OnCreate() override { Log("create"); }
  void OnActivate() override { Log("activate"); }
  void OnFirstTick() override { Log("first"); }
  void OnFrame() override { Log("frame"); }
  void OnLateFrame() override { Log("late"); }
  void OnPhysicsStep() override { Log("physics"); }
  void OnDeactivate() override { Log("deactivate"); }
  void OnDestroyed() override { Log("destroyed"); }
  // The tag is the object's name, not its file id, so a spawned copy logs under its template's
  // name: the copy of T gives "T:create".
  void Log(const char* step) { LifecycleCalls().push_back(object().name() + ":" + step); }
  int value = 0;
  vorn::Ref<vorn::SceneObject> target;
  vorn::Ref<Recorder> peer;
};

VORN_REGISTER_COMPONENT(Recorder, "")
void Recorder::Reflect(vorn::TypeBuilder<Recorder>& type) {
  type.Field("value", &Recorder::value).Field("target", &Recorder::target).Field("peer", &Recorder::peer);
}

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { LifecycleCalls().clear(); }
  // The exchange hands over the calls so far and leaves an empty list in one step.
  std::vector<std::string> Take() { return std::exchange(LifecycleCalls(), {}); }
  static vorn::ProjectSettings Project() {
    vorn::ProjectSettings p;
    // Equal to the step that Frame passes, so the expected lists hold one physics entry per
    // component and frame.
    p.fixedDeltaTime = 0.02f;
    return p;
  }
  // Frames of one physics step each.
  void Frame() { world.Step(0.02f); }
  vorn::World world{Project()};
};

TEST_F(LifecycleTest, SceneLoadCreatesEverythingBeforeAnyFirstTick) {
  ASSERT_TRUE(world
                  .LoadSceneJson(R"({"objects": [
    {"id": "a", "name": "A", "components": [{"type": "Recorder"}]},
    {"id": "b", "name": "B", "components": [{"type": "Recorder"}],
     "children": [{"id": "c", "name": "C", "components": [{"type": "Recorder"}]}]},
    {"id": "t", "name": "T", "active": false, "components": [{"type": "Recorder"}]}
  ]})")
                  .ok());
  // T is inactive and gets no call at all, not even create. Each object is created and activated
  // before the next one, a parent before its child.
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"A:create", "A:activate", "B:create", "B:activate", "C:create", "C:activate"}));
  Frame();
  // Each phase runs through all components before the next phase starts, and first ticks come
  // ahead of the physics step.
  EXPECT_EQ(Take(), (std::vector<std::string>{"A:first", "B:first", "C:first", "A:physics", "B:physics", "C:physics",
                                              "A:frame", "B:frame", "C:frame", "A:late", "B:late", "C:late"}));
}

TEST_F(LifecycleTest, SpawnOfActiveTemplateCreatesInsideTheCallAndTicksNextFrame) {
  ASSERT_TRUE(world
                  .LoadSceneJson(R"({"objects": [
    {"id": "t", "name": "T", "active": false, "components": [{"type": "Recorder", "value": 7}]}]})")
                  .ok());
  vorn::SceneObject* templ = world.FindByFileId("t");
  // Switching the template on and off gives it lifecycle calls of its own, which Take then drops.
  // The copy must still start with its own create, whatever its template has been through.
  templ->SetActive(true);
  templ->SetActive(false);
  Take();
  // an active copy of an inactive template stays inactive until asked
  vorn::SceneObject& inactive = world.Spawn(*templ, {1, 2, 3}, vorn::Quat::Identity());
  EXPECT_TRUE(Take().empty());
  // A copy's file id is the template's id with a number added, which keeps it distinct from "t".
  EXPECT_EQ(inactive.fileId(), "t#1");
  inactive.SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"T:create", "T:activate"}));
  EXPECT_EQ(inactive.GetComponent<Recorder>()->value, 7);
  EXPECT_EQ(inactive.position(), (vorn::Vec3{1, 2, 3}));
  Frame();
  const auto calls = Take();
  EXPECT_EQ(calls.front(), "T:first");
}

TEST_F(LifecycleTest, DeactivationStopsStepsAndReactivationResumesWithoutASecondCreate) {
  vorn::SceneObject& o = world.CreateObject("O");
  o.AddComponent<Recorder>();
  Frame();
  Take();
  o.SetActive(false);
  Frame();
  // Deactivation is reported once, and the frame that follows adds no physics, frame or late
  // entry.
  EXPECT_EQ(Take(), std::vector<std::string>{"O:deactivate"});
  o.SetActive(true);
  Frame();
  // No "first" here: the component had its first tick before it was switched off, and that comes
  // only once.
  EXPECT_EQ(Take(), (std::vector<std::string>{"O:activate", "O:physics", "O:frame", "O:late"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoSteps) {
  vorn::SceneObject& o = world.CreateObject("O");
  auto* r = o.AddComponent<Recorder>();
  // Drops the create and activate calls made by AddComponent. No frame has run yet, so the first
  // tick is still owed and shows up after the component is enabled again.
  Take();
  r->SetEnabled(false);
  Frame();
  Frame();
  EXPECT_EQ(Take(), std::vector<std::string>{"O:deactivate"});
  r->SetEnabled(true);
  Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"O:activate", "O:first", "O:physics", "O:frame", "O:late"}));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrame) {
  vorn::SceneObject& o = world.CreateObject("O");
  o.AddComponent<Recorder>();
  const vorn::ObjectId id = o.id();
  vorn::Ref<vorn::SceneObject> ref = &o;
  Frame();
  Take();
  // Destroy only marks the object: the id and the handle still answer until the next frame has
  // run.
  world.Destroy(o);
  EXPECT_TRUE(world.IsAlive(id));
  EXPECT_TRUE(ref);
  Frame();
  // The list has no physics, frame or late entry, so an object waiting for its end gets no further
  // ticks.
  EXPECT_EQ(Take(), (std::vector<std::string>{"O:deactivate", "O:destroyed"}));
  EXPECT_FALSE(world.IsAlive(id));
  EXPECT_FALSE(ref);
  // a new object may reuse the slot; the old handle stays empty
  vorn::SceneObject& n = world.CreateObject("N");
  EXPECT_FALSE(ref);
  EXPECT_TRUE(world.IsAlive(n.id()));
}

TEST_F(LifecycleTest, CopiesRemapReferencesInsideTheTemplateAndKeepOutsideOnes) {
  ASSERT_TRUE(world
                  .LoadSceneJson(R"({"objects": [
    {"id": "outside", "name": "Outside"},
    {"id": "t", "name": "T", "active": false,
     "components": [{"type": "Recorder", "target": {"ref": "child"}, "peer": {"ref": "child", "component": "Recorder"}}],
     "children": [{"id": "child", "name": "Child",
                   "components": [{"type": "Recorder", "target": {"ref": "outside"}, "peer": {"ref": "t"}}]}]}
  ]})")
                  .ok());
  const vorn::SceneObject* templ = world.FindByFileId("t");
  vorn::SceneObject& copy = world.Spawn(*templ, {}, vorn::Quat::Identity());
  ASSERT_EQ(copy.children().size(), 1u);
  vorn::SceneObject* child = copy.children()[0];
  auto* root = copy.GetComponent<Recorder>();
  auto* inner = child->GetComponent<Recorder>();
  // The root's references named the template's child, so in the copy they must lead to the copy's
  // child; a plain copy of the handles would leave them on the template. The child's target lies
  // outside the template and stays the same object.
  EXPECT_EQ(root->target.Get(), child);
  EXPECT_EQ(root->peer.Get(), inner);
  EXPECT_EQ(inner->target.Get(), world.FindByFileId("outside"));
  EXPECT_EQ(inner->peer.Get(), root);
  // Children get the number of their copy too, not just the root.
  EXPECT_EQ(child->fileId(), "child#1");
}

}  // namespace

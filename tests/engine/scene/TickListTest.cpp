/*
 * Checks which components a world step calls, and in what order, while objects are switched on and
 * off, destroyed, added or given a new parent. The test components append their object's name to
 * one shared list, and the fixture steps the world once and takes that list out, so each
 * comparison covers a single frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace {

// Shared by the components of every test in the process, so the fixture clears it before each
// test.
std::vector<std::string>& TickCalls() {
  static std::vector<std::string> calls;
  return calls;
}

class Ticker : public vorn::SceneComponent {
  VORN_COMPONENT(Ticker);

 public:
  std::function<void()> onFrame;
  void OnFrame() override {
    TickCalls().push_back(object().name());
    // The exchange empties the member before the call, so an action runs for one frame only and
    // may set a new one while it runs. The name is recorded first, so a change made by the action
    // shows only in the entries after it.
    if (onFrame) std::exchange(onFrame, {})();
  }
};

// Overrides a step privately: still an override.
class HiddenTicker : public vorn::SceneComponent {
  VORN_COMPONENT(HiddenTicker);

 private:
  void OnLateFrame() override { TickCalls().push_back(object().name() + ":late"); }
};

class PhysicsTicker : public vorn::SceneComponent {
  VORN_COMPONENT(PhysicsTicker);

 public:
  void OnPhysicsStep() override { TickCalls().push_back(object().name() + ":physics"); }
};

// Adds nothing; ticks through its base's override.
class InheritedTicker : public PhysicsTicker {
  VORN_COMPONENT(InheritedTicker);
};

class Idle : public vorn::SceneComponent {
  VORN_COMPONENT(Idle);
};

VORN_REGISTER_COMPONENT(Ticker, "")
void Ticker::Reflect(vorn::TypeBuilder<Ticker>&) {}
VORN_REGISTER_COMPONENT(HiddenTicker, "")
void HiddenTicker::Reflect(vorn::TypeBuilder<HiddenTicker>&) {}
VORN_REGISTER_COMPONENT(PhysicsTicker, "")
void PhysicsTicker::Reflect(vorn::TypeBuilder<PhysicsTicker>&) {}
// The second argument names the base component; the others here pass an empty one.
VORN_REGISTER_COMPONENT(InheritedTicker, "PhysicsTicker")
void InheritedTicker::Reflect(vorn::TypeBuilder<InheritedTicker>&) {}
VORN_REGISTER_COMPONENT(Idle, "")
void Idle::Reflect(vorn::TypeBuilder<Idle>&) {}

class TickListTest : public ::testing::Test {
 protected:
  void SetUp() override { TickCalls().clear(); }
  std::vector<std::string> Frame() {
    world.Step(0.02f);
    // Leaves the shared list empty for the next frame.
    return std::exchange(TickCalls(), {});
  }
  Ticker* Add(const std::string& name) { return world.CreateObject(name).AddComponent<Ticker>(); }
  vorn::World world;
};

TEST_F(TickListTest, EachStepReachesTheClassesThatOverrideIt) {
  const char* scene = R"({"objects": [
    {"id": "h", "name": "H", "components": [{"type": "HiddenTicker"}, {"type": "Idle"}]},
    {"id": "i", "name": "I", "components": [{"type": "Idle"}, {"type": "InheritedTicker"}]}]})";
  ASSERT_TRUE(world.LoadSceneJson(scene).ok());
  EXPECT_EQ(Frame(), (std::vector<std::string>{"I:physics", "H:late"}));
  // A class that overrides no step has no step recorded on its type.
  EXPECT_EQ(world.FindByFileId("h")->GetComponent<Idle>()->type().tickSteps, 0);
}

TEST_F(TickListTest, ChangesDuringAStepAreSeenWhereTheStepReachesThem) {
  Ticker* a = Add("A");
  vorn::SceneObject& b = Add("B")->object();
  vorn::SceneObject& c = Add("C")->object();
  Ticker* d = Add("D");
  vorn::SceneObject& e = Add("E")->object();
  // Lets all five tick once, so that the changes below meet components already being ticked.
  Frame();
  b.SetActive(false);
  a->onFrame = [&] {
    b.SetActive(true);   // later than A: ticks in this step
    c.SetActive(false);  // later than A: does not
    world.Destroy(e);    // nor does a destroyed one
  };
  d->onFrame = [&] { c.SetActive(true); };  // earlier than D: from the next frame on
  // A switches B on, C off and destroys E; B ticks, C is passed over, and D switches C on after
  // its place has gone by.
  EXPECT_EQ(Frame(), (std::vector<std::string>{"A", "B", "D"}));
  EXPECT_EQ(Frame(), (std::vector<std::string>{"A", "B", "C", "D"})) << "back in attachment order";
}

TEST_F(TickListTest, FreedComponentsLeaveTheOthersInOrder) {
  std::vector<vorn::SceneObject*> objects;
  for (int i = 0; i < 300; ++i) objects.push_back(&Add("t" + std::to_string(i))->object());
  Frame();
  std::vector<std::string> expected;
  for (int i = 0; i < 300; ++i) {
    // Keeps every fifth object, 60 of 300. The pointers to the others must not be used after the
    // next frame.
    if (i % 5 == 0)
      expected.push_back("t" + std::to_string(i));
    else
      world.Destroy(*objects[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(Frame(), expected);
  Add("new");
  expected.push_back("new");
  EXPECT_EQ(Frame(), expected);
  // t0 is one of the survivors, so its pointer is still good.
  world.Destroy(objects[0]->root());
  expected.erase(expected.begin());
  // This frame's list is not compared; only the one after it must be without t0.
  Frame();
  EXPECT_EQ(Frame(), expected);
}

// A child given to an object after the object was destroyed goes with it, and nothing of it is
// ticked or resumed afterwards.
TEST_F(TickListTest, AChildGivenToADestroyedObjectLeavesWithIt) {
  vorn::SceneObject& doomed = world.CreateObject("doomed");
  Ticker* late = Add("late");
  // Lets the test ask whether the object still exists, which the plain pointer could not tell once
  // it is freed.
  vorn::Ref<vorn::SceneObject> lateRef = &late->object();
  Frame();
  world.Destroy(doomed);
  late->object().SetParent(&doomed);
  // The routine never ends by itself, so the count can reach zero only if it goes with its object.
  late->StartRoutine([]() -> vorn::Routine {
    for (;;) co_await vorn::NextFrame{};
  }());
  // The child was not destroyed itself, so it still ticks in this frame and is gone when the frame
  // ends.
  EXPECT_EQ(Frame(), std::vector<std::string>{"late"});
  EXPECT_FALSE(lateRef);
  EXPECT_EQ(world.RoutineCount(), 0u);
  Add("next");
  EXPECT_EQ(Frame(), std::vector<std::string>{"next"});
}

}  // namespace

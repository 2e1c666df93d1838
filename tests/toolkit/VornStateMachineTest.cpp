/*
 * Drives a VornStateMachine over a small enum and checks its states, its OnStateChange callbacks
 * and the events it sends through VornEventManager. A change sets the states, runs the callbacks
 * in order and then, while TriggerEvents is set, raises an event that ChangeRecorder stores. The
 * manager is reached through static calls and so is shared between tests, which is why a recorder
 * registers and unregisters with its own lifetime.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "toolkit/VornEventManager.h"
#include "toolkit/VornStateMachine.h"

namespace {

// Idle has to stay first: a fresh machine is expected to start at the first enumerator.
enum class Phase { Idle, Walking, Running };

class ChangeRecorder : public VornEventListener<VornStateChangeEvent<Phase>> {
 public:
  explicit ChangeRecorder(std::vector<std::string>* order = nullptr) : _order(order) {
    VornEventManager::AddListener(*this);
  }
  ~ChangeRecorder() override { VornEventManager::RemoveListener(*this); }
  // The manager knows a recorder by its identity. A copy would never have been registered, yet its
  // destructor would unregister it.
  ChangeRecorder(const ChangeRecorder&) = delete;
  ChangeRecorder& operator=(const ChangeRecorder&) = delete;

  void onVornEvent(VornStateChangeEvent<Phase> eventType) override {
    events.push_back(eventType);
    if (_order != nullptr) {
      _order->push_back("event");
    }
  }

  std::vector<VornStateChangeEvent<Phase>> events;

 private:
  // Not owned, and null when a test needs only the events. When set, it must outlive the
  // recorder's last event.
  std::vector<std::string>* _order;
};

TEST(VornStateMachineTest, FreshMachineStartsAtTheFirstEnumeratorWithItsConstructorValues) {
  vorn::World world;
  vorn::SceneObject& target = world.CreateObject("Door");
  const VornStateMachine<Phase> machine(&target, true);

  EXPECT_EQ(machine.CurrentState(), Phase::Idle);
  EXPECT_EQ(machine.PreviousState(), Phase::Idle);
  EXPECT_EQ(machine.Target.Get(), &target);
  EXPECT_TRUE(machine.TriggerEvents());
}

TEST(VornStateMachineTest, TargetOfAMachineAndOfItsEventsEmptiesWhenTheObjectIsDestroyed) {
  vorn::World world;
  ChangeRecorder recorder;
  vorn::SceneObject& target = world.CreateObject("Door");
  VornStateMachine<Phase> machine(&target, true);
  machine.ChangeState(Phase::Walking);

  world.Destroy(target);
  // The targets are checked after a step, so the test requires them to be empty from the step
  // after Destroy, not straight after the call.
  world.Step(1.0F / 60);

  EXPECT_EQ(machine.Target.Get(), nullptr);
  // An ASSERT, since the next line indexes the first event and must not run on an empty vector.
  ASSERT_EQ(recorder.events.size(), 1U);
  EXPECT_EQ(recorder.events[0].Target.Get(), nullptr);
}

TEST(VornStateMachineTest, ChangingToTheCurrentStateStillCountsAsAChange) {
  VornStateMachine<Phase> machine(nullptr, false);
  int calls = 0;
  machine.OnStateChange.push_back([&] { ++calls; });

  machine.ChangeState(Phase::Walking);
  machine.ChangeState(Phase::Walking);

  EXPECT_EQ(machine.CurrentState(), Phase::Walking);
  // The second change moves Walking into the previous state as well, so Idle is forgotten and a
  // restore could no longer reach it.
  EXPECT_EQ(machine.PreviousState(), Phase::Walking);
  EXPECT_EQ(calls, 2);
}

TEST(VornStateMachineTest, RestoreReturnsToThePreviousStateAndRaisesIt) {
  vorn::World world;
  vorn::SceneObject& target = world.CreateObject("Door");
  ChangeRecorder recorder;
  VornStateMachine<Phase> machine(&target, true);

  machine.ChangeState(Phase::Walking);
  machine.ChangeState(Phase::Running);
  // Before this call the current state is Running and the previous one Walking. Restoring makes
  // both Walking: Running is not kept, so this is neither a toggle nor a history of several steps.
  machine.RestorePreviousState();

  EXPECT_EQ(machine.CurrentState(), Phase::Walking);
  EXPECT_EQ(machine.PreviousState(), Phase::Walking);
  ASSERT_EQ(recorder.events.size(), 3U);
  EXPECT_EQ(recorder.events[1].NewState, Phase::Running);
  EXPECT_EQ(recorder.events[1].PreviousState, Phase::Walking);
  const VornStateChangeEvent<Phase>& restored = recorder.events[2];
  EXPECT_EQ(restored.NewState, Phase::Walking);
  // The restore's event names Walking on both sides, so a listener cannot tell from it that
  // Running was left.
  EXPECT_EQ(restored.PreviousState, Phase::Walking);
  EXPECT_EQ(restored.Target.Get(), &target);
  EXPECT_EQ(restored.TargetStateMachine, &machine);

  // With both states equal a restore changes nothing visible, but it still raises a fourth event.
  machine.RestorePreviousState();
  EXPECT_EQ(machine.CurrentState(), Phase::Walking);
  EXPECT_EQ(recorder.events.size(), 4U);
}

TEST(VornStateMachineTest, EventsAreRaisedOnlyWhileTriggerEventsIsSet) {
  ChangeRecorder recorder;
  VornStateMachine<Phase> machine(nullptr, false);
  int calls = 0;
  machine.OnStateChange.push_back([&] { ++calls; });

  machine.ChangeState(Phase::Walking);
  machine.RestorePreviousState();
  EXPECT_TRUE(recorder.events.empty());

  machine.SetTriggerEvents(true);
  machine.ChangeState(Phase::Running);
  machine.SetTriggerEvents(false);
  machine.ChangeState(Phase::Idle);

  ASSERT_EQ(recorder.events.size(), 1U);
  EXPECT_EQ(recorder.events[0].NewState, Phase::Running);
  // Callbacks ignore the flag: Walking, the restore, Running and Idle make four calls, while only
  // Running falls where events are on.
  EXPECT_EQ(calls, 4);
}

TEST(VornStateMachineTest, CallbacksRunInOrderBeforeTheEvent) {
  std::vector<std::string> order;
  ChangeRecorder recorder(&order);
  VornStateMachine<Phase> machine(nullptr, true);
  machine.OnStateChange.push_back([&] { order.push_back("first"); });
  machine.OnStateChange.push_back([&] { order.push_back("second"); });

  machine.ChangeState(Phase::Running);

  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "event"}));
}

TEST(VornStateMachineTest, RaisingWithoutSubscribersIsHarmless) {
  VornStateMachine<Phase> machine(nullptr, true);

  machine.ChangeState(Phase::Running);

  EXPECT_EQ(machine.CurrentState(), Phase::Running);
  // Holds only if recorders from earlier tests in the same process have unregistered themselves.
  EXPECT_EQ(VornEventManager::ListenerCount<VornStateChangeEvent<Phase>>(), 0U);
}

}  // namespace

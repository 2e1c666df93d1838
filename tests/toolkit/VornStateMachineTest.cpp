#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/VornEventManager.h"
#include "toolkit/VornStateMachine.h"

namespace {

enum class Phase { Idle, Walking, Running };

class ChangeRecorder : public VornEventListener<VornStateChangeEvent<Phase>> {
public:
    explicit ChangeRecorder(std::vector<std::string>* order = nullptr) : _order(order) {
        VornEventManager::AddListener(*this);
    }
    ~ChangeRecorder() override { VornEventManager::RemoveListener(*this); }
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
    std::vector<std::string>* _order;
};

// The machine only stores and copies its target; it never looks at the object.
vorn::SceneObject* FakeTarget() {
    alignas(std::max_align_t) static unsigned char storage[16];
    return reinterpret_cast<vorn::SceneObject*>(storage);
}

TEST(VornStateMachineTest, FreshMachineStartsAtTheFirstEnumeratorWithItsConstructorValues) {
    const VornStateMachine<Phase> machine(FakeTarget(), true);

    EXPECT_EQ(machine.CurrentState(), Phase::Idle);
    EXPECT_EQ(machine.PreviousState(), Phase::Idle);
    EXPECT_EQ(machine.Target, FakeTarget());
    EXPECT_TRUE(machine.TriggerEvents());
}

TEST(VornStateMachineTest, ChangingToTheCurrentStateStillCountsAsAChange) {
    VornStateMachine<Phase> machine(nullptr, false);
    int calls = 0;
    machine.OnStateChange.push_back([&] { ++calls; });

    machine.ChangeState(Phase::Walking);
    machine.ChangeState(Phase::Walking);

    EXPECT_EQ(machine.CurrentState(), Phase::Walking);
    EXPECT_EQ(machine.PreviousState(), Phase::Walking);
    EXPECT_EQ(calls, 2);
}

TEST(VornStateMachineTest, RestoreReturnsToThePreviousStateAndRaisesIt) {
    ChangeRecorder recorder;
    VornStateMachine<Phase> machine(FakeTarget(), true);

    machine.ChangeState(Phase::Walking);
    machine.ChangeState(Phase::Running);
    machine.RestorePreviousState();

    EXPECT_EQ(machine.CurrentState(), Phase::Walking);
    EXPECT_EQ(machine.PreviousState(), Phase::Walking);
    ASSERT_EQ(recorder.events.size(), 3U);
    EXPECT_EQ(recorder.events[1].NewState, Phase::Running);
    EXPECT_EQ(recorder.events[1].PreviousState, Phase::Walking);
    const VornStateChangeEvent<Phase>& restored = recorder.events[2];
    EXPECT_EQ(restored.NewState, Phase::Walking);
    EXPECT_EQ(restored.PreviousState, Phase::Walking);
    EXPECT_EQ(restored.Target, FakeTarget());
    EXPECT_EQ(restored.TargetStateMachine, &machine);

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
    EXPECT_EQ(VornEventManager::ListenerCount<VornStateChangeEvent<Phase>>(), 0U);
}

}  // namespace

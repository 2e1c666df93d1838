/*
 * Checks the process-wide event bus: who is called, in what order, and what happens when the list
 * of listeners changes while an event is being delivered. LoggingListener writes its name to a log
 * shared by the test's listeners, so one comparison shows both the callers and their order. The
 * later tests raise events through the types built on the bus: the state machine, the controls
 * mode event and the named game event. Listeners are locals while the bus outlives them, so they
 * have to be removed before a test returns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/ControlsModeEvent.h"
#include "toolkit/EventRegister.h"
#include "toolkit/VornEventManager.h"
#include "toolkit/VornGameEvent.h"
#include "toolkit/VornStateMachine.h"

namespace {

// Each test raises its own record types, so the process-wide bus carries nothing
// from one test into the next; every test also unsubscribes what it subscribed.
struct PingEvent {
  int value = 0;
};

// Records each call in a shared log, then runs an optional action.
template <class E>
class LoggingListener : public VornEventListener<E> {
 public:
  // The log is held by reference and must outlive the listener, which is why the tests declare it
  // first.
  LoggingListener(std::string name, std::vector<std::string>& log) : _name(std::move(name)), _log(log) {}

  // The event is stored before the action runs, so `received` keeps the values as delivered even
  // if onEvent then changes them. The action gets a reference to this listener's own parameter,
  // not to the object that was raised.
  void onVornEvent(E eventType) override {
    _log.push_back(_name);
    received.push_back(eventType);
    if (onEvent) {
      onEvent(eventType);
    }
  }

  std::vector<E> received;
  std::function<void(E&)> onEvent;

 private:
  std::string _name;
  std::vector<std::string>& _log;
};

// The event type has to be named, as it cannot be deduced from the listeners. Passing one that was
// never added or has already left is fine, so a test can list all its listeners whatever happened
// to them.
template <class E, class... Listeners>
void RemoveAll(Listeners&... listeners) {
  (VornEventManager::RemoveListener<E>(listeners), ...);
}

TEST(VornEventManagerTest, DeliversToSubscribersInSubscriptionOrder) {
  std::vector<std::string> log;
  // Built as C, A, B but subscribed as A, B, C, so that construction order cannot pass for
  // subscription order.
  LoggingListener<PingEvent> c("C", log), a("A", log), b("B", log);
  VornEventManager::AddListener(a);
  VornEventManager::AddListener(b);
  VornEventManager::AddListener(c);

  VornEventManager::TriggerEvent(PingEvent{7});

  EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C"}));
  for (const auto* listener : {&a, &b, &c}) {
    ASSERT_EQ(listener->received.size(), 1U);
    EXPECT_EQ(listener->received[0].value, 7);
  }
  RemoveAll<PingEvent>(a, b, c);
}

// What listener A does to the list while it is being called, and who is called
// in that pass and in the next one.
struct DeliveryChangeCase {
  // Listeners a, b and c are subscribed at the start; d is free for the action to add.
  const char* name;
  std::function<void(VornEventListener<PingEvent>& a, VornEventListener<PingEvent>& b, VornEventListener<PingEvent>& c,
                     VornEventListener<PingEvent>& d)>
      actionOfA;
  std::vector<std::string> firstPass;
  std::vector<std::string> secondPass;
};

class VornEventManagerDeliveryChangeTest : public testing::TestWithParam<DeliveryChangeCase> {};

TEST_P(VornEventManagerDeliveryChangeTest, ListChangesDuringDeliveryApplyToTheRunningPass) {
  const DeliveryChangeCase& testCase = GetParam();
  std::vector<std::string> log;
  LoggingListener<PingEvent> a("A", log), b("B", log), c("C", log), d("D", log);
  // Limits the action to the first pass, so the second one shows the changed list at rest.
  bool acted = false;
  a.onEvent = [&](PingEvent&) {
    if (!acted) {
      acted = true;
      testCase.actionOfA(a, b, c, d);
    }
  };
  VornEventManager::AddListener(a);
  VornEventManager::AddListener(b);
  VornEventManager::AddListener(c);

  VornEventManager::TriggerEvent(PingEvent{});
  EXPECT_EQ(log, testCase.firstPass);
  log.clear();
  VornEventManager::TriggerEvent(PingEvent{});
  EXPECT_EQ(log, testCase.secondPass);

  RemoveAll<PingEvent>(a, b, c, d);
}

// The running pass walks the live list by position. When A at position 0 removes itself, B slides
// into its place and the pass goes on at position 1 with C, so B misses this event but gets the
// next. Removing B instead moves C to position 1, where it is still called. A listener added
// during the pass lands at the end and is reached in that same pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, VornEventManagerDeliveryChangeTest,
    testing::Values(
        DeliveryChangeCase{"UnsubscribesItself",
                           [](auto& a, auto&, auto&, auto&) { VornEventManager::RemoveListener<PingEvent>(a); },
                           {"A", "C"},
                           {"B", "C"}},
        DeliveryChangeCase{"UnsubscribesTheNextOne",
                           [](auto&, auto& b, auto&, auto&) { VornEventManager::RemoveListener<PingEvent>(b); },
                           {"A", "C"},
                           {"A", "C"}},
        DeliveryChangeCase{"UnsubscribesALaterOne",
                           [](auto&, auto&, auto& c, auto&) { VornEventManager::RemoveListener<PingEvent>(c); },
                           {"A", "B"},
                           {"A", "B"}},
        DeliveryChangeCase{"SubscribesANewOne",
                           [](auto&, auto&, auto&, auto& d) { VornEventManager::AddListener<PingEvent>(d); },
                           {"A", "B", "C", "D"},
                           {"A", "B", "C", "D"}}),
    [](const testing::TestParamInfo<DeliveryChangeCase>& testInfo) { return std::string(testInfo.param.name); });

// Here the removal empties the list and drops it altogether while the pass is still inside it, so
// delivery has to stop without touching the list again. The second trigger finds nobody, which
// leaves a single "A" in the log.
TEST(VornEventManagerTest, LastListenerDroppingTheListDuringDeliveryEndsThePass) {
  struct SoloEvent {};
  std::vector<std::string> log;
  LoggingListener<SoloEvent> a("A", log);
  a.onEvent = [&](SoloEvent&) { VornEventManager::RemoveListener<SoloEvent>(a); };
  VornEventManager::AddListener(a);

  VornEventManager::TriggerEvent(SoloEvent{});
  VornEventManager::TriggerEvent(SoloEvent{});

  EXPECT_EQ(log, std::vector<std::string>{"A"});
  EXPECT_EQ(VornEventManager::ListenerCount<SoloEvent>(), 0U);
}

// Covers two ways of having no subscribers: a type that never had one and a type whose only one
// has left. Triggering either must not create a list, so the type count stays put, and the
// PingEvent listener must not hear of it.
TEST(VornEventManagerTest, TypeWithoutSubscribersCallsNobodyAndChangesNothing) {
  struct NeverSubscribedEvent {
    int value = 0;
  };
  struct EmptiedEvent {};
  std::vector<std::string> log;
  LoggingListener<PingEvent> other("Other", log);
  LoggingListener<EmptiedEvent> former("Former", log);
  VornEventManager::AddListener(other);
  VornEventManager::AddListener(former);
  VornEventManager::RemoveListener(former);
  const std::size_t typesBefore = VornEventManager::SubscribedTypeCount();

  VornEventManager::TriggerEvent(NeverSubscribedEvent{3});
  VornEventManager::TriggerEvent(EmptiedEvent{});

  EXPECT_TRUE(log.empty());
  EXPECT_EQ(VornEventManager::SubscribedTypeCount(), typesBefore);
  EXPECT_EQ(VornEventManager::ListenerCount<NeverSubscribedEvent>(), 0U);
  RemoveAll<PingEvent>(other);
}

TEST(VornEventManagerTest, EachListenerGetsItsOwnCopy) {
  std::vector<std::string> log;
  LoggingListener<PingEvent> a("A", log), b("B", log);
  // A is called first and overwrites its event; B must still receive 5, and so must the caller's
  // object.
  a.onEvent = [](PingEvent& event) { event.value = 99; };
  VornEventManager::AddListener(a);
  VornEventManager::AddListener(b);

  const PingEvent raised{5};
  VornEventManager::TriggerEvent(raised);

  ASSERT_EQ(b.received.size(), 1U);
  EXPECT_EQ(b.received[0].value, 5);
  EXPECT_EQ(raised.value, 5);
  RemoveAll<PingEvent>(a, b);
}

TEST(VornEventManagerTest, SubscribingTwiceFilesTheListenerOnce) {
  struct TwiceEvent {};
  std::vector<std::string> log;
  LoggingListener<TwiceEvent> a("A", log), b("B", log);
  VornEventManager::AddListener(a);
  VornEventManager::AddListener(b);
  // The repeat neither adds a second entry nor moves A behind B: the log stays A, B and the count
  // stays 2.
  VornEventManager::AddListener(a);

  VornEventManager::TriggerEvent(TwiceEvent{});

  EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(VornEventManager::ListenerCount<TwiceEvent>(), 2U);
  RemoveAll<TwiceEvent>(a, b);
}

TEST(VornEventManagerTest, RemovingUnsubscribesFullyAndDropsAnEmptiedList) {
  struct RemovalEvent {};
  std::vector<std::string> log;
  LoggingListener<RemovalEvent> a("A", log), stranger("Stranger", log);
  // Counts are compared with this starting value rather than with zero, so the test does not
  // depend on what else is subscribed.
  const std::size_t typesBefore = VornEventManager::SubscribedTypeCount();

  VornEventManager::RemoveListener(stranger);  // never subscribed: no effect, no list made
  EXPECT_EQ(VornEventManager::SubscribedTypeCount(), typesBefore);

  VornEventManager::AddListener(a);
  VornEventManager::AddListener(a);
  EXPECT_EQ(VornEventManager::SubscribedTypeCount(), typesBefore + 1);

  // One removal is enough even after two subscriptions, and it takes the type's list with it.
  VornEventManager::RemoveListener(a);
  VornEventManager::TriggerEvent(RemovalEvent{});

  EXPECT_TRUE(log.empty());
  EXPECT_EQ(VornEventManager::SubscribedTypeCount(), typesBefore);
}

TEST(VornEventManagerTest, OneListenerCanListenToSeveralTypes) {
  struct FirstEvent {
    int value = 0;
  };
  struct SecondEvent {
    int value = 0;
  };
  // The second overload negates its value, so the log tells which type arrived: 1 and 2 are logged
  // as 1 and -2. The 3 is absent because FirstEvent had been unsubscribed by then, while
  // SecondEvent still delivers its 4 as -4.
  struct BothListener : VornEventListener<FirstEvent>, VornEventListener<SecondEvent> {
    void onVornEvent(FirstEvent event) override { log.push_back(event.value); }
    void onVornEvent(SecondEvent event) override { log.push_back(-event.value); }
    std::vector<int> log;
  } listener;
  // The type must be spelled out, since the listener has two matching bases and deduction would be
  // ambiguous.
  VornEventManager::AddListener<FirstEvent>(listener);
  VornEventManager::AddListener<SecondEvent>(listener);

  VornEventManager::TriggerEvent(FirstEvent{1});
  VornEventManager::TriggerEvent(SecondEvent{2});
  VornEventManager::RemoveListener<FirstEvent>(listener);
  VornEventManager::TriggerEvent(FirstEvent{3});
  VornEventManager::TriggerEvent(SecondEvent{4});

  EXPECT_EQ(listener.log, (std::vector<int>{1, -2, -4}));
  VornEventManager::RemoveListener<SecondEvent>(listener);
}

enum class Weather { Sunny, Rainy };
enum class Mood { Calm, Angry };

// Each enumeration makes the event template a distinct type with its own list of listeners. Were
// they filed together, the two mood changes would also reach the weather listener, which must hold
// exactly one event, pointing back at the machine that raised it.
TEST(VornEventManagerTest, StateChangeEventsOverDifferentEnumerationsAreDifferentKeys) {
  std::vector<std::string> log;
  LoggingListener<VornStateChangeEvent<Weather>> weatherListener("Weather", log);
  LoggingListener<VornStateChangeEvent<Mood>> moodListener("Mood", log);
  VornEventManager::AddListener(weatherListener);
  VornEventManager::AddListener(moodListener);
  VornStateMachine<Weather> weather(nullptr, true);
  VornStateMachine<Mood> mood(nullptr, true);

  weather.ChangeState(Weather::Rainy);
  mood.ChangeState(Mood::Angry);
  mood.ChangeState(Mood::Calm);

  EXPECT_EQ(log, (std::vector<std::string>{"Weather", "Mood", "Mood"}));
  ASSERT_EQ(weatherListener.received.size(), 1U);
  EXPECT_EQ(weatherListener.received[0].NewState, Weather::Rainy);
  EXPECT_EQ(weatherListener.received[0].TargetStateMachine, &weather);
  VornEventManager::RemoveListener(weatherListener);
  VornEventManager::RemoveListener(moodListener);
}

// The first listener clears Status in its own copy. Neither the second listener nor the shared
// object `e` may notice, and both keep the triggered values after delivery.
TEST(VornEventManagerTest, ControlsModeTriggerDeliversItsValuesAndKeepsThem) {
  std::vector<std::string> log;
  LoggingListener<ControlsModeEvent> first("First", log), second("Second", log);
  first.onEvent = [](ControlsModeEvent& event) { event.Status = false; };
  VornEventManager::AddListener(first);
  VornEventManager::AddListener(second);

  ControlsModeEvent::Trigger(true, MovementControls::Arrows);

  EXPECT_EQ(log, (std::vector<std::string>{"First", "Second"}));
  for (const auto* listener : {&first, &second}) {
    ASSERT_EQ(listener->received.size(), 1U);
    EXPECT_TRUE(listener->received[0].Status);
    EXPECT_EQ(listener->received[0].MovementControl, MovementControls::Arrows);
  }
  EXPECT_TRUE(ControlsModeEvent::e.Status);
  EXPECT_EQ(ControlsModeEvent::e.MovementControl, MovementControls::Arrows);
  RemoveAll<ControlsModeEvent>(first, second);
}

TEST(VornEventManagerTest, GameEventTriggerDeliversTheNameAndKeepsIt) {
  std::vector<std::string> log;
  LoggingListener<VornGameEvent> listener("L", log);
  EventRegister::VornEventStartListening(listener);

  VornGameEvent::Trigger("LevelLoaded");
  EventRegister::VornEventStopListening(listener);
  // Raised after the listener has left: it must not be received, yet `e` still takes the new name,
  // so the shared object follows the last trigger rather than the last delivery.
  VornGameEvent::Trigger("LevelUnloaded");

  ASSERT_EQ(listener.received.size(), 1U);
  EXPECT_EQ(listener.received[0].EventName, "LevelLoaded");
  EXPECT_EQ(VornGameEvent::e.EventName, "LevelUnloaded");
}

}  // namespace

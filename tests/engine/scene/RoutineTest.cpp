/*
 * Checks coroutines that run on a component: when they start, how their waits count time, and what
 * ends them. Host supplies the routine bodies and logs each point they reach; the tests step the
 * world by a fixed 0.02 s and compare the log. A wait is over in the first step that brings its
 * clock up to the requested time, so the number of steps decides each result. RoutineCount shows
 * whether ended routines are really gone from the world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace {

class Host : public vorn::SceneComponent {
  VORN_COMPONENT(Host);

 public:
  std::vector<std::string> log;
  vorn::Routine Steps() {
    log.push_back("start");
    co_await vorn::NextFrame{};
    log.push_back("next");
    co_await vorn::WaitSeconds{0.1f};
    log.push_back("scaled");
    co_await vorn::WaitRealSeconds{0.1f};
    log.push_back("real");
  }
  // The tag is taken by value because the coroutine outlives the call: a reference to the caller's
  // temporary string would dangle after the first wait.
  vorn::Routine Wait(float seconds, bool real, std::string tag) {
    if (real)
      co_await vorn::WaitRealSeconds{seconds};
    else
      co_await vorn::WaitSeconds{seconds};
    log.push_back(tag);
  }
  vorn::Routine DeactivateSelf() {
    log.push_back("before");
    // Ends this routine while it is still running. A coroutine can be destroyed only while
    // suspended, so the body goes on to the co_await and is not resumed from there.
    object().SetActive(false);
    co_await vorn::NextFrame{};
    log.push_back("never");
  }
  int calls = 0;
  void Count() { ++calls; }
};

VORN_REGISTER_COMPONENT(Host, "")
void Host::Reflect(vorn::TypeBuilder<Host>&) {}

constexpr float kFrame = 0.02f;

TEST(RoutineTest, FirstStepRunsInsideStartThenWaitsAreHonoured) {
  vorn::World world;
  auto* host = world.CreateObject("h").AddComponent<Host>();
  vorn::Routine r = host->Steps();
  EXPECT_TRUE(host->log.empty()) << "a routine does not run until it is started";
  host->StartRoutine(std::move(r));
  EXPECT_EQ(host->log, std::vector<std::string>{"start"});
  world.Step(kFrame);
  EXPECT_EQ(host->log.back(), "next");
  // The 0.1 s wait began in the step that logged "next", so four steps make 0.08 s and the fifth
  // completes it.
  for (int i = 0; i < 4; ++i) world.Step(kFrame);
  EXPECT_EQ(host->log.back(), "next") << "0.08 s of 0.1 s";
  world.Step(kFrame);
  EXPECT_EQ(host->log.back(), "scaled");
  // The loop takes almost no wall time, yet the real wait ends after five steps: real seconds add
  // up the time passed to Step, without the time scale.
  for (int i = 0; i < 5; ++i) world.Step(kFrame);
  EXPECT_EQ(host->log.back(), "real");
  EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroWhileRealAndFrameWaitsGoOn) {
  vorn::World world;
  auto* host = world.CreateObject("h").AddComponent<Host>();
  world.SetTimeScale(0);
  host->StartRoutine(host->Wait(0.05f, false, "scaled"));
  host->StartRoutine(host->Wait(0.05f, true, "real"));
  // Ten steps are 0.2 s of real time, well past 0.05 s, while the scaled clock has not moved.
  for (int i = 0; i < 10; ++i) world.Step(kFrame);
  EXPECT_EQ(host->log, std::vector<std::string>{"real"});
  world.SetTimeScale(1);
  // The scaled wait still needs its full 0.05 s: two steps give 0.04 s, the third 0.06 s.
  for (int i = 0; i < 3; ++i) world.Step(kFrame);
  EXPECT_EQ(host->log, (std::vector<std::string>{"real", "scaled"}));
}

TEST(RoutineTest, DeactivatingTheOwnerEndsItForGoodEvenFromInside) {
  vorn::World world;
  vorn::SceneObject& o = world.CreateObject("h");
  auto* host = o.AddComponent<Host>();
  host->StartRoutine(host->Wait(0.05f, false, "late"));
  host->StartRoutine(host->DeactivateSelf());
  // Already inactive here, because the first part of the routine ran inside StartRoutine.
  EXPECT_FALSE(o.activeSelf());
  // Activating the object again must not revive either routine; ten steps would be more than
  // enough for "late" to come due.
  o.SetActive(true);
  for (int i = 0; i < 10; ++i) world.Step(kFrame);
  EXPECT_EQ(host->log, std::vector<std::string>{"before"});
  EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST(RoutineTest, RoutineBelongsToTheComponentItWasStartedOn) {
  vorn::World world;
  vorn::SceneObject& a = world.CreateObject("a");
  vorn::SceneObject& b = world.CreateObject("b");
  auto* worker = a.AddComponent<Host>();
  auto* owner = b.AddComponent<Host>();
  // The body belongs to worker and writes to its log, but the routine is started on owner, and
  // only the owner's state decides whether it lives.
  owner->StartRoutine(worker->Wait(0.05f, false, "done"));
  a.SetActive(false);  // the code's component going away does not stop it
  for (int i = 0; i < 3; ++i) world.Step(kFrame);
  EXPECT_EQ(worker->log, std::vector<std::string>{"done"});
  owner->StartRoutine(worker->Wait(0.05f, false, "second"));
  // The owner goes this time, so "second" is dropped although worker still exists; five steps are
  // 0.1 s, twice its wait.
  world.Destroy(b);
  for (int i = 0; i < 5; ++i) world.Step(kFrame);
  EXPECT_EQ(worker->log, std::vector<std::string>{"done"});
}

TEST(RoutineTest, StoppingOneRoutineOrOneOwnerLeavesTheRestRunning) {
  vorn::World world;
  vorn::SceneObject& a = world.CreateObject("a");
  auto* first = a.AddComponent<Host>();
  auto* second = world.CreateObject("b").AddComponent<Host>();
  std::vector<vorn::RoutineHandle> handles;
  for (const char* tag : {"a0", "a1", "a2"}) handles.push_back(first->StartRoutine(first->Wait(0.05f, false, tag)));
  for (const char* tag : {"b0", "b1"}) second->StartRoutine(second->Wait(0.05f, false, tag));
  first->StopRoutine(handles[1]);  // from the middle of its owner's routines
  // Three on the first owner and two on the second, less the one stopped.
  EXPECT_EQ(world.RoutineCount(), 4u);
  world.Step(kFrame);
  second->StopAllRoutines();
  // Only a0 and a2 remain; b0 and b1 ended in the middle of their wait.
  EXPECT_EQ(world.RoutineCount(), 2u);
  for (int i = 0; i < 3; ++i) world.Step(kFrame);
  EXPECT_EQ(first->log, (std::vector<std::string>{"a0", "a2"}));
  EXPECT_TRUE(second->log.empty());
}

TEST(RoutineTest, AHandleOfAFinishedRoutineStopsNothing) {
  vorn::World world;
  auto* host = world.CreateObject("h").AddComponent<Host>();
  const vorn::RoutineHandle old = host->StartRoutine(host->Wait(0.01f, false, "old"));
  world.Step(kFrame);
  world.Step(kFrame);
  ASSERT_EQ(host->log, std::vector<std::string>{"old"});
  const vorn::RoutineHandle fresh = host->StartRoutine(host->Wait(0.05f, false, "fresh"));
  // The new routine may take the place of the finished one, so the handles have to differ for the
  // stale one to miss it.
  EXPECT_NE(fresh, old);
  host->StopRoutine(old);
  for (int i = 0; i < 3; ++i) world.Step(kFrame);
  EXPECT_EQ(host->log, (std::vector<std::string>{"old", "fresh"}));
}

TEST(RoutineTest, RoutinesDueInTheSameFrameResumeInTheOrderTheyWereStarted) {
  vorn::World world;
  auto* host = world.CreateObject("h").AddComponent<Host>();
  host->StartRoutine(host->Wait(0.06f, false, "a"));  // due at 0.06 s, the longest wait
  world.Step(kFrame);
  host->StartRoutine(host->Wait(0.04f, true, "b"));  // on the other clock
  world.Step(kFrame);
  host->StartRoutine(host->Wait(0.02f, false, "c"));  // the shortest, started last
  // All three come due in this third step: a at 0.06 s, b at 0.02 + 0.04 and c at 0.04 + 0.02.
  // Order of start must win over length of wait and over which clock is used.
  world.Step(kFrame);
  EXPECT_EQ(host->log, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(RoutineTest, AStoppedRoutinesWaitDoesNotWakeTheOneThatTakesItsPlace) {
  vorn::World world;
  auto* host = world.CreateObject("h").AddComponent<Host>();
  // Stopped before any frame ran, so its wake-up time of 0.04 s, the second step, may still be
  // noted when "later" starts. That one must sleep until 0.1 s, the fifth step.
  host->StopRoutine(host->StartRoutine(host->Wait(0.04f, false, "stopped")));
  host->StartRoutine(host->Wait(0.1f, false, "later"));
  for (int i = 0; i < 4; ++i) world.Step(kFrame);
  EXPECT_TRUE(host->log.empty()) << "woken at the stopped routine's time";
  world.Step(kFrame);
  EXPECT_EQ(host->log, std::vector<std::string>{"later"});
}

TEST(RoutineTest, InvokeCallsAfterScaledSeconds) {
  vorn::World world;
  auto* host = world.CreateObject("h").AddComponent<Host>();
  host->Invoke(&Host::Count, 0.1f);
  for (int i = 0; i < 4; ++i) world.Step(kFrame);
  EXPECT_EQ(host->calls, 0);
  world.Step(kFrame);
  EXPECT_EQ(host->calls, 1);
}

}  // namespace

/*
 * Checks how a signal calls its listeners, both lambdas added in code and component methods bound
 * by name in scene JSON. One component carries the signals and the other writes down each call it
 * gets, so a test raises a signal and compares the record. Both must reflect their signals and
 * methods, since the scene loader finds them by those names. For destroyed targets the tests call
 * Destroy and then Step before they raise again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace {

class Emitter : public vorn::SceneComponent {
  VORN_COMPONENT(Emitter);

 public:
  vorn::Signal<> fired;
  vorn::Signal<bool> flag;
};

class Listener : public vorn::SceneComponent {
  VORN_COMPONENT(Listener);

 public:
  std::vector<std::string> heard;
  void Hear() { heard.push_back("hear"); }
  void Flag(bool v) { heard.push_back(v ? "true" : "false"); }
};

VORN_REGISTER_COMPONENT(Emitter, "")
void Emitter::Reflect(vorn::TypeBuilder<Emitter>& type) {
  type.Field("fired", &Emitter::fired).Field("flag", &Emitter::flag);
}
VORN_REGISTER_COMPONENT(Listener, "")
void Listener::Reflect(vorn::TypeBuilder<Listener>& type) {
  type.Method("Hear", &Listener::Hear).Method("Flag", &Listener::Flag);
}

TEST(SignalTest, ListenersRunInOrderAndMayChangeTheListDuringARaise) {
  vorn::Signal<int> signal;
  std::vector<std::string> calls;
  vorn::ListenerId second = 0;
  // The id is captured by reference because it is assigned only after this lambda is made.
  // Raise(1) runs this listener first, which removes "second" before its turn and adds one at the
  // end that still runs in the same raise.
  signal.AddListener([&](int v) {
    calls.push_back("first " + std::to_string(v));
    signal.RemoveListener(second);
    signal.AddListener([&](int) { calls.push_back("added"); });
  });
  second = signal.AddListener([&](int) { calls.push_back("second"); });
  signal.AddListener([&](int) { calls.push_back("third"); });
  signal.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third", "added"}));
  // Three added, one removed and one added during the raise: 3 - 1 + 1 = 3.
  EXPECT_EQ(signal.ListenerCount(), 3u);
}

TEST(SignalTest, SceneBindingsCallMethodsAndSkipDestroyedTargets) {
  vorn::World world;
  // The bindings name object "l" before the JSON defines it, so references must resolve whatever
  // the order of objects. The bool signal also binds Hear, which takes no argument: the raised
  // value is then dropped.
  ASSERT_TRUE(world
                  .LoadSceneJson(R"({"objects": [
    {"id": "e", "components": [{"type": "Emitter",
      "fired": [{"ref": "l", "component": "Listener", "method": "Hear"}],
      "flag": [{"ref": "l", "component": "Listener", "method": "Flag"},
               {"ref": "l", "component": "Listener", "method": "Hear"}]}]},
    {"id": "l", "components": [{"type": "Listener"}]}]})")
                  .ok());
  auto* emitter = world.FindByFileId("e")->GetComponent<Emitter>();
  auto* listener = world.FindByFileId("l")->GetComponent<Listener>();
  emitter->fired.Raise();
  emitter->flag.Raise(true);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"hear", "true", "hear"}));
  world.Destroy(*world.FindByFileId("l"));
  world.Step(0.02f);
  emitter->fired.Raise();  // nothing to call, nothing breaks
}

TEST(SignalTest, CodeListenerTiedToADestroyedComponentIsSkipped) {
  vorn::World world;
  vorn::SceneObject& o = world.CreateObject("l");
  auto* listener = o.AddComponent<Listener>();
  vorn::Signal<> signal;
  int calls = 0;
  // The second argument ties the lambda to the component. The lambda never touches that component,
  // so the count tells only whether the signal called it: once before the destruction, not after.
  signal.AddListener([&] { ++calls; }, listener);
  signal.Raise();
  world.Destroy(o);
  world.Step(0.02f);
  signal.Raise();
  EXPECT_EQ(calls, 1);
}

TEST(SignalTest, AFixedArgumentOutOfRangeIsRefused) {
  // 4294967296 is 2^32, one more than 32 unsigned bits hold, and 1e39 is beyond the largest float,
  // about 3.4e38.
  for (const auto& [argument, message] :
       {std::pair{"4294967296", "integer out of range"}, std::pair{"1e39", "number out of range"}}) {
    vorn::World world;
    // The argument is spliced in without quotes so that JSON reads a number. Loading refuses it
    // even though Hear takes no argument.
    const auto r = world.LoadSceneJson(std::string(R"({"objects": [
      {"id": "e", "components": [{"type": "Emitter",
        "fired": [{"ref": "l", "component": "Listener", "method": "Hear", "argument": )") +
                                           argument + R"(}]}]},
      {"id": "l", "components": [{"type": "Listener"}]}]})",
                                       "bound.json");
    EXPECT_EQ(r.error, std::string("bound.json: /objects/0/components/0/fired/0/argument: ") + message);
  }
}

}  // namespace

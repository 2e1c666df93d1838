#include "effects/RunnerVibration.h"

#include "engine/scene/World.h"

namespace VornRunner {

vorn::AndroidBridge* RunnerVibration::Bridge() {
  vorn::World* world = vorn::World::CurrentOrNull();
  if (!world) return nullptr;
  vorn::AndroidBridge& bridge = world->android();
  // Once per bridge: on the phone that is once per process. A fresh world brings a fresh
  // bridge (tests), whose handles mean nothing to the old one, so the look-up runs again.
  if (setUpBridge != &bridge) {
    setUpBridge = &bridge;
    activityHolderClass = bridge.FindClass(kActivityHolderClassName);
    currentActivity = bridge.GetStaticObjectField(activityHolderClass, "currentActivity");
    vibrator = bridge.CallObject(currentActivity, "getSystemService", {std::string("vibrator")});
  }
  return &bridge;
}

void RunnerVibration::Vibrate(int64_t milliseconds) {
  if (!enabled) return;
  vorn::AndroidBridge* bridge = Bridge();
  if (!bridge) return;
  // Reused, so a pulse in steady play does not touch the heap.
  static std::vector<vorn::AndroidArg> args;
  args.assign(1, vorn::AndroidArg(milliseconds));
  bridge->Call(vibrator, "vibrate", args);
}

void RunnerVibration::Vibrate(const std::vector<int64_t>& pattern, int32_t repeat) {
  if (!enabled) return;
  vorn::AndroidBridge* bridge = Bridge();
  if (!bridge) return;
  bridge->Call(vibrator, "vibrate", {vorn::AndroidArg(pattern), vorn::AndroidArg(repeat)});
}

void RunnerVibration::Cancel() {
  vorn::AndroidBridge* bridge = Bridge();
  if (!bridge) return;
  bridge->Call(vibrator, "cancel", {});
}

bool RunnerVibration::HasVibrator() {
  Bridge();  // any first use sets the class up
  return true;
}

bool RunnerVibration::isAndroid() {
  Bridge();
  return true;
}

}  // namespace VornRunner

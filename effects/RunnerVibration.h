#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Services.h"

namespace VornRunner {

/// Short vibration pulses through the Android vibrator service. A static class: the first use
/// looks the service up through the engine's Android bridge and keeps the handles. The look-up
/// runs again when the bridge itself has changed (a new engine world, as in tests).
class RunnerVibration {
 public:
  RunnerVibration() = delete;

  /// The name of our activity-holding class on the Android side (android/smali sets its
  /// "currentActivity").
  static constexpr std::string_view kActivityHolderClassName = "com.vornstudio.runner.GameActivity";

  /// Our activity-holding class on the Android side.
  static inline vorn::AndroidObject activityHolderClass;
  /// The app's current activity (its static field "currentActivity").
  static inline vorn::AndroidObject currentActivity;
  /// The "vibrator" system service.
  static inline vorn::AndroidObject vibrator;
  /// The player's Vibration setting: off, pulses and patterns are not sent (Cancel still is).
  static inline bool enabled = true;

  /// One pulse of `milliseconds`.
  static void Vibrate(int64_t milliseconds);
  /// A pattern of durations in milliseconds and a repeat index, handed to the service unchanged.
  static void Vibrate(const std::vector<int64_t>& pattern, int32_t repeat);
  static void Cancel();
  /// Always true.
  static bool HasVibrator();
  /// Always true: the game takes the Android path.
  static bool isAndroid();

 private:
  /// The current bridge, set up for; nullptr when there is no engine world.
  static vorn::AndroidBridge* Bridge();
  static inline const vorn::AndroidBridge* setUpBridge = nullptr;
};

}  // namespace VornRunner

#pragma once
#include <array>
#include <string>
#include <vector>

#include "controls/SwipeControl.h"
#include "crowd/LineController.h"
#include "engine/render/UIElements.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"
#include "level/GameSettings.h"

namespace VornRunner {

/// Teaches the game once: a short tip when each thing first matters (a clone pick-up in view,
/// a trail long enough to send, a shield pick-up in view, the gate ahead), each shown a single
/// time and remembered in the settings file. A second of dragging without moving sideways (up
/// or down, as a new player tends to) brings the swipe hint back until the finger moves
/// sideways or lifts.
class FirstRunTips : public vorn::SceneComponent {
  VORN_COMPONENT(FirstRunTips);

 public:
  enum class Tip { Pickup, Release, Shield, Gate };
  static constexpr int kTipCount = 4;
  /// The names the settings file keeps for shown tips.
  static constexpr std::array<std::string_view, kTipCount> kTipNames{"pickup", "release", "shield", "gate"};

  /// The player's runner, its swipe control (no tips before the run starts) and its trail.
  vorn::Ref<vorn::SceneObject> player;
  vorn::Ref<SwipeControl> swipe;
  vorn::Ref<LineController> trail;
  std::vector<vorn::Ref<vorn::SceneObject>> clonePickups;
  std::vector<vorn::Ref<vorn::SceneObject>> shieldPickups;
  /// The barrier before the enemy's fortress.
  vorn::Ref<vorn::SceneObject> gate;
  /// The tip's panel (shown while a tip is up) and its text.
  vorn::Ref<vorn::SceneObject> panel;
  vorn::Ref<vorn::UIText> text;
  /// The swipe hint the run start put away.
  vorn::Ref<vorn::SceneObject> swipeHint;
  std::string pickupTip = "Run into pick-ups to switch on your trail";
  std::string releaseTip = "Lift your finger to send your clones";
  std::string shieldTip = "Shields let you plough through enemy clones";
  std::string gateTip = "The gate knocks you down: let your clones go first";
  /// Metres ahead of the runner within which a pick-up is in view, and the gate is ahead.
  float viewDistance = 24;
  float gateDistance = 18;
  /// Trail length (metres) that is worth sending.
  float releaseLength = 4;
  /// Seconds (real time) a tip stays up.
  float showTime = 3.5f;
  /// Seconds a finger may drag without sideways movement before the swipe hint comes back, and
  /// the sideways movement (UI pixels) that counts as steering.
  float stillDragTime = 1;
  float sidewaysPixels = 12;

  void OnFirstTick() override;
  void OnFrame() override;
  /// The tip up now, or -1.
  int showing() const { return showing_; }
  /// How many times each tip has been put up in this level.
  int timesShown(Tip tip) const { return shownCount_[static_cast<std::size_t>(tip)]; }
  bool hintBack() const { return hintBack_; }

 private:
  bool Matters(Tip tip) const;
  bool AheadInView(const std::vector<vorn::Ref<vorn::SceneObject>>& objects, float distance) const;
  void Show(Tip tip);
  void WatchDrag();

  GameSettings settings_;
  std::array<bool, kTipCount> done_{};
  std::array<int, kTipCount> shownCount_{};
  int showing_ = -1;
  double shownAt_ = 0;
  bool dragging_ = false;
  int dragFinger_ = -1;
  /// Seconds (real time) the finger has moved without moving sideways.
  float dragStill_ = 0;
  float dragSideways_ = 0;
  bool hintBack_ = false;
};

}  // namespace VornRunner

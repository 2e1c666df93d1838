#pragma once
#include <stdexcept>
#include <string>

#include "effects/ScaleDecrease.h"
#include "effects/ScaleLerper.h"
#include "effects/VornFeedback.h"
#include "engine/render/UIElements.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/Signal.h"
#include "rules/DamageInterface.h"

namespace VornRunner {

/// Raised by operations the game declares but does not carry out.
class NotImplementedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

/// A fortress: health shown in an on-screen text; each hit pulses and shrinks it, and when the
/// health is used up it plays its destroy bundle, leaves play on the next frame and raises
/// `destroyEvent`.
class DestructableBox : public vorn::SceneComponent, public DamageInterface {
  VORN_COMPONENT(DestructableBox);

 public:
  /// Template of the hit bundle, played by `StartHit`.
  vorn::Ref<VornFeedback> hitFeedBack;
  /// Template of the bundle spawned and played where the box falls.
  vorn::Ref<VornFeedback> destroyFeedBack;
  /// Full health; also what a hit is divided by for the shrinking.
  float health = 0;
  /// Found on the box's own object at the first tick.
  vorn::Ref<ScaleLerper> scaleLerper;
  vorn::Ref<ScaleDecrease> scaleDecrease;
  /// Raised once the box has left play.
  vorn::Signal<> destroyEvent;
  vorn::Ref<vorn::UIText> healthDisplay;

  void OnFirstTick() override;

  void ReceiveDamage(float damage) override;
  /// Not implemented: throws NotImplementedError.
  void ProcessDamage() override;

  /// Spawns and plays the destroy bundle, then, a frame later, deactivates the box and raises
  /// `destroyEvent`.
  vorn::Routine StartDestroy();
  /// Waits 0.1 s, then spawns and plays the hit bundle.
  vorn::Routine StartHit();

  float remainingHealth() const { return currentHealth; }

  /// The general number format of the health text: up to 7 significant digits, no trailing
  /// zeros (100, 62.5).
  static void FormatHealth(float value, std::string& out);

 private:
  void ShowHealth(float value);
  float currentHealth = 0;
};

}  // namespace VornRunner

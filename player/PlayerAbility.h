#pragma once
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"

namespace VornRunner {

class VornFeedback;

/// The base of the runner's abilities. Each ability holds one way in which the character acts;
/// the PlayerController on the same object calls ProcessAbility once per frame on each enabled
/// ability, in attachment order. Every ability checks `abilityPermitted` itself before acting.
class PlayerAbility : public vorn::SceneComponent {
  VORN_COMPONENT(PlayerAbility);

 public:
  /// A feedback bundle scene data may attach for the start of the ability; nothing plays it.
  vorn::Ref<VornFeedback> abilityStartFeedback;
  /// A feedback bundle scene data may attach for the end of the ability; nothing plays it.
  vorn::Ref<VornFeedback> abilityeEndFeedback;
  /// Gate each ability tests before acting; the controller does not test it.
  bool abilityPermitted = true;

  /// Does nothing here; the controller never calls it.
  virtual void EarlyProcessAbility() {}
  /// Does nothing here; the controller calls it once per frame while the ability is enabled.
  virtual void ProcessAbility() {}
};

}  // namespace VornRunner

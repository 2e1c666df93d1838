#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/Animator.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"
#include "player/PlayerAbility.h"

namespace VornRunner {

/// Ticks the abilities on its own object once per frame, in attachment order, unless frozen.
/// The swipe control freezes it until the first drag; the death handling freezes it while the
/// character lies on the ground. A disabled controller runs nothing.
class PlayerController : public vorn::SceneComponent {
  VORN_COMPONENT(PlayerController);

 private:
  // What a crowd's frame reads comes first, just after the component's own fields. The
  // abilities found at the first tick, when there are few (a clone has one), are kept here too:
  // they sit on this object and live as long as it, and a frame reads them here rather than
  // from the list's own block.
  static constexpr std::size_t kFirstAbilities = 2;
  bool freeze = false;
  bool allFirst_ = false;
  uint8_t firstCount_ = 0;
  PlayerAbility* firstAbilities_[kFirstAbilities] = {};

 public:
  /// The character's animator: the first on this object or its active descendants.
  vorn::Ref<vorn::Animator> anim;

  /// Holds every ability still.
  void FreezeController();
  /// Lets the abilities run again from the next frame step.
  void UnFreezeController();
  bool frozen() const { return freeze; }
  /// The abilities found at the first tick, in attachment order.
  const std::vector<vorn::Ref<PlayerAbility>>& Abilities() const { return abilities; }

  /// Makes room for the abilities, so that a pooled clone's first run allocates nothing.
  void OnCreate() override;
  void OnFirstTick() override;
  void OnFrame() override;

 private:
  std::vector<vorn::Ref<PlayerAbility>> abilities;
  vorn::detail::Owner self_;  // this object, as the abilities' references name it
};

}  // namespace VornRunner

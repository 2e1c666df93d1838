#include "player/PlayerController.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(PlayerController, "")
void PlayerController::Reflect(vorn::TypeBuilder<PlayerController>& type) {
  type.Field("anim", &PlayerController::anim)
      .Field("abilities", &PlayerController::abilities)
      .Field("freeze", &PlayerController::freeze);
  type.Method("FreezeController", &PlayerController::FreezeController)
      .Method("UnFreezeController", &PlayerController::UnFreezeController);
}

void PlayerController::FreezeController() { freeze = true; }

void PlayerController::UnFreezeController() { freeze = false; }

void PlayerController::OnCreate() {
  // room for exactly the abilities the first tick will find: a clone has one, and a crowd
  // keeps no unused room per runner
  std::size_t count = 0;
  for (const auto& c : object().components()) count += dynamic_cast<const PlayerAbility*>(c.get()) ? 1 : 0;
  abilities.reserve(count);
  self_ = vorn::detail::OwnerOf(&object());
}

void PlayerController::OnFirstTick() {
  anim = object().GetComponentInChildren<vorn::Animator>();
  abilities.clear();
  for (const auto& c : object().components())
    if (auto* ability = dynamic_cast<PlayerAbility*>(c.get())) abilities.emplace_back(ability);
  allFirst_ = abilities.size() <= kFirstAbilities;
  firstCount_ = allFirst_ ? static_cast<uint8_t>(abilities.size()) : 0;
  for (std::size_t i = 0; i < firstCount_; ++i) firstAbilities_[i] = abilities[i].GetKnowing(self_);
}

void PlayerController::OnFrame() {
  if (freeze) return;
  if (allFirst_) {
    for (std::size_t i = 0; i < firstCount_; ++i)
      if (firstAbilities_[i]->enabled()) firstAbilities_[i]->ProcessAbility();
    return;
  }
  // the abilities found at the first tick sit on this running object, which is alive
  for (const vorn::Ref<PlayerAbility>& ref : abilities) {
    PlayerAbility* ability = ref.GetKnowing(self_);
    if (ability && ability->enabled()) ability->ProcessAbility();
  }
}

}  // namespace VornRunner

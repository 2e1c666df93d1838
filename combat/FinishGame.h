#pragma once
#include "combat/DestructableBox.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"

namespace VornRunner {

/// Decides a battle level: the enemy fortress falling wins it, the player's losing it. Reports
/// the outcome, stops scaled time and shows the matching screen.
class FinishGame : public vorn::SceneComponent {
  VORN_COMPONENT(FinishGame);

 public:
  vorn::Ref<DestructableBox> enemy;
  vorn::Ref<DestructableBox> ally;
  /// Shown when the enemy wins (the level is lost).
  vorn::Ref<vorn::SceneObject> EnemyWinUI;
  /// Shown when the player's side wins.
  vorn::Ref<vorn::SceneObject> AllyWinUI;

  void OnCreate() override;
  /// The enemy fortress has fallen.
  void AllyWin();
  /// The player's fortress has fallen.
  void EnemyWin();
};

}  // namespace VornRunner

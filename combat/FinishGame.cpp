/*
 * Ends the level when either fortress raises its destroy event: the enemy's leads to AllyWin, the
 * ally's to EnemyWin. Both outcomes report to analytics, set the time scale to 0 and activate
 * their own screen. A box or screen that is not set is skipped.
 */
#include "combat/FinishGame.h"

#include <optional>
#include <string_view>

#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace VornRunner {

namespace {
constexpr std::string_view kLevelLabel = "1";
}

VORN_REGISTER_COMPONENT(FinishGame, "")
void FinishGame::Reflect(vorn::TypeBuilder<FinishGame>& type) {
  type.Field("enemy", &FinishGame::enemy)
      .Field("ally", &FinishGame::ally)
      .Field("EnemyWinUI", &FinishGame::EnemyWinUI)
      .Field("AllyWinUI", &FinishGame::AllyWinUI);
  type.Method("EnemyWin", &FinishGame::EnemyWin).Method("AllyWin", &FinishGame::AllyWin);
}

void FinishGame::OnCreate() {
  // Either ending leaves the time scale at 0, and the scale is not held by this component, so it
  // is put back to normal speed here.
  vorn::Time::SetTimeScale(1);
  if (DestructableBox* box = enemy.Get()) box->destroyEvent.AddListener([this] { AllyWin(); }, this);
  if (DestructableBox* box = ally.Get()) box->destroyEvent.AddListener([this] { EnemyWin(); }, this);
  object().world().analytics().GameStarted(std::nullopt);
}

void FinishGame::AllyWin() {
  object().world().analytics().GameFinished(true, 1, kLevelLabel);
  vorn::Time::SetTimeScale(0);
  if (vorn::SceneObject* ui = AllyWinUI.Get()) ui->SetActive(true);
}

void FinishGame::EnemyWin() {
  object().world().analytics().GameFinished(false, 0, kLevelLabel);
  vorn::Time::SetTimeScale(0);
  if (vorn::SceneObject* ui = EnemyWinUI.Get()) ui->SetActive(true);
}

}  // namespace VornRunner

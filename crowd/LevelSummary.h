#pragma once
#include <vector>

#include "combat/DestructableBox.h"
#include "crowd/ObjectPool.h"
#include "engine/render/UIElements.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"

namespace VornRunner {

/// How the level went, written on the outcome panels when one of them shows: the level's time,
/// the clones the player sent, the trades, each fortress's health left and 1–3 stars for the
/// share of the player's fortress kept. A won level's stars are kept in the settings file when
/// they beat the best there.
class LevelSummary : public vorn::SceneComponent {
  VORN_COMPONENT(LevelSummary);

 public:
  /// The ally clone pool: its copies count what was sent and traded.
  vorn::Ref<ObjectPool> allyPool;
  vorn::Ref<DestructableBox> ally;
  vorn::Ref<DestructableBox> enemy;
  vorn::Ref<vorn::SceneObject> winScreen;
  vorn::Ref<vorn::SceneObject> loseScreen;
  /// The summary's lines, one of each on every outcome panel.
  std::vector<vorn::Ref<vorn::UIText>> timeTexts;
  std::vector<vorn::Ref<vorn::UIText>> clonesTexts;
  std::vector<vorn::Ref<vorn::UIText>> tradesTexts;
  std::vector<vorn::Ref<vorn::UIText>> fortressTexts;
  std::vector<vorn::Ref<vorn::UIText>> starsTexts;

  struct Figures {
    /// Seconds of game time from the level's first frame to its outcome.
    float seconds = 0;
    int clonesSent = 0;
    int trades = 0;
    float allyHealth = 0;
    float allyFull = 0;
    float enemyHealth = 0;
    float enemyFull = 0;
    int stars = 0;
    bool won = false;
  };

  /// 3 for at least two thirds of the fortress's full health kept, 2 for at least a third, else 1.
  static int StarsFor(float kept, float full);

  void OnFirstTick() override;
  void OnFrame() override;
  bool decided() const { return decided_; }
  /// The level's figures; complete once decided.
  const Figures& figures() const { return figures_; }

 private:
  void Decide(bool won);
  void Write() const;

  float startTime_ = 0;
  bool decided_ = false;
  Figures figures_;
};

}  // namespace VornRunner

#pragma once
#include <vector>

#include "crowd/AIMovement.h"
#include "engine/core/Random.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"

namespace VornRunner {

/// Every `spawnCoolDown` seconds moves the clone pick-up to a random spawn point with a random
/// clone count, and, with `activateAI`, sends the pick-up-seeking runner after it.
class EnablerSpawner : public vorn::SceneComponent {
  VORN_COMPONENT(EnablerSpawner);

 public:
  /// Set when a pick-up is taken, cleared at each placement; nothing reads it.
  bool picked = true;
  /// Each placement sends `Ai` to the new spot; the pick-ups' signals are then not listened to.
  bool activateAI = false;
  vorn::Ref<AIMovement> Ai;
  /// Upper bound (excluded) of a placed pick-up's clone count.
  int maxClones = 15;
  /// Lower bound (included).
  int minClones = 3;
  /// The clone pick-up (with EnableCloning).
  vorn::Ref<vorn::SceneObject> enabler;
  /// The shield pick-up (with EnableShield).
  vorn::Ref<vorn::SceneObject> shield;
  /// Seconds between placements.
  float spawnCoolDown = 5;
  std::vector<vorn::Ref<vorn::SceneObject>> spawnLocations;

  void OnCreate() override;
  void OnFirstTick() override;
  void OnFrame() override;

  /// The timed placement.
  void SpawnEnabler();
  /// Gives the clone pick-up its count, identifier and "+n" text, moves it to the spot and
  /// puts it in play.
  void CreateEnabler(int numberOfClones, vorn::SceneObject* spawnLocation, vorn::Guid enablerID);
  /// Moves the shield pick-up to the spot and puts it in play.
  void CreateShield(vorn::SceneObject* spawnLocation, vorn::Guid shieldID);
  int ChooseNumberOfClones();
  vorn::SceneObject* ChooseSpawnerPosition(int rand);
  void ActivateAIOnSpawn(vorn::SceneObject* spawnLocation);
  void Pick();

 private:
  float currentTime = 0;
};

}  // namespace VornRunner

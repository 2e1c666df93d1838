#pragma once

#include <string>

#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"

namespace VornRunner {

class CheckPoint;

/// One level's flow: its analytics reports, the last checkpoint the player
/// character passed, the level timer, and on success the saved progress and
/// the move to the next level. Sits on the object tagged "LevelManager".
class LevelManager : public vorn::SceneComponent {
  VORN_COMPONENT(LevelManager);

 public:
  /// The tag of the level manager's object.
  static constexpr const char* kTag = "LevelManager";
  /// Points stored with a won level.
  static constexpr int kSuccessPoints = 5;

  /// This level's label, sent with the analytics reports.
  std::string currentLevel;
  /// Scene name of the next level; stored as the saved level on success.
  std::string nextLevel;
  /// The last checkpoint registered; scene data may set a starting one.
  vorn::Ref<CheckPoint> checkPoint;

  void OnFirstTick() override;
  void OnFrame() override;

  void SetCheckPoint(CheckPoint* cp);
  /// Whether a checkpoint is registered (and still in the level).
  bool HasCheckPoint() const;
  /// World position of the last checkpoint; the origin when there is none
  /// (ask HasCheckPoint first).
  vorn::Vec3 GetLastCheckPoint() const;

  void GameStarted();
  void CalculateCurrentTime();
  void StopGame();
  void RestartLevel();
  void LevelSuccessfull();
  void GotoNextScene();

  float CurrentTime() const { return currentTime; }
  bool IsGameStarted() const { return gameStarted; }

 private:
  float currentTime = 0;
  float startTime = 0;
  bool gameStarted = false;
};

}  // namespace VornRunner

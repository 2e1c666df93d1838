#pragma once
#include "crowd/LineController.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"
#include "player/PlayerAutoMovement.h"
#include "player/PlayerController.h"
#include "player/PlayerHorizontalMovement.h"

namespace VornRunner {

/// Turns finger drags into the character's movement: holds the character still until the first
/// drag, then steers it with the sideways drag, sets the run speed from the drag's speed, holds
/// the speed while the finger rests, and on a lift turns a long enough trail into clones and lets
/// the run slow down.
class SwipeControl : public vorn::SceneComponent {
  VORN_COMPONENT(SwipeControl);

 public:
  /// Found on the own object at the first tick.
  vorn::Ref<PlayerHorizontalMovement> horizontalMovement;
  vorn::Ref<PlayerAutoMovement> autoMovement;
  vorn::Ref<PlayerController> player;
  /// Dead zone, pixels per frame on each axis.
  float minMove = 0.75f;
  /// The trail that turns into clones on a lift; may be empty.
  vorn::Ref<LineController> lineController;

  void OnFirstTick() override;
  void OnFrame() override;

  bool GameStarted() const { return gameStarted; }
  float Speed() const { return speed; }

 private:
  void StartRun();

  bool gameStarted = false;
  /// Run speed from the last counted drag, world units per second.
  float speed = 0;
};

}  // namespace VornRunner

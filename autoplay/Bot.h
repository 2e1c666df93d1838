#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/LanePlanner.h"
#include "autoplay/RunReport.h"
#include "engine/core/Input.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"

namespace VornRunner {
class Clone;
class DestructableBox;
class EnableCloning;
class EnableShield;
class FinishGame;
class LineController;
class PlayerAutoMovement;
class PlayerController;
class PlayerHorizontalMovement;
class SwipeControl;
}  // namespace VornRunner

namespace vorn {

class BoxCollider;
class SceneObject;
class UIButton;
class World;

/// The autoplayer behind --bot, the glue between the scene, the lane planner and the run
/// report. It plays through the input model only, like one finger on the screen: it keeps the
/// finger down and dragging to hold the run speed, steers to the lane PlanLane chooses, lifts
/// the finger to release its trail's clones before a knock-down would waste them, and taps the
/// outcome screen's button once a level is decided (the frame loop's UIPointerPass clicks it,
/// as for any finger). It reads positions and state from the scene to decide and never changes
/// them; what it sees goes into the RunReport.
class Bot {
 public:
  /// `levels`: how many decided levels end the run. Lines go to `out` (nullptr: none).
  explicit Bot(int levels = 1, std::FILE* out = stdout);
  ~Bot();
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

  /// Adds this frame's touch, between the input frame's start and end (Session::Frame's
  /// feedInput). A tap on an outcome button is a touch that begins on the button and ends on
  /// it the next frame.
  void Feed(World& world, InputState& input);

  /// After each frame: the status line of a new second, the outcome line of a decided level.
  /// `frameSeconds` is what the frame cost (wall clock), for the status line. Returns false
  /// once the run is over.
  bool AfterFrame(World& world, double frameSeconds);

  /// Ends the report of a run stopped before its levels were decided (a frame limit).
  void Finish(World& world);

  bool done() const { return done_; }
  int decidedLevels() const { return decided_; }
  int wonLevels() const { return won_; }

 private:
  struct Obstacle {
    Ref<SceneObject> object;
    Ref<BoxCollider> box;
  };
  enum class Finger { Up, Down };
  enum class Phase { Playing, Decided, Tapping, Pressed, Leaving };

  void Scan(World& world);
  void OnSceneLoaded(World& world);
  bool FindArea(const Obstacle& o, TrackArea& out) const;
  /// The planner's view of the track from where the runner is.
  LanePlan Plan(Vec3 runner, float forwardSpeed, float sideSpeed);
  void Play(World& world, InputState& input);
  void TapButton(World& world, InputState& input);
  void PutDown(InputState& input, Vec2 at);
  void Drag(InputState& input, float dx);
  void Rest(InputState& input);
  void Lift(InputState& input);
  UIButton* OutcomeButton() const;
  int CountClones(bool enemy) const;
  float Health(const Ref<VornRunner::DestructableBox>& box) const;
  std::optional<RunReport::Fortresses> FortressHealth() const;
  void PrintOutcome(World& world);

  int levels_;
  RunReport report_;
  World* hooked_ = nullptr;

  // The scene as the bot knows it; found again after each scene load.
  bool sceneChanged_ = true;
  int scanFrames_ = 0;
  Ref<VornRunner::SwipeControl> swipe_;
  Ref<VornRunner::PlayerController> controller_;
  Ref<VornRunner::PlayerAutoMovement> autoMove_;
  Ref<VornRunner::PlayerHorizontalMovement> steering_;
  Ref<VornRunner::LineController> trail_;
  Ref<SceneObject> player_;
  Ref<VornRunner::FinishGame> finish_;
  std::vector<Ref<VornRunner::EnableCloning>> clonePickups_;
  std::vector<Ref<VornRunner::EnableShield>> shieldPickups_;
  std::vector<Obstacle> obstacles_;
  std::vector<Ref<VornRunner::Clone>> clones_;
  // The planner's inputs, filled again each frame (their room is kept).
  std::vector<TrackArea> areas_;
  std::vector<Vec3> clonePickupsAt_;
  std::vector<Vec3> shieldPickupsAt_;
  std::vector<Vec3> enemiesAt_;
  std::string sceneName_;
  double levelStart_ = 0;

  // The finger.
  Finger finger_ = Finger::Up;
  Vec2 fingerAt_;
  int framesInScene_ = 0;
  int liftedFrames_ = 0;
  bool liftNext_ = false;

  // The level's outcome and the report.
  Phase phase_ = Phase::Playing;
  bool levelWon_ = false;
  int waitFrames_ = 0;
  int decided_ = 0;
  int won_ = 0;
  bool done_ = false;
  bool reported_ = false;
  double decidedAt_ = 0;
  // The fortresses' health when the level was decided (or the run stopped); none without them.
  std::optional<RunReport::Fortresses> healthAtEnd_;
  // The tap on the outcome button was made; its click (and the save it writes) happens in the
  // frame, so the outcome line follows it.
  bool outcomePending_ = false;
  int64_t lastSecond_ = -1;
};

}  // namespace vorn

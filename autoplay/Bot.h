#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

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

/// The autoplayer behind --bot. It plays through the input model only, like one finger on the
/// screen: it keeps the finger down and dragging to hold the run speed, steers toward the clone
/// and shield pick-ups and around obstacles, lifts the finger to release its trail's clones
/// before a knock-down would waste them, and taps the outcome screen's button once a level is
/// decided. It reads positions and state from the scene to decide and never changes them.
///
/// It also keeps the run's report: one status line per second of game time and one line per
/// decided level with the outcome and the level that is saved then.
class Bot {
 public:
  /// `levels`: how many decided levels end the run. Lines go to `out` (nullptr: none).
  explicit Bot(int levels = 1, std::FILE* out = stdout);
  ~Bot();
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

  /// Adds this frame's touch, between the input frame's start and end (Session::Frame's
  /// feedInput). A tap on an outcome button is completed here as the window completes a
  /// click: a press and a release on the button's rectangle, then the button's Click().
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
  /// A box in the ground plane: x and z from lo to hi.
  struct Area {
    float loX, hiX, loZ, hiZ;
  };
  enum class Finger { Up, Down };
  enum class Phase { Playing, Decided, Tapping, Pressed, Leaving };

  void Scan(World& world);
  void OnSceneLoaded(World& world);
  bool FindArea(const Obstacle& o, Area& out) const;
  /// The lateral position to head for, given where the runner is.
  /// Where to pass: a lateral position and the seconds until it is reached (-1: no pick-up, just
  /// a lane to keep).
  struct Goal {
    float x;
    float seconds;
  };
  Goal ChooseGoal(float x, float z, float forwardSpeed, float sideSpeed) const;
  int CollectAreas(float z, float forwardSpeed, Area* areas, bool& spanningSoon) const;
  /// Runs the steering toward `lane` from time `from` to `to`; returns the time of the first
  /// knock-down, or -1. `x` ends where the runner would be.
  static float FirstHit(const Area* areas, int count, float& x, float z, float forwardSpeed, float sideSpeed,
                        float lane, float from, float to);
  float ChooseLane(float x, float z, float forwardSpeed, float sideSpeed, const Goal& goal, bool& blockedSoon) const;
  float HomeLane(float z) const;
  void Play(World& world, InputState& input);
  void TapButton(World& world, InputState& input);
  void PutDown(InputState& input, Vec2 at);
  void Drag(InputState& input, float dx);
  void Rest(InputState& input);
  void Lift(InputState& input);
  UIButton* OutcomeButton() const;
  int CountClones(bool enemy) const;
  float Health(const Ref<VornRunner::DestructableBox>& box) const;
  void PrintStatus(World& world);
  void PrintOutcome(World& world);
  void Print(const char* line);

  int levels_;
  std::FILE* out_;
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
  Ref<UIButton> tapped_;
  int decided_ = 0;
  int won_ = 0;
  bool done_ = false;
  bool reported_ = false;
  double decidedAt_ = 0;
  float allyHealthAtEnd_ = 0;
  float enemyHealthAtEnd_ = 0;
  int64_t lastSecond_ = -1;
  double secondCost_ = 0;
  double secondMaxCost_ = 0;
  int secondFrames_ = 0;
  char line_[256] = {};
};

}  // namespace vorn

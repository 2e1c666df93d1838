/*
 * Plays levels by adding at most one touch per frame and reading the scene to choose it. Feed runs
 * before the frame: it takes up a newly loaded scene, refreshes the cached references, then steers
 * in Play or works the outcome screen in TapButton. AfterFrame runs after it, prints the report
 * and notices a decided level. Both share `phase_`, which goes from Playing through Decided,
 * Tapping, Pressed and Leaving, and returns to Playing only when a new scene is taken up.
 */
#include "autoplay/Bot.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "combat/DestructableBox.h"
#include "combat/FinishGame.h"
#include "controls/SwipeControl.h"
#include "crowd/Clone.h"
#include "crowd/EnableCloning.h"
#include "crowd/EnableShield.h"
#include "crowd/LineController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/UIElements.h"
#include "engine/scene/World.h"
#include "level/SaveLoadSystem.h"
#include "player/PlayerAutoMovement.h"
#include "player/PlayerController.h"
#include "player/PlayerDeath.h"
#include "player/PlayerHorizontalMovement.h"

namespace vorn {

namespace {

// Frames the bot waits after a scene load before its finger comes down, like a person who
// first looks at the level.
constexpr int kStartDelayFrames = 20;
// Frames between a level's outcome and the tap on its screen's button.
constexpr int kOutcomeWaitFrames = 30;
// Closer than this to its lane the finger rests instead of dragging.
constexpr float kLaneDeadBand = 0.1f;
// The finger lifts and comes down again before it would leave the screen.
constexpr float kScreenEdge = 40.0f;

// Zero counts as positive, so a drag built from it still has a direction.
float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }

}  // namespace

// A level count below 1 is raised to 1. The reserved room keeps the lists from growing in ordinary
// scenes.
Bot::Bot(int levels, std::FILE* out) : levels_(std::max(1, levels)), report_(out) {
  obstacles_.reserve(64);
  clones_.reserve(256);
  clonePickups_.reserve(8);
  shieldPickups_.reserve(8);
  areas_.reserve(64);
  clonePickupsAt_.reserve(8);
  shieldPickupsAt_.reserve(8);
  enemiesAt_.reserve(256);
}

Bot::~Bot() {
  // The hook captures `this`, so it must not outlive the bot. Comparing with the current world
  // first avoids touching one that has already gone.
  if (hooked_ && World::CurrentOrNull() == hooked_) hooked_->SetSceneLoadedHook({});
}

// What the bot knows of the scene.

void Bot::OnSceneLoaded(World& world) {
  sceneChanged_ = false;
  scanFrames_ = 3;  // the pools make their copies in the first frame
  framesInScene_ = 0;
  liftedFrames_ = 0;
  liftNext_ = false;
  sceneName_ = world.sceneName();
  levelStart_ = world.time().time;
  // Starts below zero so that second 0 gets a status line too.
  lastSecond_ = -1;
  report_.StartLevel();
  phase_ = Phase::Playing;
  reported_ = false;
  outcomePending_ = false;
}

void Bot::Scan(World& world) {
  // The runner is whatever object carries the SwipeControl. Without one the references taken from
  // it are null, and Play treats the scene as one to tap through.
  swipe_ = world.FindObjectOfType<VornRunner::SwipeControl>();
  player_ = swipe_ ? &swipe_->object() : nullptr;
  controller_ = player_ ? player_->GetComponent<VornRunner::PlayerController>() : nullptr;
  autoMove_ = player_ ? player_->GetComponent<VornRunner::PlayerAutoMovement>() : nullptr;
  steering_ = player_ ? player_->GetComponent<VornRunner::PlayerHorizontalMovement>() : nullptr;
  trail_ = swipe_ ? swipe_->lineController : nullptr;
  // Nothing is filtered by activity in this scan; the code that uses the references checks
  // `activeInHierarchy` when it needs it.
  finish_ = world.FindObjectOfType<VornRunner::FinishGame>(true);

  clonePickups_.clear();
  for (VornRunner::EnableCloning* p : world.FindObjectsOfType<VornRunner::EnableCloning>(true))
    clonePickups_.emplace_back(p);
  shieldPickups_.clear();
  for (VornRunner::EnableShield* p : world.FindObjectsOfType<VornRunner::EnableShield>(true))
    shieldPickups_.emplace_back(p);

  obstacles_.clear();
  const VornRunner::PlayerDeath* death = player_ ? player_->GetComponent<VornRunner::PlayerDeath>() : nullptr;
  // Obstacles are recognised by the layer the runner's PlayerDeath names, so without that
  // component the planner is given none.
  if (death) {
    for (BoxCollider* box : world.FindObjectsOfType<BoxCollider>(true))
      if (box->object().layer() == death->obstacleLayer) obstacles_.push_back({&box->object(), box});
  }

  clones_.clear();
  for (VornRunner::Clone* c : world.FindObjectsOfType<VornRunner::Clone>(true)) clones_.emplace_back(c);
}

bool Bot::FindArea(const Obstacle& o, TrackArea& out) const {
  const SceneObject* object = o.object.Get();
  const BoxCollider* box = o.box.Get();
  // A false result leaves `out` unwritten, and Plan skips the obstacle for this frame.
  if (!object || !box || !box->enabled() || !object->activeInHierarchy()) return false;
  // Obstacles stand upright on the track: their box in the ground plane is enough.
  const Vec3 centre = object->TransformPoint(box->center);
  const Vec3 scale = object->lossyScale();
  // The absolute value keeps a mirrored object's half width positive. Size 3 at scale -2 gives 3,
  // so a centre at x 2 covers -1 to 5.
  const float hx = std::fabs(box->size.x * scale.x) * 0.5f;
  const float hz = std::fabs(box->size.z * scale.z) * 0.5f;
  out = {centre.x - hx, centre.x + hx, centre.z - hz, centre.z + hz};
  return true;
}

// Deciding where to go.

LanePlan Bot::Plan(Vec3 runner, float forwardSpeed, float sideSpeed) {
  // Each list is cleared and refilled from what is active now, so used pickups and fallen
  // obstacles stop counting at once.
  areas_.clear();
  for (const Obstacle& o : obstacles_)
    if (TrackArea a; FindArea(o, a)) areas_.push_back(a);
  clonePickupsAt_.clear();
  for (const auto& p : clonePickups_)
    if (p && p->object().activeInHierarchy()) clonePickupsAt_.push_back(p->object().position());
  shieldPickupsAt_.clear();
  for (const auto& p : shieldPickups_)
    if (p && p->object().activeInHierarchy()) shieldPickupsAt_.push_back(p->object().position());
  enemiesAt_.clear();
  for (const auto& c : clones_)
    if (const VornRunner::Clone* clone = c.Get(); clone && clone->enemy && clone->object().activeInHierarchy())
      enemiesAt_.push_back(clone->object().position());
  LaneQuery query;
  query.x = runner.x;
  query.z = runner.z;
  query.forwardSpeed = forwardSpeed;
  query.sideSpeed = sideSpeed;
  query.obstacles = areas_;
  query.clonePickups = clonePickupsAt_;
  query.shieldPickups = shieldPickupsAt_;
  query.enemyClones = enemiesAt_;
  return PlanLane(query);
}

// The finger.

void Bot::PutDown(InputState& input, Vec2 at) {
  // Every touch of the bot uses finger id 0. PutDown and Lift also switch `finger_`, which Play
  // reads to keep the phases in order: Began, then Moved or Stationary, then Ended.
  Touch t;
  t.fingerId = 0;
  t.position = at;
  t.phase = TouchPhase::Began;
  input.AddTouch(t);
  fingerAt_ = at;
  finger_ = Finger::Down;
}

void Bot::Drag(InputState& input, float dx) {
  Touch t;
  t.fingerId = 0;
  fingerAt_.x += dx;
  t.position = fingerAt_;
  t.deltaPosition = {dx, 0};
  t.phase = TouchPhase::Moved;
  input.AddTouch(t);
}

void Bot::Rest(InputState& input) {
  Touch t;
  t.fingerId = 0;
  t.position = fingerAt_;
  t.phase = TouchPhase::Stationary;
  input.AddTouch(t);
}

void Bot::Lift(InputState& input) {
  Touch t;
  t.fingerId = 0;
  t.position = fingerAt_;
  t.phase = TouchPhase::Ended;
  input.AddTouch(t);
  finger_ = Finger::Up;
  // Restarts the pause before the next touch: after a lift in frame 50, Play skips 51 and puts the
  // finger down in 52.
  liftedFrames_ = 0;
}

void Bot::Play(World& world, InputState& input) {
  ++framesInScene_;
  SceneObject* player = player_.Get();
  VornRunner::SwipeControl* swipe = swipe_.Get();
  const Vec2 screen = world.input().ScreenSize();
  if (!swipe && framesInScene_ > kStartDelayFrames) {
    // A scene without a runner (the title) waits for a tap: down, then up the next frame.
    if (finger_ == Finger::Down)
      Lift(input);
    else
      PutDown(input, {screen.x * 0.5f, screen.y * 0.5f});
    return;
  }
  // A runner that is inactive or cannot be swiped gets no input, so a finger still down is lifted
  // first rather than left without an end.
  if (!player || !swipe || !player->activeInHierarchy() || !swipe->enabled()) {
    if (finger_ == Finger::Down) Lift(input);
    return;
  }
  if (framesInScene_ < kStartDelayFrames) return;
  if (finger_ == Finger::Up) {
    // A lifted finger comes down again a frame later, in the lower middle of the screen.
    if (liftedFrames_++ >= 1) PutDown(input, {screen.x * 0.5f, screen.y * 0.3f});
    return;
  }
  // Handled before any steering, so the frame that lifts at the edge adds no second touch.
  if (liftNext_) {
    liftNext_ = false;
    Lift(input);
    return;
  }

  VornRunner::PlayerAutoMovement* run = autoMove_.Get();
  VornRunner::PlayerHorizontalMovement* steer = steering_.Get();
  if (!run || !steer || steer->rotate || steer->positionChangeModifier <= 0) {
    // Turn mode or a runner without steering: hold the run speed, go straight.
    if (run && swipe->Speed() < run->maxAutoMoveSpeed)
      Drag(input, run->maxAutoMoveSpeed / 10 + 0.05f);
    else
      Rest(input);
    return;
  }

  const Vec3 p = player->position();
  const float forward = std::max(run->maxAutoMoveSpeed, 1.0f);
  // The fastest sideways move in track units; dividing by the modifier below turns it back into
  // finger travel.
  const float side = steer->positionChangeModifier * steer->maxHorizontalSpeed;
  const LanePlan plan = Plan(p, forward, side);
  const float lane = plan.lane;

  // Release the trail's clones before a knock-down would scatter or waste them.
  VornRunner::LineController* trail = trail_.Get();
  const VornRunner::PlayerController* controller = controller_.Get();
  // Frozen counts as knocked down only once the game has started. While down, the trail is not
  // released, and the finger rests if the run speed is at its cap.
  const bool down = controller && controller->frozen() && swipe->GameStarted();
  // Short trails are kept: with a maximum of 10, only one longer than 4 is released.
  if (trail && plan.blockedSoon && !down && trail->lineLength > trail->maxTrailLength * 0.4f) {
    Lift(input);
    return;
  }

  const float need = lane - p.x;
  // The clamp works in track units and the division gives finger travel; the check above ensures
  // the modifier is positive. With a modifier of 2 and a side limit of 10, a wanted 14 is cut to
  // 10 and becomes a drag of 5.
  float px = std::clamp(need * kLaneSteerGain, -side, side) / steer->positionChangeModifier;
  if (swipe->Speed() < run->maxAutoMoveSpeed) {
    // The run speed follows the drag's sideways speed until it reaches the cap.
    const float fast = run->maxAutoMoveSpeed / 10 + 0.05f;
    // Speed comes before accuracy here: at a cap of 20 the drag is at least 2.05, even when the
    // lane needs only 0.4.
    Drag(input, Sign(need) * std::max(std::fabs(px), fast));
  } else if (std::fabs(need) < kLaneDeadBand || down) {
    Rest(input);
  } else {
    // Keeps the step above the control's `minMove`: with 0.5, a wanted 0.2 is dragged as 0.55.
    Drag(input, Sign(px) * std::max(std::fabs(px), swipe->minMove + 0.05f));
  }
  // Near the screen's edge the finger lifts in the next frame, to come down in the middle again.
  liftNext_ = fingerAt_.x < kScreenEdge || fingerAt_.x > screen.x - kScreenEdge;
}

// The outcome screens.

UIButton* Bot::OutcomeButton() const {
  // The win screen is tried before the lose screen, and a button on the screen itself before one
  // among its children.
  const VornRunner::FinishGame* finish = finish_.Get();
  if (!finish) return nullptr;
  const SceneObject* screens[2] = {finish->AllyWinUI.Get(), finish->EnemyWinUI.Get()};
  for (const SceneObject* screen : screens) {
    if (!screen || !screen->activeInHierarchy()) continue;
    if (auto* own = screen->GetComponent<UIButton>(); own && own->enabled()) return own;
    if (auto* child = screen->GetComponentInChildren<UIButton>(); child && child->enabled()) return child;
  }
  return nullptr;
}

void Bot::TapButton(World& world, InputState& input) {
  switch (phase_) {
    case Phase::Decided:
      // The finger from play must be up before the tap can begin a new touch.
      if (finger_ == Finger::Down) Lift(input);
      // Counts one per Feed, so from 30 the thirtieth call moves on and the press follows in the
      // next.
      if (--waitFrames_ <= 0) phase_ = Phase::Tapping;
      return;
    case Phase::Tapping: {
      UIButton* button = OutcomeButton();
      // With no button to tap there is no click to wait for, so the outcome is printed at once.
      if (!button) {
        PrintOutcome(world);
        phase_ = Phase::Leaving;
        return;
      }
      PutDown(input, button->ScreenCenter());
      phase_ = Phase::Pressed;
      return;
    }
    case Phase::Pressed:
      // Up where it went down: the frame loop's button pass clicks the button, and the outcome
      // line comes after that frame.
      Lift(input);
      outcomePending_ = true;
      phase_ = Phase::Leaving;
      return;
    case Phase::Leaving:
      return;  // the next scene, or the end of the run

    case Phase::Playing:
      return;
  }
}

void Bot::Feed(World& world, InputState& input) {
  if (hooked_ != &world) {
    hooked_ = &world;
    // The hook only sets a flag; the scene is read at the next Feed. The flag starts out true, so
    // a scene loaded before the first Feed is taken up as well.
    world.SetSceneLoadedHook([this](const std::string&) { sceneChanged_ = true; });
  }
  if (sceneChanged_) OnSceneLoaded(world);
  if (scanFrames_ > 0) {
    --scanFrames_;
    Scan(world);
  }
  if (done_) return;
  if (phase_ == Phase::Playing)
    Play(world, input);
  else
    TapButton(world, input);
}

// The report.

int Bot::CountClones(bool enemy) const {
  int n = 0;
  for (const auto& c : clones_)
    if (const VornRunner::Clone* clone = c.Get(); clone && clone->enemy == enemy && clone->object().activeInHierarchy())
      ++n;
  return n;
}

float Bot::Health(const Ref<VornRunner::DestructableBox>& box) const {
  const VornRunner::DestructableBox* b = box.Get();
  // A box that is gone counts as 0, the same as a destroyed one, and damage beyond zero is not
  // shown as negative.
  return b ? std::max(0.0f, b->remainingHealth()) : 0.0f;
}

std::optional<RunReport::Fortresses> Bot::FortressHealth() const {
  const VornRunner::FinishGame* finish = finish_.Get();
  if (!finish) return std::nullopt;
  return RunReport::Fortresses{Health(finish->ally), Health(finish->enemy)};
}

void Bot::PrintOutcome(World& world) {
  // One outcome line per scene, whether AfterFrame, TapButton or Finish asks first; OnSceneLoaded
  // clears the flag.
  if (reported_) return;
  reported_ = true;
  std::string saved = "none";
  const std::string path = VornRunner::SaveLoadSystem::SavePath();
  std::error_code ec;
  // The error code form does not throw; a path that cannot be checked is reported as "none".
  if (std::filesystem::exists(path, ec)) {
    if (auto data = VornRunner::SaveLoadSystem::ReadSaveFile(path))
      saved = data->level.value_or("(none)") + " (" + std::to_string(data->points) + " points)";
    else
      saved = "unreadable";
  }
  (void)world;
  // Only Finish gets here while still Playing, when a run stops before the level is decided.
  const char* outcome = phase_ == Phase::Playing ? "not decided" : levelWon_ ? "won" : "lost";
  report_.PrintOutcome(sceneName_, outcome, decidedAt_, healthAtEnd_, saved);
}

bool Bot::AfterFrame(World& world, double frameSeconds) {
  // Must come before the end check below, or the last level's outcome would not be printed here
  // before the run ends.
  if (outcomePending_) {
    outcomePending_ = false;
    PrintOutcome(world);
  }
  // Waits for Leaving, so the last level's button is tapped before the run stops.
  if (phase_ == Phase::Leaving && decided_ >= levels_) done_ = true;
  if (done_) return false;
  if (sceneChanged_) return true;  // the new scene is taken up by the next Feed
  report_.AddFrame(frameSeconds);

  if (phase_ == Phase::Playing) {
    const double levelTime = world.time().time - levelStart_;
    const auto second = static_cast<int64_t>(std::floor(levelTime));
    // Prints the newest second only: a jump from 3.9 to 6.1 gives a line for 6 and none for 4 or
    // 5.
    if (second > lastSecond_) {
      lastSecond_ = second;
      report_.PrintStatus(sceneName_, lastSecond_, CountClones(false), CountClones(true), FortressHealth());
    }
    const VornRunner::FinishGame* finish = finish_.Get();
    const SceneObject* win = finish ? finish->AllyWinUI.Get() : nullptr;
    const SceneObject* lose = finish ? finish->EnemyWinUI.Get() : nullptr;
    const bool won = win && win->activeInHierarchy();
    const bool lost = lose && lose->activeInHierarchy();
    if (won || lost) {
      // If both screens are showing, the level counts as lost.
      levelWon_ = won && !lost;
      decidedAt_ = levelTime;
      healthAtEnd_ = FortressHealth();
      ++decided_;
      if (levelWon_) ++won_;
      phase_ = Phase::Decided;
      waitFrames_ = kOutcomeWaitFrames;
    }
  }
  return !done_;
}

// A level already decided but not yet tapped away keeps its stored result and time; only an
// undecided one is measured now.
void Bot::Finish(World& world) {
  if (reported_) return;
  if (phase_ == Phase::Playing) {
    decidedAt_ = world.time().time - levelStart_;
    healthAtEnd_ = FortressHealth();
  }
  PrintOutcome(world);
}

}  // namespace vorn

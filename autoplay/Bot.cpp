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
// How far ahead (seconds of running) the bot looks for obstacles, and its planning step.
constexpr float kHorizon = 2.2f;
constexpr float kPlanStep = 0.1f;
// Without a pick-up to pass, the first leg of a plan lasts this long.
constexpr float kFirstLeg = 0.5f;
// Lanes tried for the way on after the first leg.
constexpr float kEscapeStep = 0.5f;
// A knock-down this close (seconds) releases the trail first.
constexpr float kReleaseWarning = 1.0f;
// Lateral positions the bot considers, across a track about 9 m wide.
constexpr float kLaneMin = -3.75f;
constexpr float kLaneMax = 3.75f;
constexpr float kLaneStep = 0.25f;
// The runner's half width and half depth with a safety margin, metres.
constexpr float kClearX = 0.6f;
constexpr float kClearZ = 0.5f;
// An obstacle wider than this spans the track: no steering passes it.
constexpr float kSpanningWidth = 8.5f;
// Lateral gain of the steering: metres a second per metre off the chosen lane.
constexpr float kSteerGain = 4.0f;
// Closer than this to its lane the finger rests instead of dragging.
constexpr float kLaneDeadBand = 0.1f;
// Where the bot runs when no pick-up is in reach: a little right of the middle, because the
// second row of a release stands up to a metre left of the trail.
constexpr float kHomeLane = 0.4f;
// Enemy clones this far ahead of the runner draw it to their side of the track, and no farther
// to the side than this.
constexpr float kDefendFrom = 5.0f;
constexpr float kDefendTo = 80.0f;
constexpr float kDefendWidth = 2.5f;
// Pick-ups farther ahead than this are not chased yet.
constexpr float kPickupLookAhead = 70.0f;
// A shield pick-up counts as this many metres farther away than a clone pick-up.
constexpr float kShieldPenalty = 15.0f;
// The finger lifts and comes down again before it would leave the screen.
constexpr float kScreenEdge = 40.0f;
constexpr int kMaxAreas = 48;

float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }

}  // namespace

Bot::Bot(int levels, std::FILE* out) : levels_(std::max(1, levels)), out_(out) {
  obstacles_.reserve(64);
  clones_.reserve(256);
  clonePickups_.reserve(8);
  shieldPickups_.reserve(8);
}

Bot::~Bot() {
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
  lastSecond_ = -1;
  secondCost_ = secondMaxCost_ = 0;
  secondFrames_ = 0;
  phase_ = Phase::Playing;
  tapped_ = nullptr;
  reported_ = false;
}

void Bot::Scan(World& world) {
  swipe_ = world.FindObjectOfType<VornRunner::SwipeControl>();
  player_ = swipe_ ? &swipe_->object() : nullptr;
  controller_ = player_ ? player_->GetComponent<VornRunner::PlayerController>() : nullptr;
  autoMove_ = player_ ? player_->GetComponent<VornRunner::PlayerAutoMovement>() : nullptr;
  steering_ = player_ ? player_->GetComponent<VornRunner::PlayerHorizontalMovement>() : nullptr;
  trail_ = swipe_ ? swipe_->lineController : nullptr;
  finish_ = world.FindObjectOfType<VornRunner::FinishGame>(true);

  clonePickups_.clear();
  for (VornRunner::EnableCloning* p : world.FindObjectsOfType<VornRunner::EnableCloning>(true))
    clonePickups_.emplace_back(p);
  shieldPickups_.clear();
  for (VornRunner::EnableShield* p : world.FindObjectsOfType<VornRunner::EnableShield>(true))
    shieldPickups_.emplace_back(p);

  obstacles_.clear();
  const VornRunner::PlayerDeath* death = player_ ? player_->GetComponent<VornRunner::PlayerDeath>() : nullptr;
  if (death) {
    for (BoxCollider* box : world.FindObjectsOfType<BoxCollider>(true))
      if (box->object().layer() == death->obstacleLayer) obstacles_.push_back({&box->object(), box});
  }

  clones_.clear();
  for (VornRunner::Clone* c : world.FindObjectsOfType<VornRunner::Clone>(true)) clones_.emplace_back(c);
}

bool Bot::FindArea(const Obstacle& o, Area& out) const {
  const SceneObject* object = o.object.Get();
  const BoxCollider* box = o.box.Get();
  if (!object || !box || !box->enabled() || !object->activeInHierarchy()) return false;
  // Obstacles stand upright on the track: their box in the ground plane is enough.
  const Vec3 centre = object->TransformPoint(box->center);
  const Vec3 scale = object->lossyScale();
  const float hx = std::fabs(box->size.x * scale.x) * 0.5f;
  const float hz = std::fabs(box->size.z * scale.z) * 0.5f;
  out = {centre.x - hx, centre.x + hx, centre.z - hz, centre.z + hz};
  return true;
}

// Deciding where to go.

float Bot::HomeLane(float z) const {
  // In front of the enemy clones that come down the track, so that the next release meets them.
  float sum = 0;
  int n = 0;
  for (const auto& c : clones_) {
    const VornRunner::Clone* clone = c.Get();
    if (!clone || !clone->enemy || !clone->object().activeInHierarchy()) continue;
    const Vec3 p = clone->object().position();
    if (p.z < z + kDefendFrom || p.z > z + kDefendTo) continue;
    sum += p.x;
    ++n;
  }
  return n > 0 ? std::clamp(sum / static_cast<float>(n) + kHomeLane, -kDefendWidth, kDefendWidth) : kHomeLane;
}

Bot::Goal Bot::ChooseGoal(float x, float z, float forwardSpeed, float sideSpeed) const {
  Goal goal{HomeLane(z), -1};
  float bestDistance = 1e9f;
  auto consider = [&](const SceneObject& o, float penalty) {
    if (!o.activeInHierarchy()) return;
    const Vec3 p = o.position();
    const float dz = p.z - z;
    if (dz < 0.5f || dz > kPickupLookAhead) return;
    // Only what the runner can still reach sideways before it gets there.
    const float reach = sideSpeed * (dz / forwardSpeed) * 0.85f + 0.7f;
    if (std::fabs(p.x - x) > reach) return;
    if (dz + penalty < bestDistance) {
      bestDistance = dz + penalty;
      goal = {p.x, dz / forwardSpeed};
    }
  };
  for (const auto& p : clonePickups_)
    if (p) consider(p->object(), 0);
  for (const auto& p : shieldPickups_)
    if (p) consider(p->object(), kShieldPenalty);
  return goal;
}

int Bot::CollectAreas(float z, float forwardSpeed, Area* areas, bool& spanningSoon) const {
  int count = 0;
  const float reachZ = z + forwardSpeed * kHorizon + kClearZ;
  spanningSoon = false;
  for (const Obstacle& o : obstacles_) {
    Area a;
    if (!FindArea(o, a) || a.hiZ < z - kClearZ || a.loZ > reachZ) continue;
    if (a.hiX - a.loX >= kSpanningWidth) {
      // Nothing passes it; the runner will meet it soon.
      if (a.loZ - z < forwardSpeed * kReleaseWarning + 1.0f) spanningSoon = true;
      continue;
    }
    if (count < kMaxAreas) areas[count++] = a;
  }
  return count;
}

float Bot::FirstHit(const Area* areas, int count, float& x, float z, float forwardSpeed, float sideSpeed, float lane,
                    float from, float to) {
  for (float t = from + kPlanStep; t <= to + 1e-4f; t += kPlanStep) {
    x += std::clamp((lane - x) * kSteerGain, -sideSpeed, sideSpeed) * kPlanStep;
    const float zs = z + forwardSpeed * t;
    for (int i = 0; i < count; ++i) {
      const Area& a = areas[i];
      if (zs + kClearZ > a.loZ && zs - kClearZ < a.hiZ && x + kClearX > a.loX && x - kClearX < a.hiX) return t;
    }
  }
  return -1;
}

float Bot::ChooseLane(float x, float z, float forwardSpeed, float sideSpeed, const Goal& goal,
                      bool& blockedSoon) const {
  Area areas[kMaxAreas];
  bool spanningSoon = false;
  const int count = CollectAreas(z, forwardSpeed, areas, spanningSoon);
  // A plan is a lane to hold until the goal is passed (or a short while without one), then any
  // lane to get clear of what follows. Its cost: a knock-down (the sooner the worse), then how
  // far from the goal it passes.
  const float first = goal.seconds > 0 ? std::clamp(goal.seconds, kPlanStep, kHorizon) : kFirstLeg;
  float bestLane = x;
  float bestCost = 1e30f;
  float bestHit = -1;
  for (float lane = kLaneMin; lane <= kLaneMax + 1e-3f; lane += kLaneStep) {
    float xs = x;
    float hit = FirstHit(areas, count, xs, z, forwardSpeed, sideSpeed, lane, 0, first);
    const float passed = xs;
    if (hit < 0) {
      // The best way on from there.
      float latest = 0;
      bool clear = false;
      for (float escape = kLaneMin; escape <= kLaneMax + 1e-3f && !clear; escape += kEscapeStep) {
        float xe = passed;
        const float h = FirstHit(areas, count, xe, z, forwardSpeed, sideSpeed, escape, first, kHorizon);
        clear = h < 0;
        latest = std::max(latest, h);
      }
      hit = clear ? -1 : latest;
    }
    float cost = goal.seconds > 0 ? std::fabs(passed - goal.x) * 3.0f : std::fabs(lane - goal.x);
    cost += std::fabs(lane - x) * 0.2f;
    if (hit >= 0) cost += 1000.0f + (kHorizon - hit) * 500.0f;
    if (cost < bestCost) {
      bestCost = cost;
      bestLane = lane;
      bestHit = hit;
    }
  }
  blockedSoon = spanningSoon || (bestHit >= 0 && bestHit < kReleaseWarning);
  return bestLane;
}

// The finger.

void Bot::PutDown(InputState& input, Vec2 at) {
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
  const float side = steer->positionChangeModifier * steer->maxHorizontalSpeed;
  const Goal goal = ChooseGoal(p.x, p.z, forward, side);
  bool blockedSoon = false;
  const float lane = ChooseLane(p.x, p.z, forward, side, goal, blockedSoon);

  // Release the trail's clones before a knock-down would scatter or waste them.
  VornRunner::LineController* trail = trail_.Get();
  const VornRunner::PlayerController* controller = controller_.Get();
  const bool down = controller && controller->frozen() && swipe->GameStarted();
  if (trail && blockedSoon && !down && trail->lineLength > trail->maxTrailLength * 0.4f) {
    Lift(input);
    return;
  }

  const float need = lane - p.x;
  float px = std::clamp(need * kSteerGain, -side, side) / steer->positionChangeModifier;
  if (swipe->Speed() < run->maxAutoMoveSpeed) {
    // The run speed follows the drag's sideways speed until it reaches the cap.
    const float fast = run->maxAutoMoveSpeed / 10 + 0.05f;
    Drag(input, Sign(need) * std::max(std::fabs(px), fast));
  } else if (std::fabs(need) < kLaneDeadBand || down) {
    Rest(input);
  } else {
    Drag(input, Sign(px) * std::max(std::fabs(px), swipe->minMove + 0.05f));
  }
  // Near the screen's edge the finger lifts in the next frame, to come down in the middle again.
  liftNext_ = fingerAt_.x < kScreenEdge || fingerAt_.x > screen.x - kScreenEdge;
}

// The outcome screens.

UIButton* Bot::OutcomeButton() const {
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
      if (finger_ == Finger::Down) Lift(input);
      if (--waitFrames_ <= 0) phase_ = Phase::Tapping;
      return;
    case Phase::Tapping: {
      UIButton* button = OutcomeButton();
      if (!button) {
        PrintOutcome(world);
        phase_ = Phase::Leaving;
        return;
      }
      tapped_ = button;
      PutDown(input, button->ScreenCenter());
      phase_ = Phase::Pressed;
      return;
    }
    case Phase::Pressed: {
      Lift(input);
      // The window's button handling: pressed on the button, released on it, then clicked.
      UIButton* button = tapped_.Get();
      if (button && button->object().activeInHierarchy() && button->enabled() && button->Contains(fingerAt_))
        button->Click();
      PrintOutcome(world);
      phase_ = Phase::Leaving;
      return;
    }
    case Phase::Leaving:
      return;  // the next scene, or the end of the run

    case Phase::Playing:
      return;
  }
}

void Bot::Feed(World& world, InputState& input) {
  if (hooked_ != &world) {
    hooked_ = &world;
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
  return b ? std::max(0.0f, b->remainingHealth()) : 0.0f;
}

void Bot::Print(const char* line) {
  if (!out_) return;
  std::fputs(line, out_);
  std::fputc('\n', out_);
  std::fflush(out_);
}

void Bot::PrintStatus(World& world) {
  const VornRunner::FinishGame* finish = finish_.Get();
  const double ms = secondFrames_ > 0 ? secondCost_ * 1000.0 / secondFrames_ : 0.0;
  if (finish) {
    std::snprintf(
        line_, sizeof line_,
        "[%s %4lld s] player crowd %d, enemy crowd %d | player fortress %g, enemy fortress %g | frame %.3f ms avg, "
        "%.3f ms max",
        sceneName_.c_str(), static_cast<long long>(lastSecond_), CountClones(false), CountClones(true),
        Health(finish->ally), Health(finish->enemy), ms, secondMaxCost_ * 1000.0);
  } else {
    std::snprintf(line_, sizeof line_, "[%s %4lld s] player crowd %d, enemy crowd %d | frame %.3f ms avg, %.3f ms max",
                  sceneName_.c_str(), static_cast<long long>(lastSecond_), CountClones(false), CountClones(true), ms,
                  secondMaxCost_ * 1000.0);
  }
  (void)world;
  Print(line_);
}

void Bot::PrintOutcome(World& world) {
  if (reported_) return;
  reported_ = true;
  std::string saved = "none";
  const std::string path = VornRunner::SaveLoadSystem::SavePath();
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    if (auto data = VornRunner::SaveLoadSystem::ReadSaveFile(path))
      saved = data->level.value_or("(none)") + " (" + std::to_string(data->points) + " points)";
    else
      saved = "unreadable";
  }
  if (!finish_) {
    std::snprintf(line_, sizeof line_, "%s: played %.1f s (the scene has no fortresses to decide it); saved level: %s",
                  sceneName_.c_str(), decidedAt_, saved.c_str());
    Print(line_);
    return;
  }
  const char* outcome = levelWon_ ? "won" : "lost";
  if (phase_ == Phase::Playing) outcome = "not decided";
  std::snprintf(line_, sizeof line_, "%s: %s after %.1f s (player fortress %g, enemy fortress %g); saved level: %s",
                sceneName_.c_str(), outcome, decidedAt_, allyHealthAtEnd_, enemyHealthAtEnd_, saved.c_str());
  (void)world;
  Print(line_);
}

bool Bot::AfterFrame(World& world, double frameSeconds) {
  if (phase_ == Phase::Leaving && decided_ >= levels_) done_ = true;
  if (done_) return false;
  if (sceneChanged_) return true;  // the new scene is taken up by the next Feed
  secondCost_ += frameSeconds;
  secondMaxCost_ = std::max(secondMaxCost_, frameSeconds);
  ++secondFrames_;

  if (phase_ == Phase::Playing) {
    const double levelTime = world.time().time - levelStart_;
    const auto second = static_cast<int64_t>(std::floor(levelTime));
    if (second > lastSecond_) {
      lastSecond_ = second;
      PrintStatus(world);
      secondCost_ = secondMaxCost_ = 0;
      secondFrames_ = 0;
    }
    const VornRunner::FinishGame* finish = finish_.Get();
    const SceneObject* win = finish ? finish->AllyWinUI.Get() : nullptr;
    const SceneObject* lose = finish ? finish->EnemyWinUI.Get() : nullptr;
    const bool won = win && win->activeInHierarchy();
    const bool lost = lose && lose->activeInHierarchy();
    if (won || lost) {
      levelWon_ = won && !lost;
      decidedAt_ = levelTime;
      allyHealthAtEnd_ = Health(finish->ally);
      enemyHealthAtEnd_ = Health(finish->enemy);
      ++decided_;
      if (levelWon_) ++won_;
      phase_ = Phase::Decided;
      waitFrames_ = kOutcomeWaitFrames;
    }
  }
  return !done_;
}

void Bot::Finish(World& world) {
  if (reported_) return;
  if (phase_ == Phase::Playing) {
    const VornRunner::FinishGame* finish = finish_.Get();
    decidedAt_ = world.time().time - levelStart_;
    allyHealthAtEnd_ = finish ? Health(finish->ally) : 0;
    enemyHealthAtEnd_ = finish ? Health(finish->enemy) : 0;
  }
  PrintOutcome(world);
}

}  // namespace vorn

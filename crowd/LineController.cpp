/*
 * Measures a trail each frame and turns it into two rows of pooled clones. CheckLength copies the
 * trail's points into TrailRecorded and sums their distances; SpawnClones then derives a step
 * through those points and has PlaceRow walk them twice. The spawn flag links the two states:
 * while it is set, neither measuring nor releasing happens, and only the routine started by
 * EnableTrail clears it.
 */
#include "crowd/LineController.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

#include "crowd/EnemyPool.h"
#include "crowd/ObjectPool.h"
#include "effects/RunnerVibration.h"
#include "engine/core/Random.h"
#include "engine/render/RenderFields.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace VornRunner {

namespace {
// Truncates toward zero like a cast, held inside the int range (scene values may be absurd).
int TruncateToInt(float v) {
  // Written as a negated comparison so that NaN lands here too and becomes 0; casting NaN or an
  // out-of-range float to int is undefined.
  if (!(v > -2147483648.0f)) return v != v ? 0 : std::numeric_limits<int>::min();
  if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}
}  // namespace

VORN_REGISTER_COMPONENT(LineController, "")
void LineController::Reflect(vorn::TypeBuilder<LineController>& type) {
  type.Field("enemy", &LineController::enemy)
      .Field("mobileControls", &LineController::mobileControls)
      .Field("board", &LineController::board)
      .Field("boardStartSize", &LineController::boardStartSize)
      .Field("cloneDisplay", &LineController::cloneDisplay)
      .Field("cloneDisplayText", &LineController::cloneDisplayText)
      .Field("lineLength", &LineController::lineLength)
      .Field("numberOfClones", &LineController::numberOfClones)
      .Field("activeColor", &LineController::activeColor)
      .Field("deActiveColor", &LineController::deActiveColor)
      .Field("playerMaterial", &LineController::playerMaterial)
      .Field("isClone", &LineController::isClone)
      .Field("maxTrailLength", &LineController::maxTrailLength)
      .Field("spawn", &LineController::spawn)
      .Field("numberOfPositions", &LineController::numberOfPositions)
      .Field("TrailRecorded", &LineController::TrailRecorded)
      .Field("trailRenderer", &LineController::trailRenderer);
  type.Method("CheckLength", &LineController::CheckLength)
      .Method("SpawnClones", &LineController::SpawnClones)
      .Method("EnableTrail", &LineController::EnableTrail);
}

LineController::LineController() : TrailRecorded(MAX_POSITIONS) {}

void LineController::OnCreate() {
  // Scene data may have replaced the buffer; it always holds MAX_POSITIONS points.
  if (TrailRecorded.size() != static_cast<std::size_t>(MAX_POSITIONS)) TrailRecorded.resize(MAX_POSITIONS);
  if (MobileControls* controls = mobileControls.Get())
    controls->EndedTouch.AddListener([this] { SpawnClones(); }, this);
}

void LineController::OnFirstTick() {
  trailRenderer = object().GetComponent<vorn::TrailRenderer>();
  vorn::SceneObject* display = cloneDisplay.Get();
  // The display is usually hidden until the first release, so hidden texts count too.
  cloneDisplayText = display ? display->GetComponentInChildren<vorn::UIText>(true) : nullptr;
}

void LineController::OnFrame() { CheckLength(); }

void LineController::CheckLength() {
  // After a release the recorded points and their count stay as they are until the trail is
  // switched on again.
  if (spawn) return;
  vorn::TrailRenderer* trail = trailRenderer.Get();
  numberOfPositions = trail ? trail->GetPositions(std::span<vorn::Vec3>(TrailRecorded)) : 0;

  float sum = 0;
  for (int i = 1; i < numberOfPositions; ++i)
    sum += vorn::Vec3::Distance(TrailRecorded[static_cast<std::size_t>(i - 1)],
                                TrailRecorded[static_cast<std::size_t>(i)]);
  lineLength = sum;

  // The size falls linearly with the length: with 1.2 and a maximum of 10, a trail of 5 gives 0.6.
  // Once the size is below 0.2 it is no longer updated, and a trail of length 0 leaves it alone.
  if (vorn::ParticleSystem* b = board.Get(); b && sum != 0 && b->startSize.constantMax() >= 0.2f)
    b->startSize = vorn::MinMaxFloat(boardStartSize - sum * boardStartSize / maxTrailLength);

  if (sum >= maxTrailLength) {
    SpawnClones();
    spawn = true;
  }
}

// Walks the recorded points from index 1, taking one free object per slot from the pool that
// isClone selects. The second row lies one unit back in z, with a random whole-number shift in x.
// Both rows keep the object's own height.
int LineController::PlaceRow(int step, bool secondRow) {
  ObjectPool* pool = nullptr;
  if (isClone)
    pool = ObjectPool::SharedInstance;
  else
    pool = EnemyPool::EnemyInstance;

  int placed = 0;
  int slots = 0;
  int64_t index = 1;
  while (true) {
    // With no pool, or no free object in it, this placement is skipped and the row goes on.
    vorn::SceneObject* clone = pool ? pool->GetPooledObject() : nullptr;
    if (clone) {
      const vorn::Vec3 point = TrailRecorded[static_cast<std::size_t>(index)];
      const vorn::Vec3 current = clone->position();
      if (secondRow) {
        const int r = vorn::Random::Range(-1, 1);
        clone->SetPosition({point.x + static_cast<float>(r), current.y, point.z - 1});
      } else {
        clone->SetPosition({point.x, current.y, point.z});
      }
      // Activation is what marks the object as in use; without it the next slot would get the same
      // one again.
      clone->SetActive(true);
      ++placed;
    }
    // Slots are counted even when nothing was placed, so the loop ends after numberOfClones turns
    // with an empty pool or a step of 0.
    ++slots;
    if (slots == numberOfClones) break;
    index += step;
    // A negative step (a negative maxTrailLength) would walk out of the buffer.
    if (index >= numberOfPositions || index < 0) break;
  }
  return placed;
}

void LineController::SpawnClones() {
  if (spawn) return;

  if (vorn::ParticleSystem* b = board.Get()) {
    b->startSize = vorn::MinMaxFloat(boardStartSize);
    b->Stop();
  }

  // Set before the rest of the release, so that a second trigger, such as a lifted finger after
  // the length limit, returns at the top.
  spawn = true;
  if (vorn::TrailRenderer* trail = trailRenderer.Get()) {
    trail->SetEnabled(false);
    // The rows are placed from the copies in TrailRecorded, so clearing the renderer does not lose
    // them.
    trail->Clear();
  }
  if (playerMaterial) playerMaterial->SetColor(deActiveColor);

  // The length becomes a divisor below; values up to 3 are replaced by 5, which rules out zero and
  // negatives and limits the spacing of short trails.
  int d = TruncateToInt(lineLength);
  if (d <= 3) d = 5;

  // A clone count below 1 would divide by zero; the trail still makes one clone a row then.
  if (numberOfClones < 1) numberOfClones = 1;
  // With fewer points than clones the quotient is 0 and so would the step be: 4 points for 6
  // clones become one clone per row and a count of 5.
  if (numberOfPositions / numberOfClones == 0) {
    numberOfClones = 1;
    numberOfPositions = numberOfPositions + 1;
  }
  // The extra point of a one-point trail must stay inside the buffer.
  if (numberOfPositions > MAX_POSITIONS) numberOfPositions = MAX_POSITIONS;

  // Points per clone, stretched by the ratio of maximum to actual length. For 60 points, 6 clones
  // and a maximum of 10, length 10 gives step 10 and indexes 1, 11, 21, 31, 41, 51; length 5 gives
  // step 20 and only 1, 21, 41. The product is 64-bit so that it cannot overflow before the
  // division.
  const int64_t wideStep = static_cast<int64_t>(numberOfPositions / numberOfClones) * TruncateToInt(maxTrailLength) / d;
  const int step =
      static_cast<int>(std::clamp<int64_t>(wideStep, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));

  int placed = 0;
  // PlaceRow reads index 1 without a check, so at least two points are required.
  if (numberOfPositions >= 2) {
    placed += PlaceRow(step, false);
    placed += PlaceRow(step, true);
  }

  if (!enemy) RunnerVibration::Vibrate(10);

  if (placed >= 1) {
    if (vorn::UIText* text = cloneDisplayText.Get()) text->text = "+" + std::to_string(placed);
    if (vorn::SceneObject* display = cloneDisplay.Get()) {
      display->SetActive(true);
      if (auto* show = display->GetComponent<vorn::UIShowAnimation>()) show->Play();
    }
  }

  lineLength = 0;
}

void LineController::EnableTrail() {
  if (vorn::ParticleSystem* b = board.Get()) {
    b->startSize = vorn::MinMaxFloat(boardStartSize);
    b->Play();
  }
  if (playerMaterial) playerMaterial->SetColor(activeColor);
  StartRoutine(EnableTrailRenderer());
}

vorn::Routine LineController::EnableTrailRenderer() {
  co_await vorn::WaitSeconds{0.2f};
  if (vorn::TrailRenderer* trail = trailRenderer.Get()) trail->SetEnabled(true);
  // Cleared only after the wait, so a finger lifted during the 0.2 s releases nothing.
  spawn = false;
}

}  // namespace VornRunner

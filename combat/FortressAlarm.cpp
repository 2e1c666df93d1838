/*
 * Polls the fortress's health each frame and treats a drop as a hit. The time of the latest hit
 * drives both effects, the fading alpha of the edge bars and the sideways swing of the number, so
 * a new hit restarts them.
 */
#include "combat/FortressAlarm.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(FortressAlarm, "")
void FortressAlarm::Reflect(vorn::TypeBuilder<FortressAlarm>& type) {
  type.Field("fortress", &FortressAlarm::fortress)
      .Field("number", &FortressAlarm::number)
      .Field("edges", &FortressAlarm::edges)
      .Field("flashColor", &FortressAlarm::flashColor)
      .Field("flashTime", &FortressAlarm::flashTime)
      .Field("shakeTime", &FortressAlarm::shakeTime)
      .Field("shakeAmount", &FortressAlarm::shakeAmount);
}

void FortressAlarm::OnFirstTick() {
  if (const vorn::SceneObject* n = number.Get()) numberAt_ = n->localPosition();
  for (const auto& edge : edges)
    if (vorn::UIRect* r = edge.Get()) r->color = {flashColor.r, flashColor.g, flashColor.b, 0};
}

float FortressAlarm::FlashLevel() const {
  // Also keeps the division below away from zero.
  if (flashTime <= 0) return 0;
  const double since = object().world().time().unscaledTime - hitAt_;
  return static_cast<float>(std::clamp(1 - since / flashTime, 0.0, 1.0));
}

void FortressAlarm::OnFrame() {
  const DestructableBox* box = fortress.Get();
  // A box that has left play took its last hit: it reads as nothing left.
  const float health = box && box->object().activeInHierarchy() ? box->remainingHealth() : 0;
  const double now = object().world().time().unscaledTime;
  // The starting value of -1 and the rise from 0 to full health at the fortress's first tick do
  // not count as hits.
  if (lastHealth_ > 0 && health < lastHealth_) {
    hitAt_ = now;
    ++hits_;
  }
  lastHealth_ = health;

  // With the default values, 0.15 s after a hit the level is 1 - 0.15 / 0.6 = 0.75 and the alpha
  // 0.7 * 0.75 = 0.525.
  const float flash = FlashLevel();
  for (const auto& edge : edges)
    if (vorn::UIRect* r = edge.Get()) r->color.a = flashColor.a * flash;

  if (vorn::SceneObject* n = number.Get()) {
    const double since = now - hitAt_;
    float dx = 0;
    if (shakeTime > 0 && since < shakeTime) {
      const auto fade = static_cast<float>(1 - since / shakeTime);
      dx = shakeAmount * fade * static_cast<float>(std::sin(since * 70.0));
    }
    // Offset from the stored rest position, so shakes never add up to a drift and dx = 0 puts the
    // number back.
    n->SetLocalPosition({numberAt_.x + dx, numberAt_.y, numberAt_.z});
  }
}

}  // namespace VornRunner

/*
 * Mirrors one DestructableBox onto a separate visual object. The first tick records the starting
 * colours, rotation and scales, and later frames work from those records, so effects never build
 * on their own results. Each late frame compares the box's health with the last reading; a drop
 * stamps a hit time, from which shake and flash fade. Once the box has fallen, StartCollapse
 * stamps a start time, and from then on the frame step only plays the collapse and no longer
 * follows the box.
 */
#include "combat/FortressLook.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(FortressLook, "")
void FortressLook::Reflect(vorn::TypeBuilder<FortressLook>& type) {
  type.Field("fortress", &FortressLook::fortress)
      .Field("healthBar", &FortressLook::healthBar)
      .Field("barWidth", &FortressLook::barWidth)
      .Field("hideOnFall", &FortressLook::hideOnFall)
      .Field("ruin", &FortressLook::ruin)
      .Field("flashColor", &FortressLook::flashColor)
      .Field("flashTime", &FortressLook::flashTime)
      .Field("flashStrength", &FortressLook::flashStrength)
      .Field("shakeAmount", &FortressLook::shakeAmount)
      .Field("shakeTime", &FortressLook::shakeTime)
      .Field("collapseTime", &FortressLook::collapseTime)
      .Field("collapseDepth", &FortressLook::collapseDepth)
      .Field("collapseTilt", &FortressLook::collapseTilt);
}

namespace {

// Goes depth first, an object before its children, and appends to `out` without clearing it.
void CollectRenderers(vorn::SceneObject& o, std::vector<vorn::MeshRenderer*>& out) {
  if (auto* r = o.GetComponent<vorn::MeshRenderer>()) out.push_back(r);
  for (vorn::SceneObject* child : o.children()) CollectRenderers(*child, out);
}

// Blends red, green and blue linearly and keeps the alpha of `a`. `t` is not clamped: 0.2 toward 1
// at 0.6 gives 0.68, and a `t` above 1 overshoots.
vorn::Rgba Mix(vorn::Rgba a, vorn::Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

}  // namespace

void FortressLook::OnFirstTick() {
  std::vector<vorn::MeshRenderer*> found;
  CollectRenderers(object(), found);
  parts_.clear();
  parts_.reserve(found.size());
  // Each part gets its own material, so one fortress's flash leaves the other's colours alone.
  for (vorn::MeshRenderer* r : found) parts_.push_back({r, r->material().color()});
  lookScale_ = object().localScale();
  baseRotation_ = object().rotation();
  if (const DestructableBox* box = fortress.Get()) fortressScale_ = box->object().localScale();
  // The ruin stays hidden until StartCollapse places and shows it.
  if (vorn::SceneObject* r = ruin.Get()) r->SetActive(false);
}

// Blends from the recorded colour, not the current one, so repeated hits cannot drift. An
// unchanged amount returns early, which spares the materials a write on frames without a flash.
void FortressLook::Flash(float amount) {
  if (amount == flashShown_) return;
  flashShown_ = amount;
  for (Part& p : parts_)
    if (vorn::MeshRenderer* r = p.renderer.Get())
      r->material().SetColor(Mix(p.color, flashColor, amount * flashStrength));
}

void FortressLook::StartCollapse() {
  const double now = object().world().time().unscaledTime;
  collapseStart_ = now;
  // The body sinks from where it was last drawn, which may include a shake offset, so it does not
  // jump.
  fallenAt_ = object().position();
  for (const auto& o : hideOnFall)
    if (vorn::SceneObject* target = o.Get()) target->SetActive(false);
  if (vorn::SceneObject* r = ruin.Get()) {
    // Only x and z come from the fall; the ruin keeps its own height.
    r->SetPosition({fallenAt_.x, r->position().y, fallenAt_.z});
    r->SetActive(true);
  }
  // The collapse branch returns before the per-frame Flash call, so a flash still in progress has
  // to be cleared here.
  Flash(0);
}

void FortressLook::OnLateFrame() {
  const DestructableBox* box = fortress.Get();
  const double now = object().world().time().unscaledTime;
  // Comes before the null check on the box, so the collapse still plays when the box is gone.
  if (collapseStart_ >= 0) {
    // Progress stops at 1, and a collapseTime of zero or less ends the fall at once. With the
    // defaults, 0.6 s in gives t = 0.5 and eased = 0.25, so the body is 1.25 down and tipped 3
    // degrees.
    const float t = collapseTime > 0 ? static_cast<float>(std::min(1.0, (now - collapseStart_) / collapseTime)) : 1;
    const float eased = t * t;  // slow at first, then it gives way
    const float rumble = (1 - t) * 0.15f * std::sin(static_cast<float>(now) * 60);
    object().SetPosition({fallenAt_.x + rumble, fallenAt_.y - collapseDepth * eased, fallenAt_.z});
    object().SetRotation(baseRotation_ * vorn::Quat::Euler(collapseTilt * eased, 0, collapseTilt * 0.5f * eased));
    return;
  }
  if (!box) return;
  const float remaining = box->remainingHealth();
  const bool standing = box->object().activeInHierarchy();
  // lastHealth_ starts at -1, so the first reading only sets the baseline. A rise in health is not
  // a hit.
  if (lastHealth_ >= 0 && remaining < lastHealth_) {
    ++hits_;
    hitAt_ = now;
  }
  lastHealth_ = remaining;
  // Empty health counts as a fall only after a hit, so a box that reads zero from the outset does
  // not collapse. An inactive box counts without one.
  if (!standing || (hits_ > 0 && remaining <= 0)) {
    StartCollapse();
    return;
  }

  // Follow the fortress: its place, and its pulse and shrink as a share of its first scale.
  vorn::Vec3 at = box->object().position();
  const vorn::Vec3 s = box->object().localScale();
  // A zero first scale yields 1 instead of a division by zero.
  const auto ratio = [](float now, float first) { return first != 0 ? now / first : 1.0f; };
  object().SetLocalScale({lookScale_.x * ratio(s.x, fortressScale_.x), lookScale_.y * ratio(s.y, fortressScale_.y),
                          lookScale_.z * ratio(s.z, fortressScale_.z)});
  const double since = now - hitAt_;
  // hitAt_ starts far in the past, so nothing shakes before the first hit. With the defaults,
  // 0.125 s after a hit the fade is 0.5 and x swings by up to 0.15.
  if (shakeTime > 0 && since < shakeTime) {
    const float fade = 1 - static_cast<float>(since / shakeTime);
    const auto phase = static_cast<float>(since * 55);
    at.x += shakeAmount * fade * std::sin(phase);
    at.z += shakeAmount * 0.5f * fade * std::cos(phase * 1.3f);
  }
  object().SetPosition(at);
  Flash(flashTime > 0 && since < flashTime ? 1 - static_cast<float>(since / flashTime) : 0);

  // Both health checks guard the share below; when either fails, the bar keeps its last size and
  // colour.
  if (vorn::UIRect* bar = healthBar.Get(); bar && box->health > 0 && remaining > 0) {
    // The two colour formulas meet at a share of 0.5, with red 1 and green 0.85. At 0.75 red is
    // 0.5; at 0.2 green is 0.34.
    const float share = std::clamp(remaining / box->health, 0.0f, 1.0f);
    bar->size.x = barWidth * share;
    // Green while strong, through yellow to red.
    bar->color = share > 0.5f ? vorn::Rgba{2 * (1 - share), 0.85f, 0.2f, 1} : vorn::Rgba{1, 1.7f * share, 0.15f, 1};
  }
}

}  // namespace VornRunner

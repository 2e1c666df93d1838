/*
 * Shows each tutorial tip once, when the run reaches a situation it applies to, and brings back a
 * swipe hint when a finger drags without steering. Saved settings fill done_ at the first tick,
 * and Show updates both. Each unpaused frame first watches the drag, then closes an expired tip,
 * and only with the panel free and the game started looks for the next one. Tip timing uses
 * unscaled time.
 */
#include "controls/FirstRunTips.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(FirstRunTips, "")
void FirstRunTips::Reflect(vorn::TypeBuilder<FirstRunTips>& type) {
  type.Field("player", &FirstRunTips::player)
      .Field("swipe", &FirstRunTips::swipe)
      .Field("trail", &FirstRunTips::trail)
      .Field("clonePickups", &FirstRunTips::clonePickups)
      .Field("shieldPickups", &FirstRunTips::shieldPickups)
      .Field("gate", &FirstRunTips::gate)
      .Field("panel", &FirstRunTips::panel)
      .Field("text", &FirstRunTips::text)
      .Field("swipeHint", &FirstRunTips::swipeHint)
      .Field("pickupTip", &FirstRunTips::pickupTip)
      .Field("releaseTip", &FirstRunTips::releaseTip)
      .Field("shieldTip", &FirstRunTips::shieldTip)
      .Field("gateTip", &FirstRunTips::gateTip)
      .Field("viewDistance", &FirstRunTips::viewDistance)
      .Field("gateDistance", &FirstRunTips::gateDistance)
      .Field("releaseLength", &FirstRunTips::releaseLength)
      .Field("showTime", &FirstRunTips::showTime)
      .Field("stillDragTime", &FirstRunTips::stillDragTime)
      .Field("sidewaysPixels", &FirstRunTips::sidewaysPixels);
}

void FirstRunTips::OnFirstTick() {
  settings_ = GameSettings::Load();
  for (int i = 0; i < kTipCount; ++i) done_[static_cast<std::size_t>(i)] = settings_.TipShown(kTipNames[i]);
  if (vorn::SceneObject* p = panel.Get()) p->SetActive(false);
}

// Measures along z only and ignores inactive objects and those level with or behind the runner.
// With the runner at z = 10 and a distance of 30, an active object at 35 counts and one at 45 does
// not.
bool FirstRunTips::AheadInView(const std::vector<vorn::Ref<vorn::SceneObject>>& objects, float distance) const {
  const vorn::SceneObject* runner = player.Get();
  if (!runner) return false;
  const float z = runner->position().z;
  for (const auto& ref : objects)
    if (const vorn::SceneObject* o = ref.Get(); o && o->activeInHierarchy()) {
      const float ahead = o->position().z - z;
      if (ahead > 0 && ahead <= distance) return true;
    }
  return false;
}

bool FirstRunTips::Matters(Tip tip) const {
  switch (tip) {
    case Tip::Pickup:
      return AheadInView(clonePickups, viewDistance);
    case Tip::Release: {
      const LineController* line = trail.Get();
      return line && !line->spent() && line->lineLength >= releaseLength;
    }
    case Tip::Shield:
      return AheadInView(shieldPickups, viewDistance);
    case Tip::Gate: {
      const vorn::SceneObject* runner = player.Get();
      const vorn::SceneObject* g = gate.Get();
      if (!runner || !g) return false;
      // Unlike the pickups, the gate counts by distance alone, whether or not it is active.
      const float ahead = g->position().z - runner->position().z;
      return ahead > 0 && ahead <= gateDistance;
    }
  }
  return false;
}

void FirstRunTips::Show(Tip tip) {
  const auto i = static_cast<std::size_t>(tip);
  // Marked even if the panel or text is missing, so the tip is not tried again every frame.
  done_[i] = true;
  ++shownCount_[i];
  showing_ = static_cast<int>(tip);
  shownAt_ = object().world().time().unscaledTime;
  // Indexed by the tip's number, so the order here must match Tip and kTipNames.
  const std::string* words[kTipCount] = {&pickupTip, &releaseTip, &shieldTip, &gateTip};
  if (vorn::UIText* t = text.Get()) t->SetText(*words[i]);
  if (vorn::SceneObject* p = panel.Get()) p->SetActive(true);
  // Loaded again before saving, so settings saved since the first tick are not overwritten by the
  // older copy.
  settings_ = GameSettings::Load();
  // The insert reports false for a name already in the set, which skips a needless save.
  if (settings_.tipsShown.insert(std::string(kTipNames[i])).second) GameSettings::Save(settings_);
}

void FirstRunTips::WatchDrag() {
  const vorn::Touch* finger = nullptr;
  // With no drag under way the first touch is taken; during one only the same finger matches, so a
  // second finger cannot take over.
  for (const vorn::Touch& t : vorn::Input::Touches())
    if (!dragging_ || t.fingerId == dragFinger_) {
      finger = &t;
      break;
    }
  const bool lifted =
      !finger || finger->phase == vorn::TouchPhase::Ended || finger->phase == vorn::TouchPhase::Canceled;
  // Scales the threshold with the UI, so steering takes a comparable swipe on different screen
  // sizes.
  const float steer = sidewaysPixels * vorn::UIElement::UIScale(vorn::Input::ScreenSize());
  if (lifted) {
    dragging_ = false;
  } else {
    if (!dragging_) {
      dragging_ = true;
      dragFinger_ = finger->fingerId;
      dragStill_ = 0;
      dragSideways_ = 0;
    }
    // Adds distances without their sign: 30 pixels right and 30 back count as 60, so weaving
    // counts as steering.
    dragSideways_ += std::fabs(finger->deltaPosition.x);
    // Only a moving finger drags: a resting one neither counts toward the hint nor away from it.
    const bool moved = finger->deltaPosition.x != 0 || finger->deltaPosition.y != 0;
    if (moved && dragSideways_ < steer) dragStill_ += object().world().time().unscaledDeltaTime;
  }
  vorn::SceneObject* hint = swipeHint.Get();
  if (!hint) return;
  // Must run before the counters are cleared at the end, since that reset would hide the fact that
  // the threshold was reached.
  if (hintBack_ && (!dragging_ || dragSideways_ >= steer)) {
    hintBack_ = false;
    hint->SetActive(false);
  } else if (!hintBack_ && dragging_ && dragStill_ >= stillDragTime) {
    // hintBack_ records that this code showed the hint, so a hint shown from elsewhere is not
    // hidden by the branch above.
    hintBack_ = true;
    hint->SetActive(true);
  }
  // Steering starts the count again.
  if (dragging_ && dragSideways_ >= steer) {
    // The hint can return in the same drag, but only after a fresh stillDragTime of movement that
    // stays under the threshold.
    dragStill_ = 0;
    dragSideways_ = 0;
  }
}

void FirstRunTips::OnFrame() {
  // Returning here also freezes the drag counters while time stands still.
  if (vorn::Time::TimeScale() <= 0) {
    // Paused or decided: no tips over the panels.
    if (vorn::SceneObject* p = panel.Get(); p && showing_ >= 0) p->SetActive(false);
    // A tip cut short this way is already marked done and does not come back.
    showing_ = -1;
    return;
  }
  WatchDrag();
  const double now = object().world().time().unscaledTime;
  if (showing_ >= 0 && now - shownAt_ >= showTime) {
    showing_ = -1;
    if (vorn::SceneObject* p = panel.Get()) p->SetActive(false);
  }
  // One tip at a time: a situation that arises meanwhile gets its tip only if it still holds once
  // the panel closes.
  if (showing_ >= 0) return;
  if (const SwipeControl* s = swipe.Get(); !s || !s->GameStarted()) return;
  // The numeric order of Tip is the priority: when several apply in the same frame, the lowest is
  // shown and the others wait.
  for (int i = 0; i < kTipCount; ++i) {
    const auto tip = static_cast<Tip>(i);
    if (!done_[static_cast<std::size_t>(i)] && Matters(tip)) {
      Show(tip);
      return;
    }
  }
}

}  // namespace VornRunner

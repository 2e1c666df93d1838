/*
 * Turns touches into button clicks. A touch that begins over a button takes a slot in presses_ for
 * its finger, and the click comes when that finger lifts over the same button. Slots persist
 * between calls to Run, since press and release usually fall in different frames.
 */
#include "engine/render/UIPointerPass.h"

#include "engine/core/Input.h"
#include "engine/render/UIElements.h"
#include "engine/scene/World.h"

namespace vorn {

namespace {

// The topmost shown, enabled button under a point (the last one made wins), found without
// allocating.
UIButton* ButtonAt(World& world, Vec2 point) {
  // Later matches overwrite earlier ones, so the last button visited is returned.
  UIButton* hit = nullptr;
  world.ForEachObject([&](SceneObject& o) {
    if (o.destroyed() || !o.activeInHierarchy()) return;
    for (const auto& c : o.components())
      if (auto* b = dynamic_cast<UIButton*>(c.get()); b && b->enabled() && b->Contains(point)) hit = b;
  });
  return hit;
}

}  // namespace

UIPointerPass::Press* UIPointerPass::Find(int fingerId) {
  for (Press& p : presses_)
    if (p.used && p.fingerId == fingerId) return &p;
  return nullptr;
}

void UIPointerPass::Run(World& world, const InputState& input) {
  for (const Touch& t : input.Touches()) {
    if (t.phase == TouchPhase::Began) {
      // A finger that still holds a slot reuses it; otherwise the first free one is taken.
      Press* press = Find(t.fingerId);
      if (!press)
        for (Press& p : presses_)
          if (!p.used && !press) press = &p;
      if (!press) continue;  // more fingers than a phone has
      UIButton* b = ButtonAt(world, t.position);
      // A touch that begins on no button leaves the slot free, so sliding onto a button later does
      // not click it.
      press->used = b != nullptr;
      press->fingerId = t.fingerId;
      // An id is kept instead of a pointer because the object may be destroyed before the finger
      // lifts.
      press->button = b ? b->object().id() : ObjectId{};
    } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      Press* press = Find(t.fingerId);
      if (!press) continue;
      // The slot is freed on release and on cancel alike, but a cancelled touch stops here without
      // a click.
      press->used = false;
      if (t.phase == TouchPhase::Canceled) continue;
      SceneObject* o = world.Resolve(press->button);
      UIButton* b = o && o->activeInHierarchy() ? o->GetComponent<UIButton>() : nullptr;
      // Checked again at release: the button may have been disabled or moved since the press.
      if (b && b->enabled() && b->Contains(t.position)) b->Click();
    }
  }
}

}  // namespace vorn

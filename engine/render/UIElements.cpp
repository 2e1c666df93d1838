/*
 * Works out where UI elements sit on screen, how large and opaque they are, and whether a point
 * hits them. Layout is in UI pixels and UIScale turns it into screen pixels, so placing and hit
 * testing share one factor. Show animations store just their start time; scale and opacity are
 * computed from the unscaled clock when asked for, with no update per frame.
 */
#include "engine/render/UIElements.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ScreenSize.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace vorn {

float UIElement::UIScale(Vec2 screen) {
  // The smaller ratio lets the whole reference layout fit: 1080×1440 gives min(2, 1.5) = 1.5. A
  // screen of zero size falls back to 1.
  const float fit = std::min(screen.x / kDefaultScreenSize.x, screen.y / kDefaultScreenSize.y);
  return fit > 0 ? fit : 1;
}

float UIElement::Scale() const { return UIScale(object().world().input().ScreenSize()); }

Vec2 UIElement::ScreenCenter() const {
  const InputState& input = object().world().input();
  const Vec2 screen = input.ScreenSize();
  const float k = UIScale(screen);
  if (worldSpace) return {screenOffset.x * k, screenOffset.y * k};
  const SafeInsets inset = input.safeInsets();
  const Vec2 safe{screen.x - inset.left - inset.right, screen.y - inset.top - inset.bottom};
  const Vec3 p = object().position();
  // The inset shifts the origin and the anchor spans the safe area, while the scale still comes
  // from the full screen. On 1080×1920 with a bottom inset of 120, anchor (0.5, 0) and position
  // (0, 100) give (540, 320).
  return {inset.left + anchor.x * safe.x + p.x * k, inset.bottom + anchor.y * safe.y + p.y * k};
}

// The nearest animation wins, starting with the element's own object; animations further up are
// not multiplied in.
float UIElement::DisplayScale() const {
  for (const SceneObject* o = &object(); o; o = o->parent())
    if (auto* show = o->GetComponent<UIShowAnimation>()) return show->CurrentScale();
  return 1;
}

float UIElement::DisplayAlpha() const {
  for (const SceneObject* o = &object(); o; o = o->parent())
    if (auto* show = o->GetComponent<UIShowAnimation>()) return show->CurrentAlpha();
  return 1;
}

// The edges count as inside. The show animation's scale is left out, so the hit area has its full
// size even while the element is still growing.
bool UIElement::Contains(Vec2 point) const {
  const Vec2 c = ScreenCenter();
  const float k = Scale();
  return std::fabs(point.x - c.x) <= size.x * 0.5f * k && std::fabs(point.y - c.y) <= size.y * 0.5f * k;
}

void UIButton::Click() {
  // The event is added before the handlers run, so it comes ahead of any event they add.
  object().world().events().Add("click", {{"object", object().fileId()}});
  onClick.Raise();
}

// Restarts the animation even in mid-run. Until the first Play, the start time lies far in the
// past, so the element reads as full size and, if it has a fadeTime, as already faded out.
void UIShowAnimation::Play() {
  ++plays_;
  startedAt_ = object().world().time().unscaledTime;
}

float UIShowAnimation::CurrentScale() const {
  if (duration <= 0) return 1;
  const double t = (object().world().time().unscaledTime - startedAt_) / duration;
  if (t >= 1) return 1;
  const float x = static_cast<float>(std::max(0.0, t));
  // Halfway, x = 0.5 gives 1 - 0.125 = 0.875, and an overshoot of 0.3 lifts that to 0.875 × 1.3 =
  // 1.14. The sine is zero at both ends, so the swing alters neither the start nor the final size.
  const float eased = 1 - (1 - x) * (1 - x) * (1 - x);  // ease out
  // A pop: a swing past full size that lands on 1 (about 1 + 0.7 × overshoot at its peak).
  return overshoot > 0 ? eased * (1 + overshoot * std::sin(3.14159265f * x)) : eased;
}

float UIShowAnimation::CurrentAlpha() const {
  if (fadeTime <= 0) return 1;
  // A negative duration counts as 0, as in CurrentScale. With duration 0.25, holdTime 1 and
  // fadeTime 0.5, the opacity 1.5 s after Play is 1 - 0.25 / 0.5 = 0.5.
  const double sinceShown = object().world().time().unscaledTime - startedAt_ - std::max(0.0f, duration) - holdTime;
  if (sinceShown <= 0) return 1;
  return static_cast<float>(std::max(0.0, 1 - sinceShown / fadeTime));
}

VORN_REGISTER_COMPONENT(UIElement, "")
void UIElement::Reflect(TypeBuilder<UIElement>& type) {
  type.Field("anchor", &UIElement::anchor)
      .Field("size", &UIElement::size)
      .Field("color", &UIElement::color)
      .Field("worldSpace", &UIElement::worldSpace)
      .Field("screenOffset", &UIElement::screenOffset);
}
VORN_REGISTER_COMPONENT(UIRect, "UIElement")
void UIRect::Reflect(TypeBuilder<UIRect>&) {}
VORN_REGISTER_COMPONENT(UIText, "UIElement")
void UIText::Reflect(TypeBuilder<UIText>& type) {
  type.Field("text", &UIText::text)
      .Field("fontSize", &UIText::fontSize)
      .Field("alignment", &UIText::alignment)
      .Field("outline", &UIText::outline);
  type.Method("SetText", &UIText::SetText);
}
VORN_REGISTER_COMPONENT(UIButton, "UIElement")
void UIButton::Reflect(TypeBuilder<UIButton>& type) {
  type.Field("onClick", &UIButton::onClick).Field("label", &UIButton::label);
  type.Method("Click", &UIButton::Click);
}
VORN_REGISTER_COMPONENT(UIShowAnimation, "")
void UIShowAnimation::Reflect(TypeBuilder<UIShowAnimation>& type) {
  // The start time and play count are run state and are not listed as fields.
  type.Field("duration", &UIShowAnimation::duration)
      .Field("overshoot", &UIShowAnimation::overshoot)
      .Field("holdTime", &UIShowAnimation::holdTime)
      .Field("fadeTime", &UIShowAnimation::fadeTime);
  type.Method("Play", &UIShowAnimation::Play);
}

}  // namespace vorn

#pragma once
#include <string>

#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/Signal.h"

namespace vorn {

/// Screen-space UI, laid out in UI pixels: the pixels of the 540×960 portrait reference screen.
/// On another screen one UI pixel is `UIScale` screen pixels, so the layout keeps its
/// proportions on a phone whatever its pixel density. An element's centre on screen, in screen
/// pixels (x right, y up), is `anchor` × screen size + its object's world position (x, y) in UI
/// pixels; so an element with the default anchor (0, 0) is placed by its object's position.
/// Hidden with its object. Where the screen has unsafe edges (`InputState::SetSafeInsets`), anchors
/// are fractions of the safe area inside them instead.
class UIElement : public SceneComponent {
  VORN_COMPONENT(UIElement);

 public:
  /// Fraction of the screen's safe area, 0..1 per axis.
  Vec2 anchor;
  /// UI pixels.
  Vec2 size{100, 100};
  Rgba color{1, 1, 1, 1};
  /// Drawn where its object is seen by the camera (a label over a pick-up, say) instead of
  /// at a screen position; `anchor` is then ignored.
  bool worldSpace = false;
  /// UI pixels added to a world-space element's place on screen, so that labels over one spot
  /// (a bar and its number) keep their spacing at every distance.
  Vec2 screenOffset;
  /// Centre on screen, screen pixels, for the current screen size (a world-space element's
  /// offset from the spot it is drawn at).
  Vec2 ScreenCenter() const;
  /// Screen pixels per UI pixel on this world's screen.
  float Scale() const;
  /// Screen pixels per UI pixel on a screen of `screen` pixels: the reference screen's fit
  /// into it (1 on 540×960; on a 390×844 phone at 3 device pixels per CSS pixel, 2.17).
  static float UIScale(Vec2 screen);
  /// Scale factor from a running show animation (1 when none).
  float DisplayScale() const;
  /// Opacity factor from a show animation that fades out (1 when none), 0..1.
  float DisplayAlpha() const;
  bool Contains(Vec2 screenPoint) const;
};

/// A screen-space rectangle (images, joystick base and knob).
class UIRect : public UIElement {
  VORN_COMPONENT(UIRect);
};

/// On-screen text, drawn in DejaVu Sans.
class UIText : public UIElement {
  VORN_COMPONENT(UIText);

 public:
  std::string text;
  /// UI pixels.
  float fontSize = 36;
  /// Width of a dark outline around each glyph, UI pixels (0: the soft drop shadow only).
  float outline = 0;
  /// 0 left, 1 centre, 2 right of the centre point.
  int alignment = 1;
  void SetText(std::string value) { text = std::move(value); }
};

/// A rectangle that raises `onClick` when clicked or tapped.
class UIButton : public UIElement {
  VORN_COMPONENT(UIButton);

 public:
  Signal<> onClick;
  std::string label;
  /// What a click does: raises onClick.
  void Click();
};

/// The UI animation of an element: Play runs a short scale-up from 0 to 1, optionally
/// overshooting (a pop), then holds; with a `fadeTime` it fades out after `holdTime`.
class UIShowAnimation : public SceneComponent {
  VORN_COMPONENT(UIShowAnimation);

 public:
  /// Seconds of the scale-up (unscaled time).
  float duration = 0.25f;
  /// How far past full size the scale-up swings before it settles (0: no swing; 0.3 peaks near 1.2).
  float overshoot = 0;
  /// Seconds the element stays fully shown after the scale-up, before fading (unscaled time).
  float holdTime = 0;
  /// Seconds of the fade to transparent after the hold; 0 keeps the element shown.
  float fadeTime = 0;
  void Play();
  int playCount() const { return plays_; }
  /// Scale of the element now: 0 at Play, 1 when settled (above 1 while overshooting).
  float CurrentScale() const;
  /// 0..1 opacity of the element now: 1 until the fade, 0 after it.
  float CurrentAlpha() const;

 private:
  int plays_ = 0;
  double startedAt_ = -1e9;
};

}  // namespace vorn

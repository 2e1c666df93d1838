#pragma once
#include <vector>

#include "combat/DestructableBox.h"
#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/UIElements.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"

namespace VornRunner {

/// What a fortress looks like: the towers, walls and flag under this object follow the
/// fortress's place and its pulse and shrink, flash and shake at each hit, and sink in ruins
/// when it falls, while a health bar over it shows what is left. It sits on its own object
/// beside the fortress, so the collapse plays on after the fortress has left play; hits and
/// the collapse run on real time, as scaled time stops when a fortress falls.
class FortressLook : public vorn::SceneComponent {
  VORN_COMPONENT(FortressLook);

 public:
  vorn::Ref<DestructableBox> fortress;
  /// The bar's fill (a world-space rectangle), `barWidth` pixels wide at full health.
  vorn::Ref<vorn::UIRect> healthBar;
  float barWidth = 120;
  /// Hidden when the fortress falls (the bar, the health text).
  std::vector<vorn::Ref<vorn::SceneObject>> hideOnFall;
  /// Shown when the fortress falls (rubble, dust), placed where it fell.
  vorn::Ref<vorn::SceneObject> ruin;
  /// Colour the body flashes to on a hit, and for how long (seconds).
  vorn::Rgba flashColor{1, 1, 1, 1};
  float flashTime = 0.15f;
  /// How far toward `flashColor` a hit takes the colours (0..1).
  float flashStrength = 0.6f;
  /// Metres and seconds of the shake on a hit.
  float shakeAmount = 0.3f;
  float shakeTime = 0.25f;
  /// Seconds the collapse takes and how far the body sinks (metres) and tips (degrees).
  float collapseTime = 1.2f;
  float collapseDepth = 5;
  float collapseTilt = 12;

  void OnFirstTick() override;
  void OnLateFrame() override;
  int hitCount() const { return hits_; }
  bool collapsing() const { return collapseStart_ >= 0; }

 private:
  void Flash(float amount);
  void StartCollapse();

  struct Part {
    vorn::Ref<vorn::MeshRenderer> renderer;
    vorn::Rgba color;
  };
  std::vector<Part> parts_;
  vorn::Vec3 lookScale_;
  vorn::Vec3 fortressScale_;
  vorn::Vec3 fallenAt_;
  vorn::Quat baseRotation_;
  float lastHealth_ = -1;
  double hitAt_ = -1e9;
  double collapseStart_ = -1;
  float flashShown_ = 0;
  int hits_ = 0;
};

}  // namespace VornRunner

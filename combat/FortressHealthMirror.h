#pragma once
#include "combat/DestructableBox.h"
#include "engine/render/UIElements.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"

namespace VornRunner {

/// Mirrors a fortress's remaining health in a HUD text, on its own: the fortress's own text
/// keeps its last standing value when it falls, while the HUD reads 0 for a fallen fortress.
class FortressHealthMirror : public vorn::SceneComponent {
  VORN_COMPONENT(FortressHealthMirror);

 public:
  vorn::Ref<DestructableBox> fortress;
  vorn::Ref<vorn::UIText> text;

  void OnFrame() override;
  /// What the HUD shows for the fortress now: its full health before its first tick, its
  /// remaining health while it stands, 0 from the lethal hit on.
  float Shown() const;

 private:
  bool seenStanding_ = false;
  float lastShown_ = -1;
};

}  // namespace VornRunner

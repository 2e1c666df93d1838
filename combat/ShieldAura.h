#pragma once
#include <vector>

#include "combat/PlayerShield.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"

namespace VornRunner {

/// Shows a runner's shield: while the shield on this object is up, the aura glows around the
/// runner and a ring of segments at its feet goes out one by one over the shield's time, so the
/// last segment goes out as the shield drops. It only watches the shield.
class ShieldAura : public vorn::SceneComponent {
  VORN_COMPONENT(ShieldAura);

 public:
  /// The glow, shown while the shield is up.
  vorn::Ref<vorn::SceneObject> aura;
  /// The ring's segments, in the order they go out.
  std::vector<vorn::Ref<vorn::SceneObject>> ringSegments;
  /// Seconds of scaled time a shield lasts (a shield pick-up's grant).
  float duration = 5;

  void OnFirstTick() override;
  /// After the frame's steps, so the aura goes the frame the shield drops.
  void OnLateFrame() override;
  bool shown() const { return up_; }
  /// Segments lit now.
  int litSegments() const { return lit_; }

 private:
  void Show(int lit);

  vorn::Ref<PlayerShield> shield_;
  bool up_ = false;
  float upAt_ = 0;
  int lit_ = -1;
};

}  // namespace VornRunner

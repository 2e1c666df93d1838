#pragma once
#include "combat/DestructableBox.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"

namespace VornRunner {

/// Shows the fortress that fell: when a fortress leaves play the camera cuts to a view of it,
/// so the defeat screen stands over the player's fallen fortress and the victory screen over
/// the enemy's.
class OutcomeView : public vorn::SceneComponent {
  VORN_COMPONENT(OutcomeView);

 public:
  vorn::Ref<vorn::SceneObject> camera;
  vorn::Ref<DestructableBox> ally;
  vorn::Ref<DestructableBox> enemy;
  /// Where the camera goes from a fallen fortress, metres along the track toward the other
  /// side (the track runs +z from the player's fortress to the enemy's), and up.
  float viewDistance = 40;
  float viewHeight = 18;
  /// Metres below the fortress the camera aims at, so the fortress stands in the upper part of
  /// the screen, above the outcome panel.
  float viewDrop = 11;

  void OnCreate() override;
  /// Cuts the camera to look at `fortress` from the side of the track `toward` points to.
  void ShowFallen(const DestructableBox& fortress, float toward);
  bool cut() const { return cut_; }

 private:
  bool cut_ = false;
};

}  // namespace VornRunner

#pragma once
#include <vector>

#include "combat/DestructableBox.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/render/UIElements.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"

namespace VornRunner {

/// Tells the player that their fortress is under attack: at each hit the screen's edges flash
/// and the fortress's HUD number shakes. Runs on real time, so the last hit still shows after
/// the fortress falls and scaled time stops.
class FortressAlarm : public vorn::SceneComponent {
  VORN_COMPONENT(FortressAlarm);

 public:
  vorn::Ref<DestructableBox> fortress;
  /// The HUD number's object, shaken sideways around where it stands.
  vorn::Ref<vorn::SceneObject> number;
  /// The screen-edge bars, kept transparent between hits.
  std::vector<vorn::Ref<vorn::UIRect>> edges;
  vorn::Rgba flashColor{1, 0.2f, 0.15f, 0.7f};
  /// Seconds (real time) of the flash's fade and of the shake.
  float flashTime = 0.6f;
  float shakeTime = 0.45f;
  /// UI pixels of the shake at its strongest.
  float shakeAmount = 9;

  void OnFirstTick() override;
  void OnFrame() override;
  int hitCount() const { return hits_; }
  /// 0..1: how strong the flash is now.
  float FlashLevel() const;

 private:
  float lastHealth_ = -1;
  double hitAt_ = -1e9;
  vorn::Vec3 numberAt_;
  int hits_ = 0;
};

}  // namespace VornRunner

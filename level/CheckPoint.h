#pragma once

#include "engine/scene/SceneComponent.h"

namespace vorn {
class SceneObject;
}

namespace VornRunner {

/// A trigger volume along the level: when the player character enters it, it
/// becomes the level manager's last checkpoint, the restart point after a death.
class CheckPoint : public vorn::SceneComponent {
  VORN_COMPONENT(CheckPoint);

 public:
  void OnTriggerEntry(vorn::Collider& other) override;

 private:
  void EnteredBy(const vorn::SceneObject& other);
};

}  // namespace VornRunner

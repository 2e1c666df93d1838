#pragma once
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"

namespace VornRunner {

/// A small touch-driven mover: each frame a finger moves sideways by more than `minMove`
/// pixels, the `line` object moves along its own forward axis by the finger's horizontal screen
/// coordinate, in pixels taken as metres.
class DrawLine : public vorn::SceneComponent {
  VORN_COMPONENT(DrawLine);

 public:
  /// Pixels.
  float minMove = 0.7f;
  vorn::Ref<vorn::SceneObject> line;

  void OnFrame() override;
};

}  // namespace VornRunner

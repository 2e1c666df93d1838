#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"

namespace VornRunner {

/// Scrolls the "_MainTex" texture of its object's renderer vertically: the offset
/// is (0, game time * scrollSpeed), on the renderer's own copy of its material.
class MaterialMover : public vorn::SceneComponent {
  VORN_COMPONENT(MaterialMover);

 public:
  /// Texture lengths per second.
  float scrollSpeed = 0.5F;
  /// The renderer on this object; taken at the first-tick step.
  vorn::Ref<vorn::Renderer> rend;

  void OnFirstTick() override;
  void OnFrame() override;
};

}  // namespace VornRunner

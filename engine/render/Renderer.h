#pragma once
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/SceneComponent.h"

namespace vorn {

/// Something drawn with a material. Disabling the component hides it.
class Renderer : public SceneComponent {
  VORN_COMPONENT(Renderer);

 public:
  /// The material shared with every renderer that uses it (copies of a template share it).
  MaterialPtr sharedMaterial;
  /// This renderer's own copy of its material, made on first use; changing it changes only
  /// this renderer.
  Material& material();
  bool hasOwnMaterial() const { return ownMaterial_; }
  /// World-space bounds of what is drawn.
  virtual Bounds bounds() const;

 protected:
  bool ownMaterial_ = false;
};

}  // namespace vorn

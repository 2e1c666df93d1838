#pragma once
#include <string>

#include "engine/render/Renderer.h"

namespace vorn {

/// Draws a mesh with its material: the MeshFilter's mesh on the same object, else the
/// built-in shape named by `shape`.
class MeshRenderer : public Renderer {
  VORN_COMPONENT(MeshRenderer);

 public:
  /// Built-in shape used when the object has no MeshFilter.
  std::string shape = "box";
  /// The mesh drawn, or nullptr for the built-in `shape`.
  const Mesh* mesh() const;
  Bounds bounds() const override;
};

/// Draws the jointed runner figure, posed by the Animator on its object or a parent.
class SkinnedMeshRenderer : public Renderer {
  VORN_COMPONENT(SkinnedMeshRenderer);

 public:
  /// Figure height, metres. First: a crowd's draw list reads it for every figure each frame,
  /// with the enabled flag and the material just before it.
  float height = 1.8f;
  /// Which figure: "runner".
  std::string figure = "runner";
  Bounds bounds() const override;
};

}  // namespace vorn

#pragma once
#include <string>

#include "engine/render/Mesh.h"
#include "engine/scene/SceneComponent.h"

namespace vorn {

/// Holds the mesh its object's MeshRenderer draws: a built-in shape by name, or a procedural
/// mesh that code fills through mesh().
class MeshFilter : public SceneComponent {
  VORN_COMPONENT(MeshFilter);

 public:
  /// "box", "sphere", "capsule", "plane", "cylinder", or "" for a procedural mesh.
  std::string shape = "box";
  /// This object's own mesh, made on first use (built-in shape named by `shape`).
  Mesh& mesh();
  const Mesh* currentMesh() const { return mesh_.get(); }
  MeshPtr sharedMesh() const { return mesh_; }

 private:
  MeshPtr mesh_;
};

}  // namespace vorn

/*
 * Makes the mesh on first use; shape is read only then, so later changes to it do not reach the
 * mesh.
 */
#include "engine/render/MeshFilter.h"

#include "engine/scene/Reflect.h"

namespace vorn {

Mesh& MeshFilter::mesh() {
  if (!mesh_) {
    mesh_ = std::make_shared<Mesh>();
    mesh_->builtin = shape;
  }
  return *mesh_;
}

VORN_REGISTER_COMPONENT(MeshFilter, "")
void MeshFilter::Reflect(TypeBuilder<MeshFilter>& type) { type.Field("shape", &MeshFilter::shape); }

}  // namespace vorn

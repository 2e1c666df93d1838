#include "scenery/RoadGenerator.h"

#include "engine/math/Quat.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(RoadGenerator, "")

void RoadGenerator::Reflect(vorn::TypeBuilder<RoadGenerator>& type) {
  type.Field("roadPrefab", &RoadGenerator::roadPrefab)
      .Field("size", &RoadGenerator::size)
      .Field("roadSize", &RoadGenerator::roadSize)
      .Field("position", &RoadGenerator::position);
  type.Method("GenerateRoad", &RoadGenerator::GenerateRoad);
}

void RoadGenerator::OnFirstTick() {
  // A piece without a mesh renderer has no length: its copies would stack up.
  const vorn::SceneObject* piece = roadPrefab.Get();
  const vorn::MeshRenderer* renderer = piece != nullptr ? piece->GetComponent<vorn::MeshRenderer>() : nullptr;
  roadSize = renderer != nullptr ? renderer->bounds().size().z : 0.0F;
  GenerateRoad();
}

void RoadGenerator::GenerateRoad() {
  if (size < 0) {
    return;
  }
  for (int32_t i = 0; i <= size; ++i) {
    // Read again at every piece: the template may be destroyed meanwhile.
    const vorn::SceneObject* piece = roadPrefab.Get();
    if (piece == nullptr) {
      return;
    }
    vorn::SceneObject& copy = object().world().Spawn(*piece, position, vorn::Quat::Identity(), nullptr);
    copy.SetActive(true);
    position.z += roadSize;
  }
}

}  // namespace VornRunner

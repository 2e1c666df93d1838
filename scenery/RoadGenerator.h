#pragma once

#include <cstdint>

#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneComponent.h"

namespace vorn {
class SceneObject;
}

namespace VornRunner {

/// Lays copies of a road piece end to end along +z. At its first tick it measures
/// the piece (the z extent of the world bounds of the template's mesh renderer)
/// and lays size + 1 pieces from `position` on; `position` keeps advancing, so a
/// later GenerateRoad() continues the road.
class RoadGenerator : public vorn::SceneComponent {
  VORN_COMPONENT(RoadGenerator);

 public:
  /// The road piece; it carries a mesh renderer.
  vorn::Ref<vorn::SceneObject> roadPrefab;
  /// Number of pieces minus one; negative lays nothing.
  int32_t size = 0;
  /// World position of the next piece, metres.
  vorn::Vec3 position;

  void OnFirstTick() override;

  /// Lays size + 1 pieces at `position`, each one road length further along z.
  /// Each piece is spawned with no rotation and no parent and is active (also
  /// when the template itself is an inactive object).
  void GenerateRoad();

  float RoadSize() const { return roadSize; }

 private:
  /// Length of one piece along z, metres; measured at the first-tick step.
  float roadSize = 0.0F;
};

}  // namespace VornRunner

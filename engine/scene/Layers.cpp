/*
 * Resolves layer names through the project of whichever world is current at the call.
 */
#include "engine/scene/Layers.h"

#include "engine/scene/World.h"

namespace vorn {

namespace Layers {
int NameToLayer(std::string_view layerName) { return World::Current().project().LayerByName(layerName); }
uint32_t MaskOf(std::string_view layerName) {
  const int layer = NameToLayer(layerName);
  // Layer 3 gives 8.
  return layer < 0 ? 0u : (1u << layer);
}
}  // namespace Layers

}  // namespace vorn

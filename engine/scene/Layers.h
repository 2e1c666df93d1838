#pragma once
#include <cstdint>
#include <string_view>

namespace vorn {

/// Layer names and masks of the current world's project.
namespace Layers {
/// 1 shifted left by the layer's number; 0 when no layer has the name.
uint32_t MaskOf(std::string_view layerName);
int NameToLayer(std::string_view layerName);
}  // namespace Layers

}  // namespace vorn

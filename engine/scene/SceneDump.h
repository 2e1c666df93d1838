#pragma once
#include <nlohmann/json.hpp>

namespace vorn {

class World;
class SceneObject;

/// Every live object of the world, in creation order: id, name, tag, layer, active, world
/// position, world rotation (Euler degrees), local scale, and each component's type, enabled
/// flag and reflected fields.
nlohmann::json DumpWorld(const World& world);
nlohmann::json DumpObject(const SceneObject& object);

}  // namespace vorn

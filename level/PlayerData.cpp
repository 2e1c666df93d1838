/*
 * Builds the save record from a manager's current level and points, or from explicit values,
 * moving the level string.
 */
#include "level/PlayerData.h"

#include <utility>

#include "level/GameManager.h"

namespace VornRunner {

PlayerData::PlayerData(const GameManager& manager) : level(manager.currentLevel), points(manager.currentPoints) {}

PlayerData::PlayerData(std::optional<std::string> level_, int32_t points_)
    : level(std::move(level_)), points(points_) {}

}  // namespace VornRunner

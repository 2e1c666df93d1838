#pragma once

namespace VornRunner {

/// The collision layers that carry the game's rules. Scene files put objects on them by number.
namespace GameLayers {
/// Runners that take pick-ups and register checkpoints: the player's character and any
/// opposing runner.
inline constexpr int kRunner = 8;
inline constexpr int kAllyClone = 10;
/// Enemy clones; also the shield's default enemy layer.
inline constexpr int kEnemyClone = 11;
/// Fortresses and anything else that takes damage through `DamageInterface`.
inline constexpr int kDamageable = 12;
}  // namespace GameLayers

}  // namespace VornRunner

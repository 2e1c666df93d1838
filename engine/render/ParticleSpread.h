#pragma once
#include <cstdint>

namespace vorn {

/// The generator behind the spread of every particle (directions, speeds, lifetimes, sizes),
/// shared by the particle systems and the burst emitter. It is its own, so effects never shift
/// the game's random draws; seeding it makes the particles of a run repeat exactly.
namespace ParticleSpread {
/// Starts the sequence again from `seed` (the program starts at 12345).
void Seed(uint32_t seed);
/// The next value in [0, 1].
float Unit();
}  // namespace ParticleSpread

}  // namespace vorn

#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace vorn {

/// A 128-bit identifier, printed as 32 lower-case hex digits in 8-4-4-4-12 groups.
struct Guid {
  std::array<uint8_t, 16> bytes{};
  std::string ToString() const;
  bool operator==(const Guid&) const = default;
};

/// The one seeded generator of the game (xoshiro128**). Every random draw of game code goes
/// through it, so a seeded run repeats exactly.
namespace Random {
void Seed(uint64_t seed);
/// An integer in [min, max), max excluded; min itself when the two are equal (or max < min).
int Range(int min, int max);
/// A float in [min, max], both ends included.
float Range(float min, float max);
/// A float in [0, 1].
float Value();
uint32_t NextU32();
/// A fresh random identifier, drawn from the same generator.
Guid NewGuid();
}  // namespace Random

}  // namespace vorn

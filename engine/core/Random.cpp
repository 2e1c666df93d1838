/*
 * Keeps one shared xoshiro128** state and turns its 32-bit outputs into integers, floats and
 * identifiers. The public functions reach that state through a single accessor, which starts it
 * from seed 0 on first use; a later Seed call restarts the sequence. Because the state is shared,
 * adding, removing or reordering a draw changes the results of the draws after it.
 */
#include "engine/core/Random.h"

#include <cstdio>

namespace vorn {
namespace {

struct Xoshiro128 {
  // The four words must not all be zero: the shifts and XORs in Next would then keep them at zero
  // for good.
  uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};

  static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

  uint32_t Next() {
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
  }

  void Seed(uint64_t seed) {
    // splitmix64 spreads any seed, 0 included, over the whole state
    for (int i = 0; i < 4; i += 2) {
      seed += 0x9E3779B97F4A7C15ull;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      z ^= z >> 31;
      s[i] = static_cast<uint32_t>(z);
      s[i + 1] = static_cast<uint32_t>(z >> 32);
    }
  }
};

Xoshiro128& Generator() {
  static Xoshiro128 generator = [] {
    Xoshiro128 g;
    g.Seed(0);
    return g;
  }();
  return generator;
}

}  // namespace

std::string Guid::ToString() const {
  char text[37];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return text;
}

namespace Random {

void Seed(uint64_t seed) { Generator().Seed(seed); }

uint32_t NextU32() { return Generator().Next(); }

int Range(int min, int max) {
  // An empty range returns before drawing, so it does not advance the sequence.
  if (max <= min) return min;
  // Widening before subtracting keeps a span such as INT_MIN to INT_MAX from overflowing. The
  // upper half of the product then scales the draw: in Range(0, 10) a draw of 0x80000000 gives 5.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Lemire's multiply-shift: unbiased enough for game draws and platform independent
  const uint64_t draw = (static_cast<uint64_t>(NextU32()) * span) >> 32;
  return static_cast<int>(min + static_cast<int64_t>(draw));
}

float Value() {
  // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out
  return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float Range(float min, float max) { return min + (max - min) * Value(); }

Guid NewGuid() {
  Guid id;
  for (int i = 0; i < 16; i += 4) {
    // Uses four draws, each split low byte first so the bytes do not depend on the machine's byte
    // order.
    const uint32_t v = NextU32();
    id.bytes[i] = static_cast<uint8_t>(v);
    id.bytes[i + 1] = static_cast<uint8_t>(v >> 8);
    id.bytes[i + 2] = static_cast<uint8_t>(v >> 16);
    id.bytes[i + 3] = static_cast<uint8_t>(v >> 24);
  }
  id.bytes[6] = static_cast<uint8_t>((id.bytes[6] & 0x0F) | 0x40);  // version 4
  id.bytes[8] = static_cast<uint8_t>((id.bytes[8] & 0x3F) | 0x80);  // variant 1
  return id;
}

}  // namespace Random
}  // namespace vorn

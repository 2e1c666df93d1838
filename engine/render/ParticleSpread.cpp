/*
 * Steps a linear congruential generator held in one shared word and maps its top 24 bits to a
 * float, so both 0 and 1 can come out.
 */
#include "engine/render/ParticleSpread.h"

namespace vorn::ParticleSpread {

namespace {
uint32_t gState = 12345u;
}  // namespace

void Seed(uint32_t seed) { gState = seed; }

float Unit() {
  gState = gState * 1664525u + 1013904223u;
  return static_cast<float>(gState >> 8) / 16777215.0f;
}

}  // namespace vorn::ParticleSpread

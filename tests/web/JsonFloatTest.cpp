#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/scene/Reflect.h"

namespace {

// What the dump wrote before: the double with float to_chars' shortest form. The browser's
// libc++ has no float to_chars, so the dump's own conversion must give the same double.
double ShortestViaToChars(float v) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  double d = v;
  std::from_chars(buffer, result.ptr, d);
  return d;
}

float FromBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

TEST(JsonFloat, MatchesShortestRoundTripForm) {
  const float cases[] = {0.3f,
                         0.1f,
                         1.0f / 3,
                         100.0f,
                         1e-7f,
                         123456.79f,
                         16777216.0f,
                         -2.5f,
                         9.999999f,
                         0.5f,
                         std::numeric_limits<float>::min(),
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::max(),
                         -std::numeric_limits<float>::max(),
                         8388609.0f};
  for (float v : cases) EXPECT_EQ(vorn::detail::JsonFloat(v), ShortestViaToChars(v)) << v;
}

TEST(JsonFloat, MatchesAtPowersOfTwoAndOverRandomBits) {
  // Just above a power of two the gap below is half the gap above: where the nearest short form
  // may not read back.
  for (int e = -149; e <= 127; ++e) {
    const float p = std::ldexp(1.0f, e);
    const float up = std::nextafter(p, std::numeric_limits<float>::infinity());
    for (float v : {p, std::nextafter(p, 0.0f), up}) {
      if (!std::isfinite(v)) continue;
      ASSERT_EQ(vorn::detail::JsonFloat(v), ShortestViaToChars(v)) << v;
    }
  }
  uint32_t state = 12345;
  for (int i = 0; i < 200000; ++i) {
    state = state * 1664525u + 1013904223u;
    const float v = FromBits(state);
    if (!std::isfinite(v)) continue;
    ASSERT_EQ(vorn::detail::JsonFloat(v), ShortestViaToChars(v)) << v;
  }
}

TEST(JsonFloat, ZeroKeepsItsSign) {
  EXPECT_EQ(vorn::detail::JsonFloat(0.0f), 0.0);
  EXPECT_TRUE(std::signbit(vorn::detail::JsonFloat(-0.0f)));
}

}  // namespace

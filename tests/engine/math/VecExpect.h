#pragma once

#include <gtest/gtest.h>

#include "engine/math/Vec3.h"

namespace vorn {

// Each component within `tol`, so a failure names the axis.
inline void ExpectVec3Near(Vec3 expected, Vec3 actual, float tol = 1e-5f) {
  EXPECT_NEAR(expected.x, actual.x, tol);
  EXPECT_NEAR(expected.y, actual.y, tol);
  EXPECT_NEAR(expected.z, actual.z, tol);
}

}  // namespace vorn

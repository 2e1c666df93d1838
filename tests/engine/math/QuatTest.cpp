/*
 * Fixes the rotation conventions by turning known vectors and comparing where they end up: the
 * sense of a turn, the Euler order and the order of a product. Later tests build on these, using
 * Euler angles or an axis and angle to state the rotation they expect. Rotations are mostly
 * compared by the angle between them, because a quaternion and its negation turn vectors alike.
 * Degenerate input such as a zero axis, parallel directions or a vertical pitch has its own rows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "tests/engine/math/VecExpect.h"

namespace vorn {
namespace {

// Comparing components would fail for q against -q, which are the same rotation. The tolerance is
// in degrees.
void ExpectSameRotation(Quat expected, Quat actual, float tolDegrees = 1e-2f) {
  EXPECT_LE(Quat::Angle(expected, actual), tolDegrees);
}

// A positive quarter turn about Up takes Forward to Right, and a negative one takes it to Left. An
// axis of length 5 turns no further than a unit one, and a zero axis gives no turn at all,
// whatever the angle.
TEST(QuatTest, AngleAxisTurnsClockwiseSeenFromTheAxis) {
  struct Case {
    float degrees;
    Vec3 axis, in, expected;
  };
  const std::vector<Case> cases = {
      {90, Vec3::Up(), Vec3::Forward(), Vec3::Right()},     {-90, Vec3::Up(), Vec3::Forward(), Vec3::Left()},
      {90, Vec3::Right(), Vec3::Up(), Vec3::Forward()},     {90, Vec3::Right(), Vec3::Forward(), Vec3::Down()},
      {90, Vec3::Forward(), Vec3::Right(), Vec3::Up()},     {180, Vec3::Up(), Vec3::Forward(), Vec3::Back()},
      {90, {0, 5, 0}, Vec3::Forward(), Vec3::Right()},  // axis is normalised
      {45, Vec3::Zero(), Vec3::Forward(), Vec3::Forward()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.degrees << " deg");
    ExpectVec3Near(c.expected, Quat::AngleAxis(c.degrees, c.axis) * c.in);
  }
}

// Each of the first rows combines two turns whose order changes the result, so a wrong order
// cannot pass by luck.
TEST(QuatTest, EulerAppliesZThenXThenY) {
  struct Case {
    Vec3 euler, in, expected;
  };
  const std::vector<Case> cases = {
      // Roll takes Right to Up, then yaw leaves Up alone. (Yaw first would give Back.)
      {{0, 90, 90}, Vec3::Right(), Vec3::Up()},
      // Pitch takes Forward to Down, then yaw leaves Down alone. (Yaw first would give Right.)
      {{90, 90, 0}, Vec3::Forward(), Vec3::Down()},
      // Roll takes Right to Up, then pitch takes Up to Forward. (Pitch first would give Up.)
      {{90, 0, 90}, Vec3::Right(), Vec3::Forward()},
      {{0, 90, 0}, Vec3::Forward(), Vec3::Right()},
      {{0, 0, 0}, {1, 2, 3}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectVec3Near(c.expected, Quat::Euler(c.euler) * c.in);
  }

  // The rightmost factor acts first: roll 70, then pitch 25, then yaw -40, which matches Euler's
  // x, y, z arguments of 25, -40, 70.
  const Quat composed =
      Quat::AngleAxis(-40, Vec3::Up()) * Quat::AngleAxis(25, Vec3::Right()) * Quat::AngleAxis(70, Vec3::Forward());
  ExpectSameRotation(composed, Quat::Euler(25, -40, 70), 1e-3f);
}

// Negative and large angles come back wrapped, so -10 reads as 350 and 720.5 as 0.5. Different
// angles can describe one rotation, so a caller cannot expect to read back what it passed in: a
// pitch of 100 returns as (80, 180, 180).
TEST(QuatTest, EulerAnglesRoundTripIntoZeroTo360) {
  struct Case {
    Vec3 in, expected;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{45, 300, 170}, {45, 300, 170}},
      {{80, 359, 1}, {80, 359, 1}},
      {{-89, 90, 180}, {271, 90, 180}},
      {{0, 720.5f, 0}, {0, 0.5f, 0}},
      // Pitch past the vertical is re-expressed with pitch in -90..90.
      {{100, 0, 0}, {80, 180, 180}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    const Vec3 e = Quat::Euler(c.in).EulerAngles();
    ExpectVec3Near(c.expected, e, 2e-3f);
    // The upper end is excluded, so a full turn has to read as 0 and not 360.
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
    }
  }
}

// At a vertical pitch, yaw and roll turn about the same line, so only their combination can be
// recovered. Roll is reported as 0 and yaw takes the rest: 30 - 20 = 10 at pitch 90, and 30 + 20 =
// 50 at pitch -90.
TEST(QuatTest, EulerAnglesAtGimbalLockFoldsRollIntoYaw) {
  struct Case {
    Vec3 in, expected;
  };
  const std::vector<Case> cases = {
      {{90, 30, 0}, {90, 30, 0}},
      {{90, 30, 20}, {90, 10, 0}},    // looking straight down, roll undoes yaw
      {{-90, 30, 20}, {270, 50, 0}},  // looking straight up, roll adds to yaw
      {{270, 0, 45}, {270, 45, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    const Quat q = Quat::Euler(c.in);
    const Vec3 e = q.EulerAngles();
    ExpectVec3Near(c.expected, e, 1e-2f);
    // The angles may differ from the input, but building a rotation from them again must give the
    // same one.
    ExpectSameRotation(q, Quat::Euler(e));
  }
}

// In a * b, b acts on the vector first. Lengths must survive the turn, which holds only while the
// quaternions stay at unit length; b's axis is deliberately not a unit vector.
TEST(QuatTest, ProductComposesRightToLeftAndInverseUndoes) {
  const Quat a = Quat::Euler(30, 45, 10);
  const Quat b = Quat::AngleAxis(70, {1, 2, -1});
  const std::vector<Vec3> vectors = {{1, 0, 0}, {0, 2, 0}, {1, -3, 5}, {-0.5f, 0.25f, 4}};
  for (const Vec3& v : vectors) {
    ExpectVec3Near(a * (b * v), (a * b) * v, 1e-4f);
    ExpectVec3Near(v, a.Inverse() * (a * v), 1e-4f);
    EXPECT_NEAR(v.Length(), (a * v).Length(), 1e-4f);
  }
  ExpectSameRotation(Quat::Identity(), a * a.Inverse(), 1e-2f);
  ExpectVec3Near(Vec3::Back(), (Quat::AngleAxis(90, Vec3::Up()) * Quat::AngleAxis(90, Vec3::Up())) * Vec3::Forward());
}

// Forward is kept and up gives way. For forward (0, 1, 1) and up (0, 1, 0), removing the part
// along forward leaves (0, 0.5, -0.5), which normalises to (0, 0.707107, -0.707107).
TEST(QuatTest, LookRotationBuildsForwardAndUpAxes) {
  struct Case {
    Vec3 forward, up, expectedForward, expectedUp;
  };
  const std::vector<Case> cases = {
      {{0, 0, 1}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}},
      {{1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, -3}, {0, 1, 0}, {0, 0, -1}, {0, 1, 0}},
      // Up is not perpendicular to forward: +y is the closest perpendicular direction.
      {{0, 0, 1}, {0, 1, 1}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 1}, {0, 1, 0}, {0, 0.707107f, 0.707107f}, {0, 0.707107f, -0.707107f}},
      {{0, 0, 1}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.forward.x << "," << c.forward.y << "," << c.forward.z);
    const Quat q = Quat::LookRotation(c.forward, c.up);
    ExpectVec3Near(c.expectedForward, q * Vec3::Forward());
    ExpectVec3Near(c.expectedUp, q * Vec3::Up());
  }

  ExpectVec3Near(Vec3::Right(), Quat::LookRotation(Vec3::Right()) * Vec3::Forward());
  // A zero forward has no direction to face, so the result is exactly the identity.
  EXPECT_EQ(Quat::Identity(), Quat::LookRotation(Vec3::Zero()));

  // Forward parallel to up (or a zero up) still yields a finite rotation facing forward.
  const std::vector<std::pair<Vec3, Vec3>> degenerate = {
      {{0, 1, 0}, {0, 1, 0}},
      {{0, -2, 0}, {0, 1, 0}},
      {{0, 0, -1}, {0, 0, 1}},
      {{1, 0, 0}, {0, 0, 0}},
  };
  // Up cannot be honoured in these rows, so the checks cover just the facing direction and the
  // unit length and leave the roll open.
  for (const auto& [forward, up] : degenerate) {
    const Quat q = Quat::LookRotation(forward, up);
    ExpectVec3Near(forward.Normalized(), q * Vec3::Forward());
    EXPECT_NEAR(1.0f, Quat::Dot(q, q), 1e-5f);
  }
}

// From 350 to 10 is 20 degrees through 0, so a step of 15 ends at 5 and a step of 30 stops at 10.
// A zero or negative step stays at the start and does not turn away from the target.
TEST(QuatTest, RotateTowardsTakesTheShortArcWithoutOvershoot) {
  struct Case {
    Vec3 from, to;
    float maxDegrees;
    Vec3 expectedEuler;
  };
  const std::vector<Case> cases = {
      {{0, 350, 0}, {0, 10, 0}, 5, {0, 355, 0}}, {{0, 350, 0}, {0, 10, 0}, 15, {0, 5, 0}},
      {{0, 350, 0}, {0, 10, 0}, 30, {0, 10, 0}}, {{0, 10, 0}, {0, 350, 0}, 5, {0, 5, 0}},
      {{0, 0, 0}, {60, 0, 0}, 20, {20, 0, 0}},   {{0, 0, 0}, {60, 0, 0}, 0, {0, 0, 0}},
      {{0, 0, 0}, {60, 0, 0}, -5, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.y << " -> " << c.to.y << " by " << c.maxDegrees);
    const Quat q = Quat::RotateTowards(Quat::Euler(c.from), Quat::Euler(c.to), c.maxDegrees);
    ExpectSameRotation(Quat::Euler(c.expectedEuler), q, 1e-2f);
  }

  // Within reach the result is the target itself, bit for bit.
  const Quat target = Quat::Euler(0, 10, 0);
  // Exact equality lets a caller test for arrival by comparing with the target, which a rounded
  // interpolation result could miss.
  EXPECT_EQ(target, Quat::RotateTowards(Quat::Euler(0, 350, 0), target, 30));
  EXPECT_NEAR(10.0f, Quat::RotateTowards(Quat::Euler(0, 350, 0), target, 30).EulerAngles().y, 1e-3f);
}

// The result lies between 0 and 180 and takes the shorter way, so a turn of 270 counts as 90. The
// loop swaps the arguments as well, because the order must not matter.
TEST(QuatTest, AngleBetweenRotations) {
  struct Case {
    Quat a, b;
    float degrees;
  };
  const Quat q = Quat::Euler(10, 20, 30);
  const std::vector<Case> cases = {
      {Quat::Identity(), Quat::Identity(), 0},
      {Quat::Identity(), Quat::AngleAxis(90, Vec3::Up()), 90},
      {Quat::Euler(0, 350, 0), Quat::Euler(0, 10, 0), 20},
      {Quat::Identity(), Quat::AngleAxis(180, Vec3::Right()), 180},
      {Quat::Identity(), Quat::AngleAxis(270, Vec3::Right()), 90},
      {q, Quat{-q.x, -q.y, -q.z, -q.w}, 0},  // q and -q are the same rotation
      {q, q * Quat::AngleAxis(33, {1, 1, 0}), 33},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.degrees, Quat::Angle(c.a, c.b), 1e-3f);
    EXPECT_NEAR(c.degrees, Quat::Angle(c.b, c.a), 1e-3f);
  }
}

// The arc from 340 to 20 is 40 degrees through 0, so a quarter of it gives 350 and half gives 0.
// Factors of 2 and -1 stop at the ends.
TEST(QuatTest, SlerpIsClampedAndFollowsTheShortArc) {
  struct Case {
    float t;
    float expectedYaw;
  };
  const Quat a = Quat::Euler(0, 340, 0);
  const Quat b = Quat::Euler(0, 20, 0);
  const std::vector<Case> cases = {{0, 340}, {0.25f, 350}, {0.5f, 0}, {1, 20}, {2, 20}, {-1, 340}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    ExpectSameRotation(Quat::Euler(0, c.expectedYaw, 0), Quat::Slerp(a, b, c.t), 1e-2f);
  }
}

// The angle comes back as the smaller, non-negative one, with the axis flipped where needed: 300
// about +x is 60 about -x. With no turn the axis cannot be recovered, and (1, 0, 0) stands in for
// it.
TEST(QuatTest, ToAngleAxisRecoversAngleAndAxis) {
  struct Case {
    float degrees;
    Vec3 axis;
    float expectedDegrees;
    Vec3 expectedAxis;
  };
  const std::vector<Case> cases = {
      {90, {0, 2, 0}, 90, {0, 1, 0}},
      {-90, {0, 1, 0}, 90, {0, -1, 0}},
      {300, {1, 0, 0}, 60, {-1, 0, 0}},
      {0, {0, 0, 1}, 0, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    // Starts at -1, which no row expects, so an output left unwritten fails even in the row that
    // expects 0.
    float degrees = -1;
    Vec3 axis;
    Quat::AngleAxis(c.degrees, c.axis).ToAngleAxis(degrees, axis);
    EXPECT_NEAR(c.expectedDegrees, degrees, 1e-3f);
    ExpectVec3Near(c.expectedAxis, axis);
  }
}

}  // namespace
}  // namespace vorn

/*
 * Checks the scalar, vector and colour helpers against tables of inputs and hand-worked results.
 * Most tests loop over a local table and name the failing row with a scoped trace. The rows lean
 * towards edges: wrapping past a period, zero lengths, steps that would overshoot and factors
 * outside 0 to 1. The damping tests also check the velocity, which the functions update in place
 * and which callers carry from one step to the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "tests/engine/math/VecExpect.h"

namespace vorn {
namespace {

constexpr float kTol = 1e-5f;

// Repeat wraps into 0 up to but not including m, so 3 with m = 3 gives 0 and -1 gives 2. PingPong
// folds over a period of 2m: 4 with m = 3 comes back to 2, and -1 mirrors to 1.
TEST(MathUtilTest, RepeatAndPingPongWrapNegativeAndLargeInputs) {
  struct Case {
    float a, m, repeat, pingPong;
  };
  const std::vector<Case> cases = {
      {0.0f, 3.0f, 0.0f, 0.0f}, {2.5f, 3.0f, 2.5f, 2.5f},          {3.0f, 3.0f, 0.0f, 3.0f},  {4.0f, 3.0f, 1.0f, 2.0f},
      {7.0f, 3.0f, 1.0f, 1.0f}, {-1.0f, 3.0f, 2.0f, 1.0f},         {-4.0f, 3.0f, 2.0f, 2.0f}, {-0.5f, 2.0f, 1.5f, 0.5f},
      {9.0f, 2.0f, 1.0f, 1.0f}, {-370.0f, 360.0f, 350.0f, 350.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "a=" << c.a << " m=" << c.m);
    EXPECT_NEAR(c.repeat, Repeat(c.a, c.m), kTol);
    EXPECT_NEAR(c.pingPong, PingPong(c.a, c.m), kTol);
  }
}

// The result lies above -180 and up to 180. An exact half turn stays +180, while 190 becomes 190 -
// 360 = -170, and whole turns drop out, as in -720 to 30.
TEST(MathUtilTest, DeltaAngleTakesTheShortWayRound) {
  struct Case {
    float current, target, expected;
  };
  const std::vector<Case> cases = {
      {0, 90, 90},    {90, 0, -90},   {350, 10, 20}, {10, 350, -20}, {0, 180, 180},
      {0, 190, -170}, {-720, 30, 30}, {45, 45, 0},   {0, -181, 179}, {1080, 1070, -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
    EXPECT_NEAR(c.expected, DeltaAngle(c.current, c.target), 1e-4f);
  }
}

// The helpers run while the table is being built, so each row holds a finished result and the
// label is what tells a failing row apart.
TEST(MathUtilTest, ScalarHelpers) {
  struct Case {
    float got, expected;
    const char* what;
  };
  const std::vector<Case> cases = {
      {Clamp(5, 0, 3), 3, "clamp high"},
      {Clamp(-1, 0, 3), 0, "clamp low"},
      {Clamp(2, 0, 3), 2, "clamp inside"},
      {Clamp01(1.5f), 1, "clamp01"},
      {Lerp(2, 4, 0.25f), 2.5f, "lerp"},
      {Lerp(2, 4, 2), 4, "lerp clamps t>1"},
      {Lerp(2, 4, -1), 2, "lerp clamps t<0"},
      {InverseLerp(2, 4, 3), 0.5f, "inverse lerp"},
      {InverseLerp(2, 4, 9), 1, "inverse lerp clamps"},
      {InverseLerp(2, 2, 2), 0, "a==b"},
      {MoveTowards(0, 10, 3), 3, "move up"},
      {MoveTowards(10, 0, 3), 7, "move down"},
      {MoveTowards(9, 10, 3), 10, "no overshoot"},
      {Sign(0), 1, "sign zero"},
      {Sign(-0.1f), -1, "sign negative"},
      {Sign(2), 1, "sign positive"},
      {kDeg2Rad * 180.0f, kPi, "deg2rad"},
      {kRad2Deg * kPi, 180, "rad2deg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(c.expected, c.got, kTol);
  }
  // The tolerance grows with the size of the values: a gap of 0.5 passes at a million, while 0.001
  // is too much at 1.
  EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
  EXPECT_TRUE(Approximately(1000000.0f, 1000000.5f));
  EXPECT_FALSE(Approximately(1.0f, 1.001f));
}

// Hand-computed first step of the spring: c=0, t=10, v=0, T=1, dt=0.1
//   w=2, x=0.2, k=1/(1+0.2+0.0192+0.00188)=0.818947, d=-10, s=-2,
//   v=(0+4)*k=3.275789, r=10+(-12)*k=0.172634
TEST(MathUtilTest, SmoothDampFloatStepAndOvershootRules) {
  struct Case {
    float current, target, velocity, smoothTime, dt;
    float expected, expectedVelocity;
    const char* what;
  };
  const std::vector<Case> cases = {
      {0, 10, 0, 1, 0.1f, 0.172634f, 3.275789f, "plain step toward target"},
      {10, 0, 0, 1, 0.1f, 9.827366f, -3.275789f, "mirror step downward"},
      // Large incoming velocity: raw result 13.11 passes the target -> lands on it, stops.
      {9, 10, 50, 1, 0.1f, 10, 0, "overshoot while rising snaps to target"},
      {1, 0, -50, 1, 0.1f, 0, 0, "overshoot while falling snaps to target"},
      // Smooth time 0 is raised to 0.0001: the spring all but arrives in one step
      // (k = 5.3137e-10, v = 2e8 * k).
      {0, 5, 0, 0, 0.1f, 4.999995f, 0.106274f, "zero smooth time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SmoothDamp takes the velocity by reference and writes the new one back, so it needs a copy
    // of the const row's value. After a snap to the target that value must be 0, or the next step
    // would carry on past it.
    float v = c.velocity;
    EXPECT_NEAR(c.expected, SmoothDamp(c.current, c.target, v, c.smoothTime, c.dt), 1e-4f);
    EXPECT_NEAR(c.expectedVelocity, v, 1e-4f);
  }
}

// Feeds position and velocity back in for 200 frames of 1/60 s, about 3.3 s or eleven smooth
// times. The fatal check inside the loop stops at the first frame that passes 10.
TEST(MathUtilTest, SmoothDampFloatConvergesWithoutPassingTarget) {
  float pos = 0, vel = 0;
  for (int i = 0; i < 200; ++i) {
    pos = SmoothDamp(pos, 10, vel, 0.3f, 1.0f / 60.0f);
    ASSERT_LE(pos, 10.0f);
  }
  EXPECT_NEAR(10.0f, pos, 1e-3f);
}

// The vector form judges overshoot on the whole move and not per axis. In the sideways case x
// drifts to 50 * 0.1 * 0.818947 = 4.094736 although its target is 0, and it is kept because y is
// still short of 10.
TEST(MathUtilTest, SmoothDampVectorUsesDirectionalOvershootTest) {
  struct Case {
    Vec3 current, target, velocity;
    Vec3 expected, expectedVelocity;
    const char* what;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0},
       {10, 0, -10},
       {0, 0, 0},
       {0.172634f, 0, -0.172634f},
       {3.275789f, 0, -3.275789f},
       "per-component step"},
      {{9, 0, 0}, {10, 0, 0}, {50, 0, 0}, {10, 0, 0}, {0, 0, 0}, "overshoot snaps and stops"},
      // x passes its target but the move as a whole is still short of it along (t - c)
      // (dot((0,10,0), (4.09,-9.83,0)) < 0), so no snap: y keeps approaching.
      {{0, 0, 0},
       {0, 10, 0},
       {50, 0, 0},
       {4.094736f, 0.172634f, 0},
       {32.757886f, 3.275789f, 0},
       "sideways drift is not an overshoot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vec3 v = c.velocity;
    ExpectVec3Near(c.expected, SmoothDamp(c.current, c.target, v, 1.0f, 0.1f), 1e-4f);
    ExpectVec3Near(c.expectedVelocity, v, 1e-4f);
  }

  Vec2 v2{50, 0};
  const Vec2 r2 = SmoothDamp(Vec2{9, 0}, Vec2{10, 0}, v2, 1.0f, 0.1f);
  // A snap gives the target itself and a zero velocity, so the comparison is exact instead of
  // within a tolerance.
  EXPECT_EQ((Vec2{10, 0}), r2);
  EXPECT_EQ(Vec2::Zero(), v2);
}

// The target is first moved to within half a turn of the current angle: from 350, 10 becomes 370.
// The step then covers 20 * 0.0172634 = 0.345268. The result is not wrapped back, so landing on
// the target gives 370 and not 10.
TEST(MathUtilTest, SmoothDampAngleGoesTheShortWayAndSnapsOnOvershoot) {
  struct Case {
    float current, target, velocity, expected, expectedVelocity;
    const char* what;
  };
  const std::vector<Case> cases = {
      // 350 -> 10 is +20 through 360, not -340.
      {350, 10, 0, 350.345268f, 6.551577f, "wraps forward through 360"},
      {10, 350, 0, 9.654732f, -6.551577f, "wraps backward through 0"},
      // Raw step would pass 370 (the moved target); it lands on 370 exactly.
      {369, 10, 50, 370, 0, "overshoot uses the moved target"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    float v = c.velocity;
    EXPECT_NEAR(c.expected, SmoothDampAngle(c.current, c.target, v, 1.0f, 0.1f), 1e-3f);
    EXPECT_NEAR(c.expectedVelocity, v, 1e-3f);
  }
}

// A vector whose length is at or below 0.00001 normalises to zero, which avoids dividing by almost
// nothing.
TEST(VectorTest, NormalizedCutOffAndClampMagnitude) {
  struct NormCase {
    Vec3 in, expected;
  };
  const std::vector<NormCase> norms = {
      {{3, 0, 4}, {0.6f, 0, 0.8f}},           {{0, -2, 0}, {0, -1, 0}},
      {{0.00002f, 0, 0}, {1, 0, 0}},  // just above the cut-off
      {{0.00001f, 0, 0}, {0, 0, 0}},  // at the cut-off
      {{0.000005f, 0.000005f, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}},
  };
  for (const NormCase& c : norms) {
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    ExpectVec3Near(c.expected, c.in.Normalized());
  }
  // The cut-off applies to the length, not to single components: 0.000007 twice has length
  // 0.0000099 and gives zero, while 0.00001 twice has length 0.000014 and becomes a unit vector.
  EXPECT_EQ(Vec2::Zero(), (Vec2{0.000007f, 0.000007f}.Normalized()));
  EXPECT_NEAR(1.0f, (Vec2{0.00001f, 0.00001f}.Normalized().Length()), kTol);

  // A vector no longer than the limit comes back unchanged, even when exactly at it. A longer one
  // keeps its direction: (3, 0, 4) has length 5, so a limit of 2.5 halves it. A zero vector with
  // limit 0 must stay zero.
  struct ClampCase {
    Vec3 in;
    float r;
    Vec3 expected;
  };
  const std::vector<ClampCase> clamps = {
      {{3, 0, 4}, 10, {3, 0, 4}},  {{3, 0, 4}, 5, {3, 0, 4}}, {{3, 0, 4}, 2.5f, {1.5f, 0, 2}},
      {{0, -8, 0}, 1, {0, -1, 0}}, {{0, 0, 0}, 0, {0, 0, 0}},
  };
  for (const ClampCase& c : clamps) ExpectVec3Near(c.expected, ClampMagnitude(c.in, c.r));
  const Vec2 c2 = Vec2::ClampMagnitude({6, 8}, 5);
  EXPECT_NEAR(3.0f, c2.x, kTol);
  EXPECT_NEAR(4.0f, c2.y, kTol);
}

TEST(VectorTest, Vec3Helpers) {
  // These three products fix the handedness of the axes; swapping the operands of a cross product
  // would flip the sign of its result.
  ExpectVec3Near(Vec3::Forward(), Cross(Vec3::Right(), Vec3::Up()));
  ExpectVec3Near(Vec3::Right(), Cross(Vec3::Up(), Vec3::Forward()));
  ExpectVec3Near(Vec3::Up(), Cross(Vec3::Forward(), Vec3::Right()));

  // The angle is unsigned and ignores length, so (1, 0, 0) and (2, 0, 0) are 0 apart. A zero
  // vector has no direction and gives 0.
  struct AngleCase {
    Vec3 a, b;
    float degrees;
  };
  const std::vector<AngleCase> angles = {
      {{1, 0, 0}, {0, 0, 1}, 90}, {{1, 0, 0}, {2, 0, 0}, 0}, {{1, 0, 0}, {-3, 0, 0}, 180},
      {{1, 0, 0}, {1, 1, 0}, 45}, {{0, 0, 0}, {1, 0, 0}, 0},
  };
  for (const AngleCase& c : angles) EXPECT_NEAR(c.degrees, Angle(c.a, c.b), 1e-4f);

  // The step is a distance along the line, not a share per axis: (0, 3, 4) is 5 away, so 2.5 goes
  // halfway. A step beyond the target lands on it, and equal points must not divide by their zero
  // distance.
  struct MoveCase {
    Vec3 from, to;
    float step;
    Vec3 expected;
  };
  const std::vector<MoveCase> moves = {
      {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},
      {{0, 0, 0}, {0, 3, 4}, 2.5f, {0, 1.5f, 2}},
      {{1, 1, 1}, {1, 1, 2}, 5, {1, 1, 2}},
      {{2, 2, 2}, {2, 2, 2}, 1, {2, 2, 2}},
  };
  for (const MoveCase& c : moves) ExpectVec3Near(c.expected, MoveTowards(c.from, c.to, c.step));

  // The dot product 6 over the squared length 9 scales (3, 0, 0) to (2, 0, 0), so the length of
  // the second vector cancels out. Projecting onto zero gives zero.
  ExpectVec3Near({2, 0, 0}, Project({2, 5, 0}, {3, 0, 0}));
  ExpectVec3Near({0, 0, 0}, Project({2, 5, 0}, {0, 0, 0}));
  ExpectVec3Near({2, -6, 12}, Scale({1, 2, 3}, {2, -3, 4}));
  ExpectVec3Near({1, -3, 3}, Min({1, 2, 3}, {2, -3, 4}));
  ExpectVec3Near({2, 2, 4}, Max({1, 2, 3}, {2, -3, 4}));
  // Lerp holds the factor 7 at 1, while LerpUnclamped lets 2 run on to twice the end point.
  ExpectVec3Near({5, 5, 5}, Lerp(Vec3{0, 0, 0}, Vec3{5, 5, 5}, 7));
  ExpectVec3Near({10, 10, 10}, LerpUnclamped(Vec3{0, 0, 0}, Vec3{5, 5, 5}, 2));
  EXPECT_NEAR(5.0f, Distance(Vec3{1, 1, 1}, Vec3{4, 5, 1}), kTol);

  Vec3 v{1, 2, 3};
  // The index operator returns a reference on a mutable vector, so writing index 1 changes y; the
  // cast below picks the const form.
  v[1] = 7;
  EXPECT_EQ(7.0f, v.y);
  EXPECT_EQ(3.0f, static_cast<const Vec3&>(v)[2]);
}

// Alpha blends like the other channels, and factors outside 0 to 1 give an end colour exactly. A
// default-built Rgba is opaque white, not zero.
TEST(VectorTest, RgbaLerpClampsAndBlendsAlpha) {
  const Rgba mid = Lerp(Rgba::Clear(), Rgba::White(), 0.5f);
  EXPECT_EQ((Rgba{0.5f, 0.5f, 0.5f, 0.5f}), mid);
  EXPECT_EQ(Rgba::Red(), Rgba::Lerp(Rgba::Red(), Rgba::Blue(), -2));
  EXPECT_EQ(Rgba::Blue(), Rgba::Lerp(Rgba::Red(), Rgba::Blue(), 3));
  EXPECT_NE(Rgba::Black(), Rgba::Clear());
  EXPECT_EQ(Rgba::White(), Rgba{});
}

}  // namespace
}  // namespace vorn

/*
 * Checks the sequence of offsets a FollowTarget hands out for its three formations, and what Reset
 * restores. Slots reads followOffset and then calls Advance, which picks the component method for
 * the shape, so a list begins with the offset already in place. The component sets that first
 * offset in its first tick, so a world step has to come before any reading.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crowd/FollowTarget.h"
#include "engine/scene/World.h"

namespace {

using VornRunner::FollowTarget;

struct Slot {
  float x, z;
};

enum class Shape { Arrow, Line, Circle };

// The plain AddNewFollower is the line formation; the other two shapes have methods of their own.
void Advance(FollowTarget& t, Shape s) {
  switch (s) {
    case Shape::Arrow:
      t.AddNewFollowerArrowShape();
      break;
    case Shape::Line:
      t.AddNewFollower();
      break;
    case Shape::Circle:
      t.AddNewFollowerCircular();
      break;
  }
}

class FollowTargetTest : public ::testing::Test {
 protected:
  // The fields text is pasted straight after the type entry, so a non-empty one must begin with a
  // comma. The returned reference belongs to the fixture's world.
  FollowTarget& Make(const std::string& fields = "") {
    auto r = world.LoadSceneJson(R"({"objects": [{"id": "anchor", "name": "Anchor", "tag": "FollowTarget",
      "components": [{"type": "FollowTarget")" +
                                 fields + "}]}]}");
    EXPECT_TRUE(r.ok()) << r.error;
    world.Step(0.02f);
    return *world.FindByFileId("anchor")->GetComponent<FollowTarget>();
  }
  // The starting slot and the next `count - 1` slots of a shape.
  static std::vector<Slot> Slots(FollowTarget& t, Shape s, int count) {
    std::vector<Slot> out;
    // The target advances after every reading, the last included, so it ends one slot beyond the
    // list returned.
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(t.followOffset.y, 0);
      out.push_back({t.followOffset.x, t.followOffset.z});
      Advance(t, s);
    }
    return out;
  }
  static void ExpectSlots(const std::vector<Slot>& got, const std::vector<Slot>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(got[i].x, want[i].x, 1e-3) << what << " slot " << i + 1;
      EXPECT_NEAR(got[i].z, want[i].z, 1e-3) << what << " slot " << i + 1;
    }
  }
  vorn::World world;
};

// Arrow rows hold three slots and widen by 0.1. The circle's start slot takes the place of angle 0
// on a ring of six; five more follow in steps of -60 degrees. The seventh slot opens a ring of
// radius 1.5, which has nine places, so the eighth is at -40 degrees: 1.5 × cos 40° = 1.149 and
// -1.5 × sin 40° = -0.964.
TEST_F(FollowTargetTest, SlotsOfEachShapeWithTheDefaults) {
  struct Case {
    const char* name;
    Shape shape;
    std::vector<Slot> slots;
  } cases[] = {
      {"arrow",
       Shape::Arrow,
       {{-1, -1}, {1, -1}, {0, -1}, {-1.1f, -1.1f}, {1.1f, -1.1f}, {0, -1.1f}, {-1.2f, -1.2f}, {1.2f, -1.2f}}},
      {"line",
       Shape::Line,
       {{-1, -1},
        {-0.9f, -1},
        {-0.8f, -1},
        {-1.1f, -1.1f},
        {-1, -1.1f},
        {-0.9f, -1.1f},
        {-0.8f, -1.1f},
        {-1.2f, -1.2f}}},
      {"circle",
       Shape::Circle,
       {{-1, -1},
        {0.5f, -0.866f},
        {-0.5f, -0.866f},
        {-1, 0},
        {-0.5f, 0.866f},
        {0.5f, 0.866f},
        {1.5f, 0},
        {1.149f, -0.964f}}},
  };
  for (const Case& c : cases) {
    // A fresh world per case keeps one shape's progress out of the next.
    vorn::World w;
    auto r = w.LoadSceneJson(R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "FollowTarget"}]}]})");
    ASSERT_TRUE(r.ok());
    auto& t = *w.FindByFileId("a")->GetComponent<FollowTarget>();
    EXPECT_EQ(t.followOffset, vorn::Vec3{}) << "nothing before the first tick";
    w.Step(0.02f);
    ExpectSlots(Slots(t, c.shape, 8), c.slots, c.name);
  }
}

TEST_F(FollowTargetTest, ResetStartsEveryShapeAgainAtMinusOneMinusOne) {
  FollowTarget& t = Make(R"(, "startX": -2, "startZ": -3)");
  EXPECT_EQ(t.followOffset, (vorn::Vec3{-2, 0, -3})) << "the first tick starts from the scene's values";
  for (Shape s : {Shape::Arrow, Shape::Line, Shape::Circle}) {
    for (int i = 0; i < 11; ++i) Advance(t, s);  // the circle has grown to radius 1.5
    t.Reset();
    // Reset goes to -1, -1 and not to the scene's -2, -3, which count for the first tick only.
    EXPECT_EQ(t.followOffset, (vorn::Vec3{-1, 0, -1}));
    EXPECT_EQ(t.startX, -1);
    EXPECT_EQ(t.startZ, -1);
    EXPECT_EQ(t.radius, 1) << "back at the starting radius";
    EXPECT_EQ(t.angle, -60);
    EXPECT_FLOAT_EQ(t.increase, 0.1f);
  }
  // after the reset a ring hands out the slots of its first ring again
  ExpectSlots(Slots(t, Shape::Circle, 3), {{-1, -1}, {0.5f, -0.866f}, {-0.5f, -0.866f}}, "circle after reset");
}

TEST_F(FollowTargetTest, IncreaseOfOneWidensTheLineByAWholeSlotEachRow) {
  // With a step of 1 the first row runs from -1 to 1 in three slots and the second from -2 to 2 in
  // five.
  FollowTarget& t = Make(R"(, "increase": 1)");
  ExpectSlots(Slots(t, Shape::Line, 9),
              {{-1, -1}, {0, -1}, {1, -1}, {-2, -2}, {-1, -2}, {0, -2}, {1, -2}, {2, -2}, {-3, -3}},
              "line, increase 1");
}

TEST_F(FollowTargetTest, RadiusOfOneHalfGivesARingOfThree) {
  FollowTarget& t = Make(R"(, "radius": 0.5)");
  ExpectSlots(Slots(t, Shape::Circle, 4), {{-1, -1}, {-0.25f, -0.433f}, {-0.25f, 0.433f}, {0.75f, 0}}, "radius 0.5");
  EXPECT_FLOAT_EQ(t.radius, 0.75f);
  t.Reset();
  // Unlike the start position, the radius returns to the value the scene gave it.
  EXPECT_EQ(t.radius, 0.5f);
  EXPECT_EQ(t.angle, -120) << "capacity |6 × 0.5| = 3";
}

}  // namespace

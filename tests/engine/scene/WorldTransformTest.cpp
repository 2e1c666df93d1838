// World positions, rotations and scales are kept by each object between changes; after any
// change up the chain they must be exactly what walking the parent chain gives.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/World.h"

namespace vorn {
namespace {

// The chain walked from the object up, as the world values are defined.
Vec3 WalkedPoint(const SceneObject& o, Vec3 p) {
  // Each level scales, then turns, then moves the point, from the object outwards. With a scale of
  // 2, no turn and a position of (10, 0, 0), the point (1, 0, 0) becomes (12, 0, 0).
  for (const SceneObject* a = &o; a; a = a->parent())
    p = a->localPosition() + a->localRotation() * Vec3::Scale(a->localScale(), p);
  return p;
}
Vec3 WalkedPosition(const SceneObject& o) {
  // The local position is already in the parent's space, so the walk starts at the parent;
  // starting at the object would apply its own transform as well.
  return o.parent() ? WalkedPoint(*o.parent(), o.localPosition()) : o.localPosition();
}
Quat WalkedRotation(const SceneObject& o) {
  // The parent's rotation stands on the left, so the object's own turn applies first.
  return o.parent() ? WalkedRotation(*o.parent()) * o.localRotation() : o.localRotation();
}
Vec3 WalkedScale(const SceneObject& o) {
  // Scales multiply axis by axis and leave the turns between levels out of account.
  return o.parent() ? Vec3::Scale(WalkedScale(*o.parent()), o.localScale()) : o.localScale();
}

// Compares without tolerance, so the kept values must come from the same operations in the same
// order as the walk. Here == takes 0 and -0 as equal and fails on NaN; SameBits below is for the
// cases where that matters.
void ExpectSame(const SceneObject& o, const std::string& step) {
  const Vec3 p = o.position(), wp = WalkedPosition(o);
  const Quat q = o.rotation(), wq = WalkedRotation(o);
  const Vec3 s = o.lossyScale(), ws = WalkedScale(o);
  EXPECT_TRUE(p.x == wp.x && p.y == wp.y && p.z == wp.z) << step << ": " << o.name() << " position";
  EXPECT_TRUE(q.x == wq.x && q.y == wq.y && q.z == wq.z && q.w == wq.w) << step << ": " << o.name() << " rotation";
  EXPECT_TRUE(s.x == ws.x && s.y == ws.y && s.z == ws.z) << step << ": " << o.name() << " scale";
}

TEST(WorldTransform, KeptValuesFollowEveryChangeUpTheChain) {
  World world;
  SceneObject& root = world.CreateObject("root");
  SceneObject& block = world.CreateObject("block");
  SceneObject& row = world.CreateObject("row");
  SceneObject& clone = world.CreateObject("clone");
  SceneObject& other = world.CreateObject("other");
  // Builds the chain root, block, row, clone, with other standing apart. Passing false keeps the
  // local values; the calls further down that leave it out keep the world place instead.
  block.SetParent(&root, false);
  row.SetParent(&block, false);
  clone.SetParent(&row, false);
  root.SetLocalPosition({-34.65f, 0, 10});
  block.SetLocalPosition({0.7f, 0, 2.1f});
  block.SetLocalEulerAngles({0, 33, 0});
  row.SetLocalScale({1.5f, 1, 0.75f});
  clone.SetLocalPosition({2.8f, 0.1f, 0});

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // The changes run in this order on the same objects, each starting from what the last one left.
  // Moving the new parent, for instance, tells something only while the clone hangs under it.
  const std::vector<Change> changes = {
      {"clone moves in its own axes",
       [&] {
         clone.Translate({0, 0, 0.1f});
       }},
      {"clone placed in world space",
       [&] {
         // The world point has to be turned into a local one under a turned and scaled chain.
         // ExpectSame compares kept with walked values, so it does not show whether the clone
         // landed on this very point.
         clone.SetPosition({1.3f, 0, -7.77f});
       }},
      {"the root moves",
       [&] {
         root.SetLocalPosition({-30, 0.5f, 11});
       }},
      {"the middle turns",
       [&] {
         // Only the block is changed, yet the kept values of the row and the clone must go stale
         // too.
         block.Rotate({0, 1, 0}, 17);
       }},
      {"the row scales",
       [&] {
         row.SetLocalScale({0.5f, 2, 1.25f});
       }},
      {"the root turns in world axes",
       [&] {
         root.Rotate({5, 10, 0}, Space::World);
       }},
      {"the clone turns to a world rotation", [&] { clone.SetRotation(Quat::Euler(0, 180, 0)); }},
      {"the row moves to a world position",
       [&] {
         row.SetPosition({3, 0, 4});
       }},
      {"the clone moves to another parent", [&] { clone.SetParent(&other); }},
      {"the new parent moves",
       [&] {
         other.SetLocalPosition({9, 0, -1});
       }},
      {"the clone comes back, keeping its world place", [&] { clone.SetParent(&row); }},
      {"the block leaves the root", [&] { block.SetParent(nullptr, false); }},
  };
  for (const Change& c : changes) {
    // read every value first, so that what changes next has something kept to make stale
    for (SceneObject* o : {&root, &block, &row, &clone, &other}) ExpectSame(*o, std::string("before ") + c.what);
    c.apply();
    // Children are read before their parents here, the reverse of the pass above, so a child must
    // notice a change higher up without its parent having been read first.
    for (SceneObject* o : {&clone, &row, &block, &root, &other}) ExpectSame(*o, c.what);
  }
}

TEST(WorldTransform, ASpawnedCopyUnderAParentReadsItsNewPlace) {
  World world;
  // Its position is read once before spawning so that it has a kept world value. A copy that took
  // over that value would fail the first check below.
  SceneObject& templ = world.CreateObject("template");
  templ.SetLocalPosition({1, 2, 3});
  (void)templ.position();
  SceneObject& parent = world.CreateObject("parent");
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalEulerAngles({0, 90, 0});
  SceneObject& copy = world.Spawn(templ, &parent);
  ExpectSame(copy, "spawned under a parent");
  // Moves the parent after the copy has been read, so the copy's own kept values must go stale as
  // well.
  parent.SetLocalPosition({20, 0, 0});
  ExpectSame(copy, "the parent moved");
}

// Bit for bit, so that a negative zero or a value that is not finite counts.
bool SameBits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }

TEST(WorldTransform, UnturnedUnscaledChainsGiveTheFullArithmeticsBits) {
  // Rows and blocks of a horde neither turn nor scale; points through them must come out as the
  // full rotation and scale arithmetic gives them, signs of zero and odd values included.
  World world;
  // Block and row get positions only, which leaves their rotation and scale at the defaults.
  SceneObject& block = world.CreateObject("block");
  block.SetLocalPosition({7, 0, -14});
  SceneObject& row = world.CreateObject("row");
  row.SetParent(&block, false);
  row.SetLocalPosition({0, 0, -0.7f});
  SceneObject& clone = world.CreateObject("clone");
  clone.SetParent(&row, false);
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  // Each group can show up a shortcut that just adds positions: -0 + 0 gives +0, infinity times
  // zero gives NaN, 1e-40 is below the smallest normal float, and 3e38 is near enough to the
  // largest that doubling it overflows.
  const std::vector<Vec3> points = {{0, 0, 0},        {-0.0f, 0, 0},   {0, -0.0f, -0.0f},
                                    {2.1f, 0, 0.75f}, {-7, 0, -14},    {1e-40f, -1e-40f, 0},
                                    {inf, 0, 1},      {0, nan, -0.0f}, {3e38f, -3e38f, 0}};
  const auto full = [](const SceneObject& o, Vec3 p) {
    for (const SceneObject* a = &o; a; a = a->parent())
      p = a->localPosition() + a->localRotation() * Vec3::Scale(a->localScale(), p);
    return p;
  };
  // Undoes the chain from the root down to the object, taking off position, rotation and scale at
  // each level, the reverse of the order in which they were applied.
  const auto fullInverse = [](const SceneObject& o, Vec3 w) {
    std::vector<const SceneObject*> chain;
    // Inserting at the front turns the walk up the parents into a list that starts at the root.
    for (const SceneObject* a = &o; a; a = a->parent()) chain.insert(chain.begin(), a);
    for (const SceneObject* a : chain) {
      const Vec3 u = a->localRotation().Inverse() * (w - a->localPosition());
      const Vec3 s = a->localScale();
      // Multiplying by the reciprocal can differ from dividing in the last bit, which a comparison
      // of bits would notice.
      w = {u.x * (1.0f / s.x), u.y * (1.0f / s.y), u.z * (1.0f / s.z)};
    }
    return w;
  };
  for (const Vec3 p : points) {
    EXPECT_TRUE(SameBits(row.TransformPoint(p), full(row, p))) << p.x << " " << p.y << " " << p.z;
    EXPECT_TRUE(SameBits(row.InverseTransformPoint(p), fullInverse(row, p))) << p.x << " " << p.y << " " << p.z;
    // With the point as its local position, the clone's world position must match the row's
    // transform of that point.
    clone.SetLocalPosition(p);
    EXPECT_TRUE(SameBits(clone.position(), full(row, p))) << p.x << " " << p.y << " " << p.z;
  }
  // A forward step in the clone's own axes, as the runners take it.
  clone.SetLocalPosition({0.7f, 0, 0});
  // The clone is not put back between steps, so each one starts where the last ended.
  for (const Vec3 step : {Vec3{0, 0, 0.0833f}, Vec3{-0.0f, 0, 0.05f}, Vec3{0, 0, -0.0f}}) {
    // Must be read before the move. The rotation can be read after it, since moving does not turn
    // the clone.
    const Vec3 before = clone.position();
    clone.Translate(step, Space::Self);
    // A step in the clone's own axes is turned into world axes, added to the world position and
    // brought back into the row's space.
    const Vec3 wanted = fullInverse(row, before + clone.rotation() * step);
    EXPECT_TRUE(SameBits(clone.localPosition(), wanted)) << step.x << " " << step.y << " " << step.z;
  }
}

}  // namespace
}  // namespace vorn

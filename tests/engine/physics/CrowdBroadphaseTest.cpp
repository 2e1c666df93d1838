// The crowd broadphase against a plain all-pairs check: boxes of every size that move, leave,
// come back and change layers over many updates, and box queries among them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "engine/physics/detail/CrowdBroadphase.h"

namespace {

using vorn::Vec3;
using vorn::detail::CrowdBroadphase;

// Puts the broadphase and a plain list of boxes through the same changes and demands the same
// answers from both. An index into the list is also the slot passed to Set and Clear, so pairs and
// query hits compare as numbers. A round writes every slot, then calls Update, then reads pairs
// and a query. The last test moves a box after Update and queries without another one.
struct Box {
  Vec3 lo, hi;
  uint32_t group = 1, mask = ~0u;
  bool in = true;
};

// Touching counts as overlap, since every comparison is <=: boxes that end and begin at x = 1
// meet.
bool Overlap(const Box& a, Vec3 lo, Vec3 hi) {
  return a.lo.x <= hi.x && lo.x <= a.hi.x && a.lo.y <= hi.y && lo.y <= a.hi.y && a.lo.z <= hi.z && lo.z <= a.hi.z;
}

// Both masks must accept the other's group. With i < j the list comes out sorted and free of
// repeats, the form the found pairs are brought into before comparing.
std::vector<std::pair<uint32_t, uint32_t>> AllPairs(const std::vector<Box>& boxes) {
  std::vector<std::pair<uint32_t, uint32_t>> out;
  for (uint32_t i = 0; i < boxes.size(); ++i)
    for (uint32_t j = i + 1; j < boxes.size(); ++j) {
      const Box &a = boxes[i], &b = boxes[j];
      if (a.in && b.in && (a.mask & b.group) && (b.mask & a.group) && Overlap(a, b.lo, b.hi)) out.emplace_back(i, j);
    }
  return out;
}

TEST(CrowdBroadphase, FindsExactlyThePairsAndBoxesAnAllPairsCheckFinds) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(0, 1);
  const auto place = [&](Box& b, float size) {
    const Vec3 c{unit(random) * 30 - 15, unit(random) * 2, unit(random) * 30 - 15};
    // Half sizes are at least 0.2 * size, so lo stays below hi on each axis; size 0.4 gives 0.08
    // to 0.48.
    const Vec3 half{size * (0.2f + unit(random)), size * (0.2f + unit(random)), size * (0.2f + unit(random))};
    b.lo = c - half;
    b.hi = c + half;
  };
  std::vector<Box> boxes(400);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    // mostly crowd-sized, some walls and floors, a few long along z only
    place(boxes[i], i % 40 == 0 ? 6.0f : 0.4f);
    if (i % 50 == 7) boxes[i].hi.z += 10;
    boxes[i].group = 1u << (i % 3);
    boxes[i].mask = i % 3 == 1 ? ~2u : ~0u;  // layer 1 never meets layer 1
  }
  CrowdBroadphase broadphase;
  broadphase.Resize(boxes.size());
  for (int update = 0; update < 40; ++update) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      Box& b = boxes[i];
      const float roll = unit(random);
      if (roll < 0.03f)
        b.in = !b.in;  // leaves or comes back
      else if (roll < 0.05f)
        place(b, 0.4f);  // a jump
      else if (roll < 0.06f)
        place(b, 5.0f);                               // grows large
      const Vec3 step{0, 0, (i % 2 ? 0.1f : -0.1f)};  // runs along z
      // Boxes that are out drift too, so one can come back at a different place than it left.
      b.lo = b.lo + step;
      b.hi = b.hi + step;
      if (b.in)
        broadphase.Set(static_cast<uint32_t>(i), b.lo, b.hi, b.group, b.mask);
      else
        broadphase.Clear(static_cast<uint32_t>(i));
    }
    broadphase.Update();
    std::vector<std::pair<uint32_t, uint32_t>> found;
    broadphase.ForEachPair([&](uint32_t a, uint32_t b) { found.emplace_back(std::min(a, b), std::max(a, b)); });
    std::sort(found.begin(), found.end());
    ASSERT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << "a pair twice, update " << update;
    ASSERT_EQ(found, AllPairs(boxes)) << "update " << update;

    const Vec3 lo{unit(random) * 20 - 10, 0, unit(random) * 20 - 10};
    const Vec3 hi = lo + Vec3{unit(random) * 8, 1, unit(random) * 8};
    std::vector<uint32_t> seen, expected;
    broadphase.Query(lo, hi, [&](uint32_t s) { seen.push_back(s); });
    // The query takes no group or mask, so only presence and overlap decide. Repeats in seen are
    // kept, so a box reported twice fails.
    for (uint32_t i = 0; i < boxes.size(); ++i)
      if (boxes[i].in && Overlap(boxes[i], lo, hi)) expected.push_back(i);
    std::sort(seen.begin(), seen.end());
    ASSERT_EQ(seen, expected) << "query, update " << update;
  }
}

TEST(CrowdBroadphase, QueriesSeeABoxMovedAfterTheUpdateWhereItIsNow) {
  CrowdBroadphase broadphase;
  broadphase.Resize(2);
  broadphase.Set(0, {0, 0, 0}, {1, 1, 1}, 1, ~0u);
  broadphase.Set(1, {5, 0, 0}, {6, 1, 1}, 1, ~0u);
  broadphase.Update();
  // No Update follows, so the queries must use the new bounds. Slot 1, at x 5 to 6, lies outside
  // both.
  broadphase.Moved(0, {10, 0, 0}, {11, 1, 1});
  std::vector<uint32_t> atOld, atNew;
  broadphase.Query({0, 0, 0}, {1, 1, 1}, [&](uint32_t s) { atOld.push_back(s); });
  broadphase.Query({10, 0, 0}, {11, 1, 1}, [&](uint32_t s) { atNew.push_back(s); });
  EXPECT_TRUE(atOld.empty());
  EXPECT_EQ(atNew, std::vector<uint32_t>{0});
}

}  // namespace

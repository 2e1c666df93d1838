/*
 * Checks that a set of indices, walked with FindFirst and FindNext, gives its members in ascending
 * order and skips ranges emptied by Erase.
 */
#include "engine/scene/IndexSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(IndexSetTest, FindsMembersInOrderAcrossWordsAndSummaries) {
  // Pairs on both sides of 64 and 4096 test the step from one word or summary to the next.
  const std::vector<std::size_t> members = {0, 1, 63, 64, 127, 4095, 4096, 4097, 8191, 70000, 99999};
  vorn::IndexSet set;
  set.Reserve(100000);
  for (std::size_t m : members) set.Insert(m);
  std::vector<std::size_t> found;
  // FindNext may return its own argument, so the walk passes i + 1 to get past i.
  for (std::size_t i = set.FindFirst(); i != vorn::IndexSet::npos; i = set.FindNext(i + 1)) found.push_back(i);
  EXPECT_EQ(found, members);
  EXPECT_EQ(set.FindNext(4098), 8191u);
  EXPECT_EQ(set.FindNext(100000), vorn::IndexSet::npos);

  for (std::size_t m : {0, 1, 63, 64, 127, 4095, 4096, 4097, 8191}) set.Erase(m);
  EXPECT_EQ(set.FindFirst(), 70000u) << "emptied words and summaries are skipped";
  set.Erase(70000);
  set.Erase(99999);
  EXPECT_EQ(set.FindFirst(), vorn::IndexSet::npos);
  EXPECT_FALSE(set.Contains(99999));
}

}  // namespace

/*
 * Checks slices, views of part of a list given by a lower and an upper bound. The factories are
 * compared by walking their slices; indexing and stepping by hand are tested apart, because an
 * index is not held to the upper bound and stepping keeps a position that walking leaves alone.
 */
#include "game/support/SliceExtensions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace game {
namespace {

std::vector<std::string> Walk(const Slice<std::string>& slice) {
  std::vector<std::string> seen;
  for (const std::string& item : slice) seen.push_back(item);
  return seen;
}

// The tests cut their slices from this one list, so it is constant.
const std::vector<std::string> Letters{"a", "b", "c", "d"};

TEST(SliceRanges, FactoriesCoverTheirRanges) {
  struct Case {
    Slice<std::string> View;
    std::vector<std::string> Expected;
  };
  // The lower bound is included and the upper one is not: 1 to 3 gives b and c. Equal or reversed
  // bounds give an empty slice, not an error.
  const Case cases[] = {
      {SliceExtensions::Slice(Letters), {"a", "b", "c", "d"}},
      {SliceExtensions::Slice(Letters, 1, 3), {"b", "c"}},
      {SliceExtensions::SliceMin(Letters, 2), {"c", "d"}},
      {SliceExtensions::SliceMax(Letters, 1), {"a"}},
      {SliceExtensions::Slice(Letters, 2, 2), {}},
      {SliceExtensions::Slice(Letters, 3, 1), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Walk(c.View), c.Expected);
}

TEST(SliceIndexer, CountsFromMinWithoutCheckingMax) {
  auto view = SliceExtensions::Slice(Letters, 1, 3);
  EXPECT_EQ(view[0], "b");
  // Index 2 from a lower bound of 1 is element 3 of the list, which lies beyond the slice but
  // still inside the list. Index 3 would be element 4, which does not exist.
  EXPECT_EQ(view[2], "d");
  EXPECT_THROW(view[3], std::out_of_range) << "outside the list is the list's own error";
}

TEST(SliceEnumeration, AdvancesResetsAndLeavesTheOriginalAlone) {
  auto view = SliceExtensions::Slice(Letters, 2, 2);
  EXPECT_FALSE(view.MoveNext());
  // Before the first successful step the current element is a default value, here an empty text.
  EXPECT_EQ(view.Current(), "");

  auto range = SliceExtensions::Slice(Letters, 0, 2);
  EXPECT_EQ(Walk(range), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Walk(range), (std::vector<std::string>{"a", "b"})) << "walking a copy leaves the slice unread";

  EXPECT_TRUE(range.MoveNext());
  EXPECT_TRUE(range.MoveNext());
  EXPECT_EQ(range.Current(), "b");
  EXPECT_FALSE(range.MoveNext());
  EXPECT_EQ(range.Current(), "b") << "the last element read stays current";
  range.Reset();
  EXPECT_EQ(range.Current(), "");
  EXPECT_TRUE(range.MoveNext());
  EXPECT_EQ(range.Current(), "a");
  range.Dispose();
  EXPECT_EQ(range.Current(), "");
}

}  // namespace
}  // namespace game

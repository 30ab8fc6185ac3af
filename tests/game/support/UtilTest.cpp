/*
 * Checks the container helpers on ordinary input and on a missing key or an empty list. The map
 * lookup logs an error and yields 0, while the pop and the random draw return a pair whose bool
 * tells whether an element was there.
 */
#include "game/support/Util.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"

namespace game {
namespace {

TEST(UtilLookups, GetLogsTheMissingKey) {
  std::map<std::string, int> levels{{"wood", 3}};
  engine::LogCapture capture;
  EXPECT_EQ(Util::Get(levels, "wood"), 3);
  EXPECT_EQ(Util::Get(levels, "stick"), 0);
  // Comparing the complete list also proves that the successful "wood" lookup logged nothing.
  EXPECT_EQ(capture.Messages(engine::LogLevel::Error),
            std::vector<std::string>{"Error getting value from dictionary. Key: stick"});
}

TEST(UtilPop, TakesTheLastElementOrReportsNone) {
  std::vector<std::string> list{"a", "b", "c"};
  auto [item, found] = Util::Pop(list);
  EXPECT_TRUE(found);
  EXPECT_EQ(item, "c");
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));

  std::vector<std::string> empty;
  auto [none, any] = Util::Pop(empty);
  EXPECT_FALSE(any);
  EXPECT_EQ(none, "");
}

TEST(UtilGetRandom, DrawsFromTheWholeListAndHandlesEmptyOnes) {
  engine::Engine engine;
  std::vector<int> one{42};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Util::GetRandom(one, engine.GetRandom()), std::make_pair(42, true));

  std::array<int, 3> three{1, 2, 3};
  // Indexed by the drawn value itself, so slot 0 stays unused; the two asserts on the range keep
  // the index in bounds.
  std::array<int, 4> seen{};
  for (int i = 0; i < 300; ++i) {
    auto [item, found] = Util::GetRandom(three, engine.GetRandom());
    ASSERT_TRUE(found);
    ASSERT_GE(item, 1);
    ASSERT_LE(item, 3);
    ++seen[static_cast<std::size_t>(item)];
  }
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
  EXPECT_GT(seen[3], 0);

  enum class Ease { None, Linear };
  std::array<Ease, 0> noEases{};
  // With no element to draw, the item is the enum's zero value.
  EXPECT_EQ(Util::GetRandom(noEases, engine.GetRandom()), std::make_pair(Ease::None, false));
}

}  // namespace
}  // namespace game

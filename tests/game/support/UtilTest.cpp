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

TEST(UtilLookups, GetLogsTheMissingKeyAndGetOrDefaultStaysSilent) {
  std::map<std::string, int> levels{{"wood", 3}};
  engine::LogCapture capture;
  EXPECT_EQ(Util::GetOrDefault(levels, "wood"), 3);
  EXPECT_EQ(Util::GetOrDefault(levels, "stick"), 0);
  EXPECT_EQ(capture.Lines().size(), 0u);

  EXPECT_EQ(Util::Get(levels, "wood"), 3);
  EXPECT_EQ(Util::Get(levels, "stick"), 0);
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
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Util::GetRandom(one), std::make_pair(42, true));

  std::array<int, 3> three{1, 2, 3};
  std::array<int, 4> seen{};
  for (int i = 0; i < 300; ++i) {
    auto [item, found] = Util::GetRandom(three);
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
  EXPECT_EQ(Util::GetRandom(noEases), std::make_pair(Ease::None, false));
}

TEST(UtilNumbers, MapLerpAndClamp) {
  EXPECT_DOUBLE_EQ(Util::Map(5.0, 0.0, 10.0, 100.0, 200.0), 150.0);
  EXPECT_DOUBLE_EQ(Util::Map(15.0, 0.0, 10.0, 100.0, 200.0), 250.0) << "no clamping";
  EXPECT_DOUBLE_EQ(Util::Map(123.0, 3.0, 3.0, 7.0, 9.0), 7.0) << "an empty source range gives min1";
  EXPECT_DOUBLE_EQ(Util::Map(123.0, 0.0, 1.0, 7.0, 7.0), 7.0);
  EXPECT_FLOAT_EQ(Util::Map(5.0f, 0.0f, 10.0f, 100.0f, 200.0f), 150.0f);
  EXPECT_FLOAT_EQ(Util::Map(1.0f, 3.0f, 3.0f, 7.0f, 9.0f), 7.0f);

  EXPECT_DOUBLE_EQ(Util::Lerp(10, 20, 0.25), 12.5);
  EXPECT_DOUBLE_EQ(Util::Lerp(10, 20, 1.5), 20);
  EXPECT_DOUBLE_EQ(Util::Lerp(10, 20, -1), 10);
  EXPECT_DOUBLE_EQ(Util::Clamp01(-0.5), 0);
  EXPECT_DOUBLE_EQ(Util::Clamp01(2), 1);
  EXPECT_DOUBLE_EQ(Util::Clamp01(0.3), 0.3);
}

TEST(UtilFire, CallsOnlyASetAction) {
  int calls = 0;
  Util::Fire([&] { ++calls; });
  Util::Fire({});
  EXPECT_EQ(calls, 1);
}

TEST(UtilDeconstruct, SplitsAMapEntry) {
  std::map<std::string, double> balances{{"wood", 2.5}};
  std::string key;
  double value = 0;
  Util::Deconstruct(*balances.begin(), key, value);
  EXPECT_EQ(key, "wood");
  EXPECT_EQ(value, 2.5);
}

}  // namespace
}  // namespace game

/*
 * Hands made-up preference maps to SavedGameSummary::Read and checks the money, the owned
 * generators and the prestige level it returns. The test starts no game, so each expected figure
 * has to follow from the stored keys and value types alone.
 */
#include "game/core/SavedGameSummary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace game {

TEST(SavedGameSummaryTest, ReadsTheFiguresAPlayerTellsSavesApartBy) {
  using Values = tsl::ordered_map<std::string, engine::PreferenceStore::Value>;
  struct Case {
    const char* What;
    Values Stored;
    double Money;
    int Owned;
    int Prestige;
  };
  // The integer widths are spelled out because a Value keeps its type: a level stored as the text
  // "7" counts as none. In the second case wood at 3 and plank at 1 count, while stick at 0 and
  // "_Level", which has no ID before it, do not.
  const Case cases[] = {
      {"a new game", {}, 0, 0, 0},
      {"levels above 0 are owned generators; a manager's level and progress are not",
       {{"wood_Level", std::int32_t{3}}, {"stick_Level", std::int32_t{0}}, {"plank_Level", std::int32_t{1}},
        {"wood_ManagerLevel", std::int32_t{2}}, {"wood_Progress", 0.5f}, {"_Level", std::int32_t{9}}},
       0, 2, 0},
      {"the money's own crafter has no row, so it is not counted, as the statistics do not count it",
       {{"wood_Level", std::int32_t{3}}, {"vimble_Level", std::int32_t{1}}}, 0, 1, 0},
      {"money and prestige", {{"vimble_Amount", std::string("1.5e12")}, {"PrestigeLevel", std::int32_t{4}}}, 1.5e12, 0, 4},
      {"damaged values count as none",
       {{"vimble_Amount", std::string("lots")}, {"PrestigeLevel", std::int32_t{-3}}, {"wood_Level", std::string("7")},
        {"stick_Level", std::int32_t{-1}}},
       0, 0, 0},
      {"money that is not finite", {{"vimble_Amount", std::string("1e400")}}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SavedGameSummary summary = SavedGameSummary::Read(c.Stored);
    EXPECT_EQ(summary.Money, c.Money) << c.What;
    EXPECT_EQ(summary.GeneratorsOwned, c.Owned) << c.What;
    EXPECT_EQ(summary.PrestigeLevel, c.Prestige) << c.What;
  }
}

}  // namespace game

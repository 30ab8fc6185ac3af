// The prestige currency and its shop: the formula, what a prestige pays, each boost's
// effect through a prestige and a restart, the purchase's refusals, the sheets' bad input
// and hostile stored values.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "../GameTestSupport.h"
#include "game/core/SaveKeyRules.h"
#include "game/progression/AutoSale.h"
#include "game/progression/Prestige.h"
#include "game/progression/PrestigeShop.h"

namespace game {
namespace {

using testing::GameHarness;
using testing::Sheets;

// The cells of each row below follow these columns by position, and the expected errors name them.
const std::string RenownHeader = "Name,Scale,Power";
const std::string ShopHeader = "ID,Name,Kind,Target,Effect,Cost,Growth,MaxRank";

// Wood and a stick that can be automated (200) and sold automatically (100); prestige free.
Sheets ShopWorld() {
  // The generator sheet gets one column more than the shared header, so each row ends in one extra
  // cell, empty where there is no automatic sale. The manager sheet is a bare header: with no
  // managers to buy, a change in speed or automation must come from the shop or a prestige.
  Sheets sheets{
      testing::CurrencyHeader + "\n"
                                "wood,Wood,1,,0\n"
                                "stick,Stick,4,,0\n"
                                "vimble,Vimble,1,,10\n",
      testing::GeneratorHeader + ",AutoSellCost\n"
                                 "wood,1,1,wood:1,,,,vimble:10,,,1.15,,wood,true,true,false,\n"
                                 "vimble,1,2,vimble:1,,,,vimble:50,,,1.15,,wood,false,false,false,\n"
                                 "stick,1,2,stick:1,wood:2,,,vimble:20,,,1.15,vimble:200,wood,false,false,false,vimble:100\n",
      testing::ManagerHeader + "\n",
  };
  return sheets;
}

// One row for each of five kinds of boost. With a cost of 10 and a growth of 2, three ranks cost
// 10, 20 and 40. The effect of "saws" adds 1 to the speed per rank: x2, x3, x4. "order" has a
// single rank, since a crafter is either automated or not.
const std::string ShopRows =
    "saws,Sharp Saws,tab speed,wood,1,10,2,3\n"
    "contracts,Guild Contracts,cheaper automation,,0.2,10,2,3\n"
    "night,Night Shift,longer offline,,2,10,2,3\n"
    "order,Standing Order,start automated,stick,1,10,1,1\n"
    "stall,Market Stall,earlier selling,,0.25,10,2,3\n";

// Puts the small world and the two shop sheets into a temporary folder that lives as long as this
// object, so declare it before the harness that reads from it. The defaults are a sound pair of
// sheets, which lets a test replace just the one it is about.
class ShopContent {
 public:
  explicit ShopContent(const std::string& renown = RenownHeader + "\nStars,100,0.5\n",
                       const std::string& shop = ShopHeader + "\n" + ShopRows) {
    testing::WriteContent(folder.Path(), ShopWorld(), {"wood", "stick", "vimble"});
    testing::WriteFile(folder.Path() / "sheets" / Configurations::RenownSheetName, renown);
    testing::WriteFile(folder.Path() / "sheets" / Configurations::ShopSheetName, shop);
  }
  std::string Path() const { return folder.Path().string(); }

 private:
  testing::TemporaryFolder folder;
};

// The reference belongs to the harness's game and must not be used after that harness is gone.
PrestigeShop& ShopOf(GameHarness& harness) { return *harness.TheGame().Shop; }

// The pay is earnings divided by scale, raised to the power and rounded down: 399 / 100 = 3.99,
// whose square root is just under 2, so it pays 1. The cube root case guards the rounding itself,
// as a plain floor there would give 19 instead of 20.
TEST(PrestigeCurrencyRule, PaysARootOfTheRunsEarningsOverTheScale) {
  struct Case {
    double Scale;
    double Power;
    double Earnings;
    double Earned;
    const char* Why;
  };
  const Case cases[] = {
      {100, 0.5, 0, 0, "nothing earned, nothing paid"},
      {100, 0.5, 99, 0, "below the scale the root is below 1"},
      {100, 0.5, 100, 1, "the scale pays the first unit"},
      {100, 0.5, 399, 1, "rounded down"},
      {100, 0.5, 400, 2, "a square root: four times the earnings, twice the pay"},
      {100, 0.5, 1e10, 10000, ""},
      {1000, 1.0 / 3, 8e6, 20, "a cube root, whole although the power of 1/3 comes out a hair below 20"},
      {1, 0.5, 1e30, 1e15, "vast earnings stay exact"},
      {100, 0.5, -5, 0, "a negative count pays nothing"},
      {100, 0.5, std::numeric_limits<double>::quiet_NaN(), 0, "neither does not-a-number"},
      {100, 0.5, std::numeric_limits<double>::infinity(), 0, "nor an endless sum"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    PrestigeCurrencyRule rule{true, "Stars", c.Scale, c.Power};
    EXPECT_EQ(rule.EarnedFor(c.Earnings), c.Earned) << c.Earnings;
  }
  EXPECT_EQ(PrestigeCurrencyRule{}.EarnedFor(1e12), 0) << "without the sheet a prestige pays nothing";
}

TEST(PrestigeShopGame, APrestigePaysWhatTheRunEarnedAndCountsAnew) {
  engine::LogCapture capture;
  ShopContent content;
  GameHarness harness(content.Path());
  ASSERT_FALSE(harness.TheGame().StartupFailed()) << harness.TheGame().StartupError();
  // 40000 / 100 = 400, and the square root of 400 is the 20 expected below.
  harness.TheEconomy().Deposit("vimble", 40000);
  EXPECT_EQ(ShopOf(harness).RunEarnings(), 40000) << "the starting balance is no earning";
  EXPECT_EQ(ShopOf(harness).EarnedByPrestigeNow(), 20);
  ASSERT_TRUE(harness.TheGame().Prestige->AttemptPurchasePrestige());
  EXPECT_EQ(ShopOf(harness).Balance(), 20);
  // The count must start again at 0. Were the first 40000 kept, the next prestige would pay about
  // 20 for them a second time, where 100 / 100 should pay 1.
  EXPECT_EQ(ShopOf(harness).RunEarnings(), 0);
  harness.TheEconomy().Deposit("vimble", 100);
  ASSERT_TRUE(harness.TheGame().Prestige->AttemptPurchasePrestige());
  EXPECT_EQ(ShopOf(harness).Balance(), 21) << "the second run earned 100: one more";
}

// What the prestige dialog counts on: the speed the stars would buy, cheapest rank first,
// on top of the ranks and the balance held, up to the last rank.
TEST(PrestigeShopGame, TheSpeedTheStarsWouldBuy) {
  // SpeedUp is the speed after buying divided by the speed now, not the total: with one rank
  // owned, 20 stars buy the second, and x3 over x2 is 1.5. Stars are added to the stored balance
  // first, so 10 held and 20 more pay for the ranks at 10 and 20.
  struct Case {
    const char* Balance;
    std::int32_t Owned;
    double Stars;
    double SpeedUp;
    const char* Why;
  };
  const Case cases[] = {
      {"0", 0, 0, 1, "no stars, no speed"},
      {"0", 0, 9, 1, "short of the first rank"},
      {"0", 0, 10, 2, "the first rank: x2"},
      {"0", 0, 30, 3, "the second rank costs 20"},
      {"0", 0, 1e9, 4, "three ranks are all there are"},
      {"10", 0, 20, 3, "the balance held counts with the stars"},
      {"0", 1, 20, 1.5, "from x2 to x3"},
      {"0", 0, std::numeric_limits<double>::quiet_NaN(), 1, "not a number buys nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    engine::LogCapture capture;
    ShopContent content;
    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    // The balance is stored as text and the rank as a whole number; both must be in the store
    // before the game starts, since it reads them then.
    store->SetString(PrestigeShop::BalanceKey, c.Balance);
    store->SetInt(PrestigeShop::RankKey("saws"), c.Owned);
    GameHarness harness(content.Path(), std::move(store));
    EXPECT_DOUBLE_EQ(ShopOf(harness).SpeedUpFor(c.Stars), c.SpeedUp);
    EXPECT_EQ(ShopOf(harness).RankOf("saws"), c.Owned) << "an estimate buys nothing";
  }
}

// The dialog's share of this run's time that the next run needs: the multipliers' ratio over
// the speed-up, in whole percent.
TEST(PrestigeEstimate, TheNextRunsShareOfTheTime) {
  struct Case {
    std::int32_t Level;
    double SpeedUp;
    int Percent;
  };
  // A level's multiplier is the level plus 1, so level 2 gives 3 / 4 = 75 percent. With a speed-up
  // of 2 that is 37.5, rounded to 38. Level 9 gives 10 / 11, rounded to 91.
  const Case cases[] = {
      {0, 1, 50}, {2, 1, 75}, {2, 2, 38}, {9, 1, 91},
      {2, 0.5, 75},  // a slow-down is no estimate: counted as none
      {2, std::numeric_limits<double>::infinity(), 75},
      {2, std::numeric_limits<double>::quiet_NaN(), 75},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Prestige::NextRunSharePercent(c.Level, c.SpeedUp), c.Percent) << c.Level << " " << c.SpeedUp;
  }
}

TEST(PrestigeShopGame, EachBoostChangesWhatItSaysAndSurvivesAPrestigeAndARestart) {
  struct Case {
    const char* Boost;
    // Reads one number from whichever game it is given, so the same measure serves before the
    // purchase, after it, after the prestige and in the restarted game.
    std::function<double(GameHarness&)> Measure;
    double Before;
    double After;
    const char* Says;
  };
  // The expected values follow from one rank: 200 less 20% is 160, and 2 hours are 7200 seconds on
  // top of 21600.
  const Case cases[] = {
      {"saws", [](GameHarness& h) { return static_cast<double>(h.GeneratorById("wood").CurrentStage.ProductionSpeed); },
       1, 0.5, "Wood crafters work x2 as fast"},
      {"contracts", [](GameHarness& h) { return h.GeneratorById("stick").AutomationPrice()->Value; }, 200, 160,
       "Automation costs 20% less"},
      {"night", [](GameHarness& h) { return static_cast<double>(h.TheGame().AwaySpanCap()); }, 21600, 21600 + 7200,
       "Time away counts 2 h longer"},
      {"order", [](GameHarness& h) { return h.GeneratorById("stick").Managed ? 1.0 : 0.0; }, 0, 1,
       "Starts every run automated"},
      // The sale is priced per unit a cycle makes, which the prestige's multiplier raises; the
      // boost's share is what stays.
      {"stall",
       [](GameHarness& h) {
         // Dividing by output times level leaves the price per unit. After a prestige the stick
         // makes 2 instead of 1 and its sale costs 150, which is still 75 a unit. A stick not yet
         // owned has level 0, so the level counts as at least 1 to keep the division sound.
         const Generator& stick = h.GeneratorById("stick");
         return h.TheGame().AutoSale->PriceOf("stick")->Value / (stick.CurrentStage.CraftingOutput->Value * std::max(1, stick.CurrentLevel()));
       },
       100, 75, "Automatic sale costs 25% less"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Boost);
    engine::LogCapture capture;
    ShopContent content;
    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    // Exactly the price of one first rank, which is 10 for every row, so the balance must be 0
    // after the purchase.
    store->SetString(PrestigeShop::BalanceKey, "10");
    // Declared outside the block, because the harness owns its store and takes it along when the
    // block ends; only this copy reaches the restarted game.
    std::unique_ptr<engine::PreferenceStore> kept;
    {
      GameHarness harness(content.Path(), std::move(store));
      EXPECT_EQ(c.Measure(harness), c.Before);
      ASSERT_TRUE(ShopOf(harness).Buy(c.Boost));
      EXPECT_EQ(ShopOf(harness).Balance(), 0);
      EXPECT_EQ(c.Measure(harness), c.After) << "in force at once";
      // The search result is used without a check against the end: the purchase just asserted can
      // only succeed for a boost that is in the list.
      const ShopBoost& boost = *std::find_if(harness.TheGame().Configs->ShopBoosts.begin(),
                                             harness.TheGame().Configs->ShopBoosts.end(),
                                             [&](const ShopBoost& b) { return b.Id == c.Boost; });
      EXPECT_EQ(PrestigeShop::EffectText(boost, 1), c.Says);
      // Prestige is free in this world, so the attempt succeeds without any money. It also writes
      // the save, which is why the store can be copied right after it.
      ASSERT_TRUE(harness.TheGame().Prestige->AttemptPurchasePrestige());
      EXPECT_EQ(c.Measure(harness), c.After) << "a prestige keeps it";
      kept = testing::CopyOf(harness.Store());
    }
    GameHarness restarted(content.Path(), std::move(kept));
    EXPECT_EQ(ShopOf(restarted).RankOf(c.Boost), 1);
    EXPECT_EQ(c.Measure(restarted), c.After) << "a restart keeps it";
  }
}

TEST(PrestigeShopGame, APurchaseIsRefusedWithoutTheBalanceOrOnceEveryRankIsBought) {
  engine::LogCapture capture;
  ShopContent content;
  auto store = std::make_unique<engine::MemoryPreferenceStore>();
  // The three ranks cost 10 + 20 + 40 = 70, which leaves 5: too little for the first rank of any
  // other boost.
  store->SetString(PrestigeShop::BalanceKey, "75");
  GameHarness harness(content.Path(), std::move(store));
  PrestigeShop& shop = ShopOf(harness);
  EXPECT_FALSE(shop.Buy("nothing"));
  EXPECT_EQ(shop.PriceOfNextRank("saws"), 10);
  EXPECT_TRUE(shop.Buy("saws"));
  EXPECT_EQ(shop.PriceOfNextRank("saws"), 20) << "each rank costs twice the one before";
  EXPECT_TRUE(shop.Buy("saws"));
  EXPECT_TRUE(shop.Buy("saws"));
  EXPECT_EQ(shop.Balance(), 5);
  // A price of 0 means there is no rank left to buy, not that the next one is free.
  EXPECT_EQ(shop.PriceOfNextRank("saws"), 0) << "three ranks at most";
  EXPECT_FALSE(shop.Buy("saws"));
  EXPECT_FALSE(shop.Buy("night")) << "10 is not held";
  EXPECT_EQ(shop.Balance(), 5);
  // Speed is a factor on the cycle's length, so x4 is 1 / 4.
  EXPECT_EQ(harness.GeneratorById("wood").CurrentStage.ProductionSpeed, 0.25f) << "three ranks: x4";
}

TEST(PrestigeShopSheets, BadCellsFailWithTheSheetLineAndColumn) {
  struct Case {
    std::string Renown;
    std::string Shop;
    std::string Error;
  };
  const std::string goodRenown = RenownHeader + "\nStars,100,0.5\n";
  const std::string goodShop = ShopHeader + "\n" + ShopRows;
  const Case cases[] = {
      {RenownHeader + "\nStars,100,1\n", goodShop, "renown.csv line 2, column Power: \"1\" must be below 1, a root of the earnings"},
      {RenownHeader + "\nStars,-100,0.5\n", goodShop, "renown.csv line 2, column Scale: \"-100\" must be a finite number above 0"},
      {RenownHeader + "\nStars,inf,0.5\n", goodShop, "renown.csv line 2, column Scale: \"inf\" is not a number"},
      {RenownHeader + "\nStars,100,half\n", goodShop, "renown.csv line 2, column Power: \"half\" is not a number"},
      {goodRenown, ShopHeader + "\nx,X,faster,,1,10,2,3\n", "shop.csv line 2, column Kind: \"faster\" is no kind of boost"},
      {goodRenown, ShopHeader + "\nx,X,tab speed,forest,1,10,2,3\n", "shop.csv line 2, column Target: \"forest\" is not the tab of any generator"},
      {goodRenown, ShopHeader + "\nx,X,start automated,gold,1,10,1,1\n", "shop.csv line 2, column Target: \"gold\" is not the id of a generator"},
      {goodRenown, ShopHeader + "\nx,X,cheaper automation,,1.5,10,2,3\n", "shop.csv line 2, column Effect: \"1.5\" must be a share below 1"},
      {goodRenown, ShopHeader + "\nx,X,longer offline,,nan,10,2,3\n", "shop.csv line 2, column Effect: \"nan\" is not a number"},
      {goodRenown, ShopHeader + "\nx,X,longer offline,,2,-10,2,3\n", "shop.csv line 2, column Cost: \"-10\" must be a finite number above 0"},
      {goodRenown, ShopHeader + "\nx,X,longer offline,,2,10,0.5,3\n", "shop.csv line 2, column Growth: \"0.5\" must be at least 1"},
      {goodRenown, ShopHeader + "\nx,X,longer offline,,2,10,2,0\n", "shop.csv line 2, column MaxRank: \"0\" must be a whole number from 1 to 1000"},
      {goodRenown, ShopHeader + "\nx,X,longer offline,,2,10,2,3\nx,Y,longer offline,,2,10,2,3\n",
       "shop.csv line 3, column ID: the boost \"x\" is already declared on line 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Error);
    engine::LogCapture capture;
    ShopContent content(c.Renown, c.Shop);
    GameHarness harness(content.Path());
    EXPECT_TRUE(harness.TheGame().StartupFailed());
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the error begins with the expected text; more may follow it.
    EXPECT_EQ(harness.TheGame().StartupError().rfind(c.Error, 0), 0u) << harness.TheGame().StartupError();
  }
}

TEST(PrestigeShopGame, HostileStoredValuesCountAsNothingAndAnImportRefusesThem) {
  struct Case {
    const char* Key;
    engine::PreferenceStore::Value Value;
  };
  // A rank of 4 is above the sheet's limit of 3 and counts as 0; it is not cut down to 3. The
  // number 1e999 is too large for a double.
  const Case cases[] = {
      {"ShopRank_saws", 4},
      {"ShopRank_saws", -1},
      {PrestigeShop::BalanceKey, std::string("nan")},
      {PrestigeShop::BalanceKey, std::string("-5")},
      {PrestigeShop::RunEarningsKey, std::string("1e999")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Key);
    engine::LogCapture capture;
    ShopContent content;
    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    // The value holds one type at a time and the lookup gives null for the other, so just one of
    // these two lines writes.
    if (const auto* whole = std::get_if<std::int32_t>(&c.Value)) store->SetInt(c.Key, *whole);
    if (const auto* text = std::get_if<std::string>(&c.Value)) store->SetString(c.Key, *text);
    GameHarness harness(content.Path(), std::move(store));
    // Damaged saved values do not stop the start, unlike a bad cell in a sheet: the game goes on
    // with zeros and one warning.
    ASSERT_FALSE(harness.TheGame().StartupFailed()) << harness.TheGame().StartupError();
    EXPECT_EQ(ShopOf(harness).RankOf("saws"), 0);
    EXPECT_EQ(ShopOf(harness).Balance(), 0);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
    // The rules are built from the loaded content because the highest rank allowed comes from the
    // shop sheet.
    const SaveKeyRules rules = SaveKeyRules::ForContent(*harness.TheGame().Configs);
    EXPECT_NE(rules.Check(c.Key, c.Value), "");
  }
}

}  // namespace
}  // namespace game

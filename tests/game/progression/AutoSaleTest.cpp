// Selling that runs by itself: the surplus rule, the purchase and the switch, the sale in
// play, while away and by Sell all, and the stored state.

#include <gtest/gtest.h>

#include "../GameTestSupport.h"
#include "game/core/SaveKeyRules.h"
#include "game/progression/AutoSale.h"
#include "game/support/NumberText.h"

namespace game {
namespace {

using testing::GameHarness;
using testing::Sheets;
using testing::SmallWorldContent;

// One icon for each currency of ChainWorld; a currency added there needs its name here too.
const std::vector<std::string> Icons = {"wood", "stick", "plank", "vimble"};

// Wood (5 a second) feeds the stick (2 a cycle) and the plank (3 a cycle); all three run by
// themselves once owned. Wood and stick have an automatic sale for 50, the plank none.
Sheets ChainWorld() {
  // The sheets are currencies, generators and managers, in that order. The last cell of a
  // generator row is the added AutoSellCost column, left empty for vimble and plank. No manager is
  // declared, so whatever runs by itself does so through its own row.
  return {
      testing::CurrencyHeader + "\n"
                                "wood,Wood,1,,0\n"
                                "stick,Stick,4,,0\n"
                                "plank,Plank,10,,0\n"
                                "vimble,Vimble,1,,100\n",
      testing::GeneratorHeader + ",AutoSellCost\n"
                                 "wood,1,1,wood:5,,,,vimble:10,,,1.15,,wood,true,true,false,vimble:50\n"
                                 "vimble,1,2,vimble:1,,,,vimble:50,,,1.15,,wood,false,false,false,\n"
                                 "stick,1,2,stick:1,wood:2,,,vimble:20,,,1.15,,wood,true,false,false,vimble:50\n"
                                 "plank,1,2,plank:1,wood:3,,,vimble:20,,,1.15,,wood,true,false,false,\n",
      testing::ManagerHeader + "\n",
  };
}

// A store in which the player owns the generators named, with the wood's sale in `state`.
std::unique_ptr<engine::PreferenceStore> StoreOwning(const std::vector<std::string>& owned,
                                                     AutoSale::State state = AutoSale::State::NotBought) {
  // Level 1 is what makes a generator owned. The wood's state is written in every case, even as
  // NotBought, and must be in the store before a game is built on it.
  auto store = std::make_unique<engine::MemoryPreferenceStore>();
  for (const std::string& id : owned) store->SetInt(Game::LevelKey(id), 1);
  store->SetInt(AutoSale::StateKey("wood"), static_cast<std::int32_t>(state));
  return store;
}

// Holds only the content. Each test builds its own game, often several, because what is owned is
// decided by the store the game starts from; that is why Sales takes the harness.
class AutoSaleGame : public ::testing::Test {
 protected:
  AutoSale& Sales(GameHarness& harness) { return *harness.TheGame().AutoSale; }

  engine::LogCapture capture;
  SmallWorldContent content{ChainWorld(), Icons};
};

// Sets the stock by hand and compares reserve, sale and money. With stick and plank owned the
// reserve is 2 + 3 = 5, so of 20.5 wood floor(15.5) = 15 are sold and 5.5 stay.
TEST_F(AutoSaleGame, TheSurplusIsWhatNoOwnedConsumerNeedsForItsNextCycle) {
  struct Case {
    std::vector<std::string> Owned;
    double Reserve;
    const char* Why;
  };
  const Case cases[] = {
      {{"wood"}, 0, "nothing uses wood: all of it is surplus"},
      {{"wood", "stick"}, 2, "the stick's next cycle takes 2"},
      {{"wood", "stick", "plank"}, 5, "each consumer keeps its own next cycle's share"},
      {{"wood", "plank"}, 3, "a consumer not owned keeps nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    GameHarness harness(content.Path(), StoreOwning(c.Owned));
    Economy& economy = harness.TheEconomy();
    // Empties whatever stock the start left, so that the deposit makes exactly 20.5, a number that
    // binary holds without rounding.
    economy.Withdraw("wood", economy.Get("wood"));
    economy.Deposit("wood", 20.5);
    EXPECT_EQ(Sales(harness).ReserveOf("wood"), c.Reserve);
    const double money = economy.Get("vimble");
    // The half unit stays too: stock is paid in whole units.
    const double surplus = std::floor(20.5 - c.Reserve);
    EXPECT_EQ(Sales(harness).SellSurplus("wood"), surplus);
    EXPECT_EQ(economy.Get("wood"), 20.5 - surplus);
    // Wood is worth 1 vimble, so the money rises by the same number as the units sold.
    EXPECT_EQ(economy.Get("vimble"), money + surplus);
    EXPECT_EQ(Sales(harness).SellSurplus("wood"), 0) << "a second sale finds nothing above the reserve";
  }
}

TEST_F(AutoSaleGame, BuyingPaysOnceAndSwitchesTheSaleOn) {
  GameHarness harness(content.Path(), StoreOwning({"wood", "stick"}));
  AutoSale& sales = Sales(harness);
  Economy& economy = harness.TheEconomy();
  EXPECT_FALSE(sales.Buy("plank")) << "the plank is neither owned nor priced";
  EXPECT_FALSE(sales.Buy("vimble")) << "no price in the sheet";
  // Deposits only the difference, which brings the balance to exactly 300 whatever the game
  // started with. The wood's price of 250 then leaves 50, just enough for the stick at 50 for its
  // one unit a cycle.
  economy.Deposit("vimble", 300 - economy.Get("vimble"));
  EXPECT_EQ(sales.PriceOf("wood")->Value, 250) << "50 for each of the 5 wood a cycle makes";
  EXPECT_TRUE(sales.Buy("wood"));
  EXPECT_EQ(economy.Get("vimble"), 50);
  EXPECT_TRUE(sales.IsOn("wood"));
  EXPECT_FALSE(sales.Buy("wood")) << "bought once";
  EXPECT_EQ(economy.Get("vimble"), 50);
  EXPECT_TRUE(sales.Buy("stick"));
  EXPECT_FALSE(sales.CanBuy("wood"));
  // Takes out any money left, so the switching below is shown to cost nothing.
  economy.Withdraw("vimble", economy.Get("vimble"));

  EXPECT_TRUE(sales.SetOn("wood", false));
  EXPECT_FALSE(sales.IsOn("wood"));
  // Switching off keeps the purchase: bought and on are separate questions, and only the second
  // changes.
  EXPECT_TRUE(sales.IsBought("wood"));
  EXPECT_FALSE(sales.SetOn("plank", true)) << "a sale not bought cannot be switched";
}

// The sheet's price is for each unit one cycle makes, so a sale that sells more costs more:
// the level and the stage's output both count.
TEST_F(AutoSaleGame, ThePriceGrowsWithWhatACycleMakes) {
  struct Case {
    int Level;
    double Price;
  };
  // 50 for each of 5 wood gives 250 per level, so level 2 costs 500 and level 7 costs 7 × 250 =
  // 1750.
  for (const Case& c : {Case{1, 250}, Case{2, 500}, Case{7, 1750}}) {
    SCOPED_TRACE(c.Level);
    auto store = StoreOwning({"wood"});
    // Replaces the level 1 that StoreOwning wrote. It has to happen before the game is built,
    // since the game takes its levels from the store at start-up.
    store->SetInt(Game::LevelKey("wood"), c.Level);
    GameHarness harness(content.Path(), std::move(store));
    ASSERT_NE(Sales(harness).PriceOf("wood"), nullptr);
    EXPECT_EQ(Sales(harness).PriceOf("wood")->Value, c.Price);
  }
}

TEST_F(AutoSaleGame, InPlayTheSaleSellsTheSurplusAndNeverStarvesTheChain) {
  // The same minute of play with the wood's sale off and on: the consumers make exactly as
  // much either way, and with it on the wood left is never above their reserve.
  double sticks[2] = {0, 0};
  double planks[2] = {0, 0};
  double money[2] = {0, 0};
  // Index 0 is the run with the sale off and index 1 the run with it on; the rest is the same, so
  // a difference in the results comes from the sale.
  for (int on = 0; on < 2; ++on) {
    GameHarness harness(content.Path(),
                        StoreOwning({"wood", "stick", "plank"}, on ? AutoSale::State::On : AutoSale::State::Off));
    for (int frame = 0; frame < 600; ++frame) {
      harness.Frame(0.1);
      if (on) {
        // Checked after every frame and not just at the end, because a surplus left unsold for a
        // while could be gone again by the last frame. The bound is 5, for stick and plank
        // together.
        ASSERT_LE(harness.TheEconomy().Get("wood"), Sales(harness).ReserveOf("wood")) << "frame " << frame;
      }
    }
    sticks[on] = harness.TheEconomy().Get("stick");
    planks[on] = harness.TheEconomy().Get("plank");
    // Adds the wood still in stock to the money. Without the sale the surplus stays as wood, with
    // it the surplus is vimble at one for one, so the sums must agree.
    money[on] = harness.TheEconomy().Get("vimble") + harness.TheEconomy().Get("wood");
  }
  // Makes sure that the chain really ran; two idle runs would pass the equalities below without
  // proving anything.
  EXPECT_GT(sticks[0], 20);
  EXPECT_EQ(sticks[1], sticks[0]);
  EXPECT_EQ(planks[1], planks[0]);
  EXPECT_EQ(money[1], money[0]) << "wood sells for 1: every unit sold became one vimble";
}

TEST_F(AutoSaleGame, WhileAwayTheSurplusIsSoldAtSaleValue) {
  // Builds a game whose last closing lies 600 seconds before the harness's start time, so the
  // catch-up happens during start-up. The time is stored as text that reads back to the same
  // number.
  const auto away = [&](AutoSale::State state) {
    auto store = StoreOwning({"wood", "stick"}, state);
    store->SetString(Game::ClosedGameTimeKey, NumberText::RoundTrip(GameHarness::StartUtc - 600));
    return std::make_unique<GameHarness>(content.Path(), std::move(store));
  };
  auto off = away(AutoSale::State::Off);
  auto on = away(AutoSale::State::On);
  const double woodKept = off->TheEconomy().Get("wood");
  // Guards the comparison: at 5 a second the absence makes at most 3000 wood, and plenty must
  // remain after the stick's use for the sale to have something to sell.
  ASSERT_GT(woodKept, 1000);
  EXPECT_EQ(on->TheEconomy().Get("wood"), 2) << "the stick's next cycle stays";
  EXPECT_EQ(on->TheEconomy().Get("stick"), off->TheEconomy().Get("stick"));
  // Both games start from the same store apart from the sale's state, so the difference in money
  // is the sale alone: all the wood the other game kept, less the 2 held back for the stick.
  EXPECT_EQ(on->TheEconomy().Get("vimble") - off->TheEconomy().Get("vimble"), woodKept - 2);
}

TEST_F(AutoSaleGame, TheWelcomeBackReportSaysWhatTheSaleBrought) {
  auto store = StoreOwning({"wood", "stick"}, AutoSale::State::On);
  store->SetString(Game::ClosedGameTimeKey, NumberText::RoundTrip(GameHarness::StartUtc - 600));
  GameHarness harness(content.Path(), std::move(store));
  // The report of the start-up's catch-up is gone by now; a second absence is heard.
  std::vector<OfflineProgress> heard;
  engine::Connection listening =
      harness.TheGame().OfflineProgressMade.Connect([&](const OfflineProgress& progress) { heard.push_back(progress); });
  // Pausing and resuming bracket the absence. The clock moves on by 100 seconds with no frame
  // played, so the production is made up on resuming.
  harness.TheGame().OnApplicationPause(true);
  harness.Clock().Advance(100);
  // Read between the pause and the resume, so the increase checked below is the catch-up's alone.
  // Only wood and stick are owned and neither makes vimble, so all of it must come from the sale.
  const double money = harness.TheEconomy().Get("vimble");
  harness.TheGame().OnApplicationPause(false);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_GT(heard[0].SoldMoney, 0);
  EXPECT_EQ(harness.TheEconomy().Get("vimble") - money, heard[0].SoldMoney);
  EXPECT_LE(heard[0].SoldMoney, heard[0].MoneyValue) << "the sale is part of what the time away is worth";
}

TEST_F(AutoSaleGame, SellAllSellsEverySurplusWhetherItsSaleIsBoughtOrNot) {
  GameHarness harness(content.Path(), StoreOwning({"wood", "stick", "plank"}));
  Economy& economy = harness.TheEconomy();
  economy.Deposit("wood", 30);
  economy.Deposit("stick", 7);
  economy.Deposit("plank", 2);
  // Read back after the deposit instead of assuming 30, because the start may have left some wood
  // in stock.
  const double wood = economy.Get("wood");
  const double money = economy.Get("vimble");
  const double sold = Sales(harness).SellAllSurplus();
  EXPECT_EQ(economy.Get("wood"), 5);
  EXPECT_EQ(economy.Get("stick"), 0);
  EXPECT_EQ(economy.Get("plank"), 0);
  // Stick and plank feed nothing, so their whole stock goes. With exactly 30 wood the sum would be
  // 25 × 1 + 7 × 4 + 2 × 10 = 73.
  EXPECT_EQ(sold, (wood - 5) * 1 + 7 * 4 + 2 * 10);
  EXPECT_EQ(economy.Get("vimble"), money + sold) << "the money itself is never sold";
}

TEST_F(AutoSaleGame, TheStateSurvivesARestartAndAPrestigeForgetsIt) {
  std::unique_ptr<engine::PreferenceStore> store;
  {
    // Lives in its own scope so that the first game is gone before the second starts. Wood is
    // stored as off and stick is bought in play, which gives the restart two different states to
    // bring back.
    GameHarness harness(content.Path(), StoreOwning({"wood", "stick"}, AutoSale::State::Off));
    ASSERT_TRUE(Sales(harness).Buy("stick"));
    harness.TheGame().SaveAndWrite();
    // A copy is needed because the harness holds the store it was given, and the second game needs
    // one that outlasts it.
    store = testing::CopyOf(harness.Store());
  }
  GameHarness again(content.Path(), std::move(store));
  EXPECT_EQ(Sales(again).StateOf("wood"), AutoSale::State::Off);
  EXPECT_EQ(Sales(again).StateOf("stick"), AutoSale::State::On);
  Sales(again).Reset();
  EXPECT_FALSE(Sales(again).IsBought("stick"));
  // The default of -1 tells a key that is missing from one that was written back as 0, the state
  // for not bought.
  EXPECT_EQ(again.Store().GetInt(AutoSale::StateKey("stick"), -1), 0);
}

TEST_F(AutoSaleGame, HostileStoredStatesCountAsNotBoughtAndAnImportRefusesThem) {
  // The first two lie just outside the range of states on either side, the third far beyond it.
  for (const std::int32_t hostile : {-1, 3, 1 << 30}) {
    SCOPED_TRACE(hostile);
    auto store = StoreOwning({"wood"});
    store->SetInt(AutoSale::StateKey("wood"), hostile);
    GameHarness harness(content.Path(), std::move(store));
    EXPECT_FALSE(Sales(harness).IsBought("wood"));
    EXPECT_FALSE(harness.TheGame().StartupFailed());
    const SaveKeyRules rules = SaveKeyRules::ForContent(*harness.TheGame().Configs);
    EXPECT_NE(rules.Check(AutoSale::StateKey("wood"), hostile), "");
    // The counterpart to the refusal above: 2 is a real state and must pass, so a rule that
    // refused everything for this key would fail here.
    EXPECT_EQ(rules.Check(AutoSale::StateKey("wood"), 2), "");
  }
}

// Puts each cell into the wood row and compares the complete start-up error, where an empty text
// means that the game started.
TEST(AutoSaleSheet, ThePriceColumnIsOptionalAndItsCellsAreChecked) {
  struct Case {
    std::string Cell;
    std::string Error;  // empty: loads
  };
  const Case cases[] = {
      {"vimble:50", ""},
      {"", ""},
      {"gold:5", "generators.csv line 2, column AutoSellCost: unknown currency \"gold\""},
      {"vimble:-5", "generators.csv line 2, column AutoSellCost: \"vimble:-5\": an amount cannot be below 0"},
      {"vimble:lots", "generators.csv line 2, column AutoSellCost: \"vimble:lots\": \"lots\" is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Cell);
    Sheets sheets = ChainWorld();
    // Searching with the line break finds the end of the wood row, since the vimble:50 in the
    // vimble row is followed by a comma. The 9 characters replaced are the cell itself; the line
    // break stays, so the rows below keep their places.
    const std::size_t first = sheets.Generators.find("vimble:50\n");
    sheets.Generators.replace(first, 9, c.Cell);
    SmallWorldContent content(sheets, Icons);
    engine::LogCapture capture;
    GameHarness harness(content.Path());
    EXPECT_EQ(harness.TheGame().StartupError(), c.Error);
  }
  // A sheet written before the column existed still loads, with no automatic sale.
  SmallWorldContent older;
  engine::LogCapture capture;
  GameHarness harness(older.Path());
  ASSERT_FALSE(harness.TheGame().StartupFailed()) << harness.TheGame().StartupError();
  // A null price is how a generator without an automatic sale shows itself, so callers must test
  // the pointer before reading Value.
  EXPECT_EQ(harness.TheGame().AutoSale->PriceOf("wood"), nullptr);
}

}  // namespace
}  // namespace game

#include "game/economy/Economy.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../GameTestSupport.h"
#include "engine/base/Log.h"
#include "game/config/Configurations.h"
#include "game/core/Game.h"
#include "game/world/StatModifiers.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using testing::GameHarness;
using testing::SmallWorldContent;

class EconomyAccounts : public testing::SmallWorldGame {
 protected:
  EconomyAccounts() : economy(harness.TheEconomy()) {}

  // Returns the sheet's own record, not a copy, so a flag a test clears here is the one the
  // economy sets. An unknown ID throws from at.
  Currency& Record(const std::string& id) { return *harness.TheGame().Configs->Currencies.at(id); }

  // Bound to the economy of the inherited harness, which is complete by then because base classes
  // are constructed first.
  Economy& economy;
};

TEST_F(EconomyAccounts, HasComparesWholeUnitsAndWithdrawExactAmounts) {
  struct Case {
    double Balance;
    double Amount;
    bool Has;
    bool Withdraws;
    double Left;
  };
  // Has drops the fractions of both sides: 9.5 against 9.7 compares 9 with 9 and says yes, yet
  // Withdraw compares the exact amounts and refuses. A yes from Has is therefore no promise that
  // the payment goes through, and callers must look at what Withdraw returns. Not-a-number fails
  // both and leaves the balance as it was.
  const Case cases[] = {
      {9.5, 9.7, true, false, 9.5},  {9.5, 10, false, false, 9.5}, {10, 10, true, true, 0},
      {10, 0, true, true, 10},       {10, -3, true, true, 13},     {3, std::nan(""), false, false, 3},
      {0.5, 0.25, true, true, 0.25},
  };
  for (const Case& c : cases) {
    economy.Account.insert_or_assign("wood", c.Balance);
    EXPECT_EQ(economy.Has("wood", c.Amount), c.Has) << c.Balance << " for " << c.Amount;
    EXPECT_EQ(economy.Withdraw("wood", c.Amount), c.Withdraws) << c.Balance << " for " << c.Amount;
    EXPECT_EQ(economy.Get("wood"), c.Left) << c.Balance << " for " << c.Amount;
  }
}

TEST_F(EconomyAccounts, AnIdWithoutAnAccountReadsAsZeroAndCannotPay) {
  EXPECT_TRUE(economy.Has("gold", 0));
  // With whole units this would compare 0 with 0 and pass, so a missing account follows a stricter
  // rule than an existing one. Withdraw refuses it even an amount of 0.
  EXPECT_FALSE(economy.Has("gold", 0.5));
  EXPECT_FALSE(economy.Withdraw("gold", 0));
  EXPECT_EQ(economy.Get("gold"), 0);
  // Asking must not open an account, or a mere look at an ID would add an entry to the map.
  EXPECT_EQ(economy.Account.count("gold"), 0u);
  EXPECT_EQ(capture.Lines().size(), capture.Messages(LogLevel::Information).size()) << "nothing is reported";
}

TEST_F(EconomyAccounts, OverloadsForwardToTheCurrencyId) {
  auto wood = harness.TheGame().Configs->Currencies.at("wood");
  economy.Deposit(*wood, 4);
  EXPECT_EQ(economy.Get(*wood), 4);
  EXPECT_TRUE(economy.Has(*MakeCurrencyValue(wood, 4)));
  EXPECT_TRUE(economy.Withdraw(*wood, 1));
  EXPECT_TRUE(economy.Withdraw(*MakeCurrencyValue(wood, 3)));
  EXPECT_EQ(economy.Get("wood"), 0);
}

TEST_F(EconomyAccounts, ADepositOpensTheAccountAndMarksTheCurrency) {
  economy.ResetAccounts();
  // Cleared by hand so that the check below can tell that this deposit set it.
  Record("stick").HasEverHad = false;
  economy.Deposit("stick", 0);
  EXPECT_EQ(economy.Account.count("stick"), 1u);
  EXPECT_TRUE(Record("stick").HasEverHad) << "whatever the amount, 0 included";
  EXPECT_TRUE(economy.Withdraw("stick", 0));
  EXPECT_TRUE(Record("stick").HasEverHad) << "withdrawing never clears it";
}

TEST_F(EconomyAccounts, SellingPaysTheWholeBalanceInMoney) {
  economy.Account.insert_or_assign("stick", 12.5);  // sells at 4
  const double money = economy.Get("vimble");
  // The fraction is sold too: 12.5 at 4 each gives 50, and the account stays open at 0.
  EXPECT_EQ(economy.SellCurrency("stick"), 50);
  EXPECT_EQ(economy.Get("stick"), 0);
  EXPECT_EQ(economy.Get("vimble"), money + 50);

  // Selling from an open but empty account still pays 0 into the money account, and a deposit of 0
  // sets the flag. Without an account, as further down, the sale stops earlier and the money
  // account is not even opened.
  Record("vimble").HasEverHad = false;
  EXPECT_EQ(economy.SellCurrency("stick"), 0) << "selling nothing succeeds with nothing";
  EXPECT_TRUE(Record("vimble").HasEverHad);

  EXPECT_EQ(economy.SellCurrency("gold"), 0);
  EXPECT_TRUE(capture.Contains("gold")) << "an id outside the sheet is written to the log";

  economy.ResetAccounts();
  EXPECT_EQ(economy.SellCurrency("stick"), 0) << "no account, nothing sold";
  EXPECT_EQ(economy.Account.count("vimble"), 0u);
}

TEST_F(EconomyAccounts, EverySaleThatPaysIsEmittedWithItsSource) {
  std::vector<Sale> sales;
  engine::Connection listening = economy.Sold.Connect([&](const Sale& sale) { sales.push_back(sale); });
  engine::SceneObject& button = harness.Engine().GetScene().CreateObject("SellButton");

  economy.Account.insert_or_assign("stick", 12.5);  // sells at 4
  economy.SellCurrency("stick", &button);
  economy.Account.insert_or_assign("wood", 3);  // sells at 1
  economy.SellCurrency("wood");
  economy.SellCurrency("gold");  // not a currency of the sheet
  economy.ResetAccounts();
  economy.SellCurrency("stick");  // no account

  // Four sales were asked for and two paid. The unknown ID and the missing account return 0 and
  // emit nothing, so a listener needs no check for them.
  ASSERT_EQ(sales.size(), 2u);
  EXPECT_EQ(sales[0].Sold, &Record("stick"));
  EXPECT_EQ(sales[0].Amount, 12.5);
  EXPECT_EQ(sales[0].Value, 50);
  EXPECT_EQ(sales[0].Source.Get(), &button);
  EXPECT_EQ(sales[1].Sold, &Record("wood"));
  EXPECT_EQ(sales[1].Value, 3);
  EXPECT_FALSE(sales[1].Source) << "a sale from code comes from nowhere on the screen";
}

// The record overloads find an account through a position remembered in the record. Each
// case moves the accounts under those positions and then checks that every record still
// reads, pays and receives exactly what its ID does.
TEST_F(EconomyAccounts, RecordsFindTheirAccountsAfterTheAccountsMove) {
  struct Case {
    const char* Why;
    void (*Move)(Economy&);
  };
  // Each case leaves a remembered position wrong in its own way. Opened as wood, stick, vimble,
  // the accounts sit at 0, 1 and 2; erasing wood moves stick to 0 and vimble to 1, so the old
  // position of stick now holds the balance of vimble. Replacing the map swaps wood and stick and
  // drops vimble.
  const Case cases[] = {
      {"a reset empties the accounts", [](Economy& e) { e.ResetAccounts(); }},
      {"after a reset the accounts reopen in another order",
       [](Economy& e) {
         e.ResetAccounts();
         e.Deposit("vimble", 7);
         e.Deposit("stick", 2);
       }},
      {"an erased account shifts the later ones", [](Economy& e) { e.Account.erase("wood"); }},
      {"a caller replaces the whole map", [](Economy& e) { e.Account = {{"stick", 3}, {"wood", 5}}; }},
  };
  for (const Case& c : cases) {
    // Starting from empty accounts opened in one fixed order gives every case the same positions
    // to disturb.
    economy.ResetAccounts();
    for (const char* id : {"wood", "stick", "vimble"}) economy.Deposit(Record(id), 10);
    for (const char* id : {"wood", "stick", "vimble"}) economy.Get(Record(id));  // every hint now set
    c.Move(economy);
    for (const char* id : {"wood", "stick", "vimble"}) {
      Currency& record = Record(id);
      // Taken before the deposit below, which opens a missing account and would hide the
      // difference. An account that is missing must refuse the withdrawal.
      const bool hasAccount = economy.Account.count(id) > 0;
      EXPECT_EQ(economy.Get(record), economy.Get(std::string(id))) << c.Why << ": " << id;
      EXPECT_EQ(economy.Has(record, 1), economy.Has(std::string(id), 1)) << c.Why << ": " << id;
      const bool canPay = hasAccount && economy.Get(std::string(id)) >= 1;
      EXPECT_EQ(economy.Withdraw(record, 1), canPay) << c.Why << ": " << id;
      // Read after the withdrawal, so the deposit is checked alone. With vimble reopened at 7, 1
      // is paid, 6 remains and the deposit makes it 10.
      const double before = economy.Get(std::string(id));
      economy.Deposit(record, 4);
      EXPECT_EQ(economy.Get(std::string(id)), before + 4) << c.Why << ": " << id;
    }
    EXPECT_EQ(economy.Account.size(), 3u) << c.Why << ": a deposit opens each missing account once";
  }
}

// A sheet record reaches its account by its index only while the slot of that index is its
// own; accounts opened out of sheet order (a deposit before the balances are restored)
// must still give every record the balance of its ID, never a neighbour's.
TEST(EconomySlots, RecordsOfAccountsOpenedOutOfSheetOrderReadTheirOwnBalance) {
  SmallWorldContent content;
  LogCapture quiet;
  GameHarness harness(content.Path());
  Configurations& configs = *harness.TheGame().Configs;
  Economy& fresh = harness.TheGame().GetSceneObject().AddComponent<Economy>(harness.TheGame().World);
  fresh.Deposit("vimble", 3);
  fresh.Deposit("wood", 1);
  fresh.Initialize();
  for (const auto& [id, record] : configs.Currencies) {
    EXPECT_EQ(fresh.Get(*record), fresh.Get(id)) << id;
    fresh.Deposit(*record, 0.5);
  }
  EXPECT_EQ(fresh.Get("vimble"), configs.Currencies.at("vimble")->StartingBalance + 0.5);
  std::vector<std::string> order;
  for (const auto& [id, balance] : fresh.Account) order.push_back(id);
  EXPECT_EQ(order, (std::vector<std::string>{"vimble", "wood", "stick"})) << "accounts keep their opening order";

  fresh.Account.erase("vimble");
  fresh.Deposit(*configs.Currencies.at("vimble"), 2);
  order.clear();
  for (const auto& [id, balance] : fresh.Account) order.push_back(id);
  EXPECT_EQ(order, (std::vector<std::string>{"wood", "stick", "vimble"})) << "a reopened account goes last";
  EXPECT_EQ(fresh.Get("vimble"), 2) << "a closed account reopens at 0";
}

TEST_F(EconomyAccounts, ADepositThroughACopyOfARecordMarksTheSheetsRecord) {
  Currency copy = Record("stick");
  copy.HasEverHad = false;
  Record("stick").HasEverHad = false;
  // The flag has to reach the sheet's record rather than the object passed in, or marking a copy
  // would be lost with the copy.
  economy.Deposit(copy, 1);
  EXPECT_TRUE(Record("stick").HasEverHad);
  EXPECT_FALSE(copy.HasEverHad) << "only the sheet's record carries the flag";
  EXPECT_EQ(economy.Get("stick"), economy.Get(copy));
}

TEST_F(EconomyAccounts, ResetForgetsEveryBalance) {
  economy.ResetAccounts();
  for (const char* id : {"wood", "stick", "vimble"}) {
    EXPECT_EQ(economy.Get(id), 0) << id;
    EXPECT_FALSE(economy.Has(id, 1)) << id;
  }
}

TEST(EconomyRates, FollowTheCurrentStagesAndLevels) {
  testing::Sheets sheets{
      testing::CurrencyHeader + "\nwood,Wood,1,,0\nplank,Plank,1,,0\nstick,Stick,1,,0\nvimble,Vimble,1,,0\nbark,Bark,1,,0\n",
      testing::GeneratorHeader +
          "\n"
          // The generators every game starts with, making nothing these rates count; the
          // others run by themselves, so they count whether or not a cycle runs now.
          "wood,1,1,bark:0,,,,vimble:1,,,1.15,,t,false,,\n"
          "vimble,1,1,bark:0,,,,vimble:1,,,1.15,,t,false,,\n"
          "a,1,2,wood:1,,,,vimble:1,,,1.15,,t,true,,\n"
          "b,1,4,plank:1,wood:2,,,vimble:1,,,1.15,,t,true,,\n"
          "c,1,1,stick:5,wood:7,,,vimble:1,,,1.15,,t,true,,\n",
      testing::ManagerHeader + "\n"};
  SmallWorldContent content(sheets, {"wood", "plank", "stick", "vimble"});
  LogCapture quiet;
  GameHarness harness(content.Path());
  Game& game = harness.TheGame();
  game.Generators.at("a")->SetCurrentLevel(2);
  game.Generators.at("b")->SetCurrentLevel(3);
  auto& currencies = game.Configs->Currencies;
  currencies.at("vimble")->Rate = 42;

  harness.TheEconomy().GameUpdate();
  EXPECT_EQ(currencies.at("wood")->Rate, 0.5) << "1 - 0.5: inputs are not multiplied by the level";
  EXPECT_EQ(currencies.at("plank")->Rate, 0.75);
  EXPECT_EQ(currencies.at("stick")->Rate, 0) << "a generator at level 0 adds nothing";
  EXPECT_EQ(currencies.at("vimble")->Rate, 42) << "a currency no generator touches keeps its rate";

  game.Generators.at("b")->SetCurrentLevel(0);
  harness.TheEconomy().GameUpdate();
  EXPECT_EQ(currencies.at("wood")->Rate, 1);
  EXPECT_EQ(currencies.at("plank")->Rate, 0);
}

// The sums find each currency's term by the record's sheet index; a copy of a record carries
// the same index and a record made by hand has none, and each is still a currency of its own,
// in the first sum and in every sum after it.
TEST(EconomyRates, ACopyOfARecordAndAHandMadeRecordAreSummedApart) {
  testing::Sheets sheets{
      testing::CurrencyHeader + "\nwood,Wood,1,,0\nplank,Plank,1,,0\nvimble,Vimble,1,,0\nbark,Bark,1,,0\n",
      testing::GeneratorHeader +
          "\n"
          "wood,1,1,bark:0,,,,vimble:1,,,1.15,,t,false,,\n"
          "vimble,1,1,bark:0,,,,vimble:1,,,1.15,,t,false,,\n"
          "a,1,2,wood:1,,,,vimble:1,,,1.15,,t,true,,\n"
          "b,1,4,plank:1,wood:2,,,vimble:1,,,1.15,,t,true,,\n"
          "c,1,1,plank:1,wood:7,,,vimble:1,,,1.15,,t,true,,\n",
      testing::ManagerHeader + "\n"};
  // Automated, so that every one of them counts whether or not a cycle runs.
  SmallWorldContent content(sheets, {"wood", "plank", "vimble"});
  LogCapture quiet;
  GameHarness harness(content.Path());
  Game& game = harness.TheGame();
  const std::shared_ptr<Currency> wood = game.Configs->Currencies.at("wood");
  auto copy = std::make_shared<Currency>(*wood);
  auto resin = std::make_shared<Currency>();
  resin->ID = "resin";
  ASSERT_EQ(copy->Index, wood->Index);
  ASSERT_EQ(resin->Index, Currency::NoIndex);
  // The copy comes first in the walk, so it holds the index that the sheet's wood has too.
  GeneratorStage a = game.Generators.at("a")->CurrentStage;
  a.CraftingOutput = MakeCurrencyValue(copy, 1);
  game.Generators.at("a")->SetCurrentStage(a);
  GeneratorStage c = game.Generators.at("c")->CurrentStage;
  c.CraftingOutput = MakeCurrencyValue(resin, 5);
  game.Generators.at("c")->SetCurrentStage(c);
  game.Generators.at("a")->SetCurrentLevel(2);
  game.Generators.at("b")->SetCurrentLevel(3);
  game.Generators.at("c")->SetCurrentLevel(1);

  struct Sums {
    double Wood, Copy, Resin, Plank;
  };
  auto sums = [&] { return Sums{wood->Rate, copy->Rate, resin->Rate, game.Configs->Currencies.at("plank")->Rate}; };
  harness.TheEconomy().GameUpdate();
  Sums first = sums();
  EXPECT_EQ(first.Wood, -7.5) << "b's 0.5 and c's 7 a second, the copy's output not among them";
  EXPECT_EQ(first.Copy, 1);
  EXPECT_EQ(first.Resin, 5);
  EXPECT_EQ(first.Plank, 0.75);

  game.Generators.at("b")->SetCurrentLevel(0);
  harness.TheEconomy().GameUpdate();
  Sums second = sums();
  EXPECT_EQ(second.Wood, -7);
  EXPECT_EQ(second.Copy, 1) << "the next sum starts from empty terms";
  EXPECT_EQ(second.Resin, 5);
  EXPECT_EQ(second.Plank, 0);
}

// Rates are summed again only after a level or a stage changed and written back from the
// last sums in every other frame. Each case changes the world in one way between two frames;
// the rates must then be what a fresh sum gives.
TEST(EconomyRates, FollowEveryChangeBetweenTwoFrames) {
  testing::Sheets sheets{
      testing::CurrencyHeader + "\nwood,Wood,1,,0\nplank,Plank,1,,0\nvimble,Vimble,1,,0\nbark,Bark,1,,0\n",
      testing::GeneratorHeader +
          "\n"
          // The generators every game starts with, making nothing these rates count; the
          // others run by themselves, so they count whether or not a cycle runs now.
          "wood,1,1,bark:0,,,,vimble:1,,,1.15,,t,false,,\n"
          "vimble,1,1,bark:0,,,,vimble:1,,,1.15,,t,false,,\n"
          "a,1,2,wood:1,,,,vimble:1,,,1.15,,t,true,,\n"
          "b,1,4,plank:1,wood:2,,,vimble:1,,,1.15,,t,true,,\n",
      testing::ManagerHeader + "\n"};
  struct Case {
    const char* Why;
    void (*Change)(Game&);
    double Wood;
    double Plank;
  };
  const Case cases[] = {
      {"nothing changed", [](Game&) {}, 1, 0},
      {"a rate written from outside", [](Game& g) { g.Configs->Currencies.at("wood")->Rate = 99; }, 1, 0},
      {"a level bought", [](Game& g) { g.Generators.at("b")->SetCurrentLevel(1); }, 0.5, 0.25},
      {"a boost halves a cycle", [](Game& g) { g.Stats->ApplyStatModifier("a", "manager", {2, 1, 1}); }, 2, 0},
      {"a boost doubles an output", [](Game& g) { g.Stats->ApplyStatModifier("a", "prestige", {1, 1, 2}); }, 2, 0},
      {"the roster rebuilt", [](Game& g) { g.LoadGenerators(); }, 0, 0},
  };
  for (const Case& c : cases) {
    SmallWorldContent content(sheets, {"wood", "plank", "vimble"});
    LogCapture quiet;
    GameHarness harness(content.Path());
    Game& game = harness.TheGame();
    ASSERT_TRUE(game.Stats) << "the boosts need the stat modifiers";
    game.Generators.at("a")->SetCurrentLevel(2);
    harness.TheEconomy().GameUpdate();
    c.Change(game);
    harness.TheEconomy().GameUpdate();
    EXPECT_EQ(game.Configs->Currencies.at("wood")->Rate, c.Wood) << c.Why;
    EXPECT_EQ(game.Configs->Currencies.at("plank")->Rate, c.Plank) << c.Why;
  }
}

// A manual crafter counts in the rates only while one of its cycles runs: a player who
// bought one and never taps it must not see the goods it would use running short. The
// cases start, end and automate the cycle of "press" (manual, two wood into a plank) beside
// "saw" (automated, one wood a second), frame after frame.
TEST(EconomyRates, CountAManualCrafterOnlyWhileItRuns) {
  testing::Sheets sheets{
      testing::CurrencyHeader + "\nwood,Wood,1,,0\nplank,Plank,1,,0\nvimble,Vimble,1,,0\nbark,Bark,1,,0\n",
      testing::GeneratorHeader +
          "\n"
          "wood,1,1,bark:0,,,,vimble:1,,,1.15,,t,false,,\n"
          "vimble,1,1,bark:0,,,,vimble:1,,,1.15,,t,false,,\n"
          "saw,1,1,wood:1,,,,vimble:1,,,1.15,,t,true,,\n"
          "press,1,4,plank:1,wood:2,,,vimble:1,vimble:9,,1.15,,t,false,,\n",
      testing::ManagerHeader + "\n"};
  SmallWorldContent content(sheets, {"wood", "plank", "vimble"});
  LogCapture quiet;
  GameHarness harness(content.Path());
  Game& game = harness.TheGame();
  Generator& saw = *game.Generators.at("saw");
  Generator& press = *game.Generators.at("press");
  saw.SetCurrentLevel(1);
  press.SetCurrentLevel(1);
  harness.TheEconomy().Deposit("wood", 10);
  struct Step {
    const char* Why;
    void (*Change)(Generator& press);
    double Wood;
    double Plank;
  };
  const Step steps[] = {
      {"bought and never tapped: only the saw counts", [](Generator&) {}, 1, 0},
      {"tapped: its cycle runs and counts", [](Generator& p) { p.Craft(); }, 0.5, 0.25},
      {"its cycle over: it stands again", [](Generator& p) { p.Crafting = false; }, 1, 0},
      {"automated: it counts while it waits for its inputs too", [](Generator& p) { p.SetManaged(true); }, 0.5, 0.25},
  };
  for (const Step& step : steps) {
    step.Change(press);
    harness.TheEconomy().GameUpdate();
    EXPECT_EQ(game.Configs->Currencies.at("wood")->Rate, step.Wood) << step.Why;
    EXPECT_EQ(game.Configs->Currencies.at("plank")->Rate, step.Plank) << step.Why;
  }
}

TEST(EconomySavedBalances, RestoreFromTheStore) {
  struct Case {
    std::string Stored;  // "" leaves the key missing
    double Balance;
    bool Warns;
  };
  const Case cases[] = {
      {"", 10, false},           {"1234.5", 1234.5, false}, {"1e+300", 1e300, false},
      {"abc", 10, true},         {"NaN", 10, true},         {" 7 ", 7, false},
  };
  for (const Case& c : cases) {
    SmallWorldContent content;
    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    if (!c.Stored.empty()) store->SetString("vimble_Amount", c.Stored);
    store->SetString("wood_Amount", "");
    store->SetInt("wood_HasHad", 1);
    store->SetInt("stick_HasHad", 2);
    LogCapture capture;
    GameHarness harness(content.Path(), std::move(store));
    Economy& economy = harness.TheEconomy();
    EXPECT_EQ(economy.Get("vimble"), c.Balance) << c.Stored;
    EXPECT_EQ(economy.Get("wood"), 0) << "empty text counts as missing";
    // The flag of 2 is damage, named once; a balance that does not read is named once more.
    auto warnings = capture.Messages(LogLevel::Warning);
    const auto naming = [&warnings](const char* key) {
      return std::count_if(warnings.begin(), warnings.end(),
                           [key](const std::string& line) { return line.find(key) != std::string::npos; });
    };
    EXPECT_EQ(warnings.size(), c.Warns ? 2u : 1u) << c.Stored;
    EXPECT_EQ(naming("stick_HasHad"), 1) << c.Stored;
    EXPECT_EQ(naming("vimble_Amount"), c.Warns ? 1 : 0) << c.Stored;
    auto& currencies = harness.TheGame().Configs->Currencies;
    EXPECT_TRUE(currencies.at("wood")->HasEverHad);
    EXPECT_FALSE(currencies.at("stick")->HasEverHad) << "only 1 reads as true";
    EXPECT_EQ(economy.Account.begin()->first, "wood") << "accounts open in sheet order";
  }
}

TEST_F(EconomyAccounts, SavingWritesEverySheetCurrencyEvenWithoutAnAccount) {
  economy.Deposit("stick", 2.25);
  economy.SavePlayerData();
  EXPECT_EQ(harness.Store().GetString("stick_Amount"), "2.25");
  EXPECT_EQ(harness.Store().GetInt("stick_HasHad"), 1);
  EXPECT_EQ(harness.Store().GetString("vimble_Amount"), "10");

  // Saving walks the currencies of the sheet, not the open accounts. If it skipped currencies
  // without an account, the 2.25 saved above would stay in the store and return at the next start.
  economy.ResetAccounts();
  economy.SavePlayerData();
  for (const char* id : {"wood", "stick", "vimble"}) {
    EXPECT_EQ(harness.Store().GetString(std::string(id) + "_Amount"), "0") << "old balances cannot come back";
  }
  std::vector<std::string> keys;
  for (const auto& [key, value] : harness.Store().Values()) keys.push_back(key);
  // The second save overwrites the entries in place, so the list still holds two keys for each
  // currency and in the same order.
  EXPECT_EQ(keys, (std::vector<std::string>{"wood_Amount", "wood_HasHad", "stick_Amount", "stick_HasHad",
                                            "vimble_Amount", "vimble_HasHad"}))
      << "in the sheet's order";
}

}  // namespace
}  // namespace game

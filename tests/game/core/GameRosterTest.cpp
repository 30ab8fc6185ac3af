// The roster: building it from the sheet, buying levels and resetting it.

#include <gtest/gtest.h>

#include "../GameTestSupport.h"
#include "engine/base/Log.h"
#include "game/ui/GameUI.h"

namespace game {
namespace {

using engine::LogLevel;

// Checks how the game's generators are built from the sheets, sold by the level and reset, in a
// small world with one more generator, gold. The fixtures write the sheets and their base class
// starts a game on them; the tests then compare the list, the id map, the balances, the store and
// the captured log. A second fixture uses flat prices and a vast balance to show that pricing
// comes to an end. ListIds keeps list order, so order can be compared too.
std::vector<std::string> ListIds(const Game& game) {
  std::vector<std::string> ids;
  for (const auto& generator : game.GeneratorsList) ids.push_back(generator->Id());
  return ids;
}

class Roster : public testing::SmallWorldGame {
 protected:
  static testing::Sheets WithGold() {
    testing::Sheets sheets = testing::SmallWorld();
    sheets.Currencies += "gold,Gold,1,,0\n";
    // The row makes gold managed from the start although it is not owned, a pair of states the
    // small world's own rows do not offer.
    sheets.Generators += "gold,1,10,gold:1,,,,vimble:10,,,1.15,,wood,true,false,false\n";
    return sheets;
  }
  Roster() : SmallWorldGame(WithGold(), {"wood", "stick", "vimble", "gold"}) {}
};

TEST_F(Roster, EverySheetGeneratorIsInTheRosterInSheetOrder) {
  Game& game = harness.TheGame();
  ASSERT_FALSE(game.StartupFailed()) << game.StartupError();
  // The order is that of the sheet rows, not of the id list the fixture hands to its base class,
  // where stick comes before vimble.
  EXPECT_EQ(ListIds(game), (std::vector<std::string>{"wood", "vimble", "stick", "gold"}));
  // Equal sizes and the pointer check below prove that map and list name the same objects, with no
  // copy and no extra entry.
  ASSERT_EQ(game.Generators.size(), game.GeneratorsList.size());
  for (const auto& generator : game.GeneratorsList) EXPECT_EQ(game.Generators.at(generator->Id()).Get(), generator.get());

  struct Expected {
    const char* Id;
    int Level;
    bool Managed;
    int Stage;
  };
  for (const Expected& e : {Expected{"wood", 1, false, 1}, Expected{"vimble", 1, false, 1}, Expected{"stick", 0, false, 1},
                            Expected{"gold", 0, true, 1}}) {
    const Generator& generator = *game.Generators.at(e.Id);
    EXPECT_EQ(generator.CurrentLevel(), e.Level) << e.Id;
    EXPECT_EQ(generator.PlayerOwns, e.Level > 0) << e.Id;
    EXPECT_EQ(generator.Managed, e.Managed) << e.Id << ": AutoManaged, owned or not";
    EXPECT_EQ(generator.CurrentStage.UpgradeLevel, e.Stage) << e.Id << ": the first stage even when not owned";
    EXPECT_EQ(generator.Economy.Get(), game.Economy.Get());
  }
  EXPECT_EQ(game.Generators.at("wood")->CurrentStage.ProductionSpeed, 1) << "level 1 keeps the first of stages 1 and 10";
}

TEST_F(Roster, PurchaseBuysOneLevelWhenItCanBePaid) {
  Game& game = harness.TheGame();
  EXPECT_FALSE(game.Purchase("stick")) << "20 vimbles cannot be paid from 10";
  EXPECT_EQ(game.Generators.at("stick")->CurrentLevel(), 0);
  EXPECT_EQ(harness.TheEconomy().Get("vimble"), 10);

  // 10 + 90 = 100 vimbles; the first stick level costs 20 and leaves 80.
  harness.TheEconomy().Deposit("vimble", 90);
  EXPECT_TRUE(game.Purchase("stick"));
  EXPECT_EQ(game.Generators.at("stick")->CurrentLevel(), 1);
  EXPECT_EQ(harness.TheEconomy().Get("vimble"), 80);

  EXPECT_FALSE(game.Purchase("nothing"));
  // Comparing the whole list of errors also shows that the refused purchase above logged none: too
  // little money is an ordinary answer, an unknown id is an error.
  EXPECT_EQ(capture.Messages(LogLevel::Error), std::vector<std::string>{"Game.Purchase: there is no generator nothing"});
}

TEST_F(Roster, PurchaseSpendsTheShareOfTheBalanceTheCallerGives) {
  Game& game = harness.TheGame();
  harness.TheEconomy().Deposit("vimble", 990);
  Generator& wood = *game.FindGenerator("wood");
  // The quote must be taken before the purchase, because buying moves the level that prices start
  // from. The share 0.5 of 10 + 990 vimbles gives a budget of 500, and the price covers all the
  // levels together.
  const auto [price, levels] = wood.CalculateCurrentUpgradeCost(0.5f);
  ASSERT_GT(levels, 1) << "half of 1000 pays for several levels";
  EXPECT_TRUE(game.Purchase("wood", 0.5f));
  EXPECT_EQ(wood.CurrentLevel(), 1 + levels);
  EXPECT_EQ(harness.TheEconomy().Get("vimble"), 1000 - price->Value);
}

TEST_F(Roster, FindGeneratorGivesARefThatEndsWithTheRoster) {
  Game& game = harness.TheGame();
  engine::Ref<Generator> stick = game.FindGenerator("stick");
  ASSERT_TRUE(stick);
  EXPECT_EQ(stick->Id(), "stick");
  EXPECT_FALSE(game.FindGenerator("nothing"));
  EXPECT_FALSE(game.FindGenerator(""));

  int rebuilt = 0;
  engine::Connection listening = game.RosterLoaded.Connect([&] { ++rebuilt; });
  game.ResetGenerators();
  EXPECT_EQ(rebuilt, 1);
  EXPECT_FALSE(stick) << "the roster was rebuilt";
  EXPECT_TRUE(game.FindGenerator("stick"));
  EXPECT_EQ(capture.Count(LogLevel::Error), 0) << "asking for a missing generator is no error";
}

TEST_F(Roster, ResetGivesFreshGeneratorsAndStoresTheirState) {
  Game& game = harness.TheGame();
  harness.TheEconomy().Deposit("vimble", 1000);
  game.Purchase("stick");
  game.Generators.at("wood")->SetCurrentLevel(7);
  game.Generators.at("stick")->Managed = true;
  engine::Ref<Generator> oldStick = game.Generators.at("stick");
  // Counted after the set-up, so a write made by the purchase cannot be mistaken for the reset's
  // own.
  const int savesBefore = harness.Store().SaveCount();

  game.ResetGenerators();

  EXPECT_FALSE(oldStick) << "a Ref to a generator of the old roster reads as empty";
  EXPECT_EQ(ListIds(game), (std::vector<std::string>{"wood", "vimble", "stick", "gold"}));
  ASSERT_EQ(game.Generators.size(), game.GeneratorsList.size());
  for (const auto& generator : game.GeneratorsList) EXPECT_EQ(game.Generators.at(generator->Id()).Get(), generator.get());
  EXPECT_EQ(game.Generators.at("wood")->CurrentLevel(), 1);
  EXPECT_EQ(game.Generators.at("stick")->CurrentLevel(), 0);
  EXPECT_FALSE(game.Generators.at("stick")->Managed);
  EXPECT_TRUE(game.Generators.at("gold")->Managed);

  for (const char* id : {"wood", "vimble", "stick", "gold"}) {
    // The default -1 tells a missing key from a stored 0. The store holds 0 even where the live
    // generator differs, as with wood at level 1.
    EXPECT_EQ(harness.Store().GetInt(Game::LevelKey(id), -1), 0) << id << ": starting generators too";
    EXPECT_EQ(harness.Store().GetFloat(Game::ProgressKey(id), -1), 0) << id;
    EXPECT_EQ(harness.Store().GetInt(Game::ManagedKey(id), -1), 0) << id;
  }
  EXPECT_EQ(harness.Store().SaveCount(), savesBefore + 1) << "the store is written out at once";

  harness.Frame(1);
  harness.Frame(5);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0) << "the simulation walks only the new generators";
}

// Content no designer means but anyone can write: flat prices and a starting balance of 1e300.
// The screen prices every row in every frame and a 100 % purchase buys as much as it can;
// both used to run for minutes, pricing level after level up to the largest level there is.
class FlatPricesAndAVastBalance : public testing::SmallWorldGame {
 protected:
  static testing::Sheets Hostile() {
    testing::Sheets sheets = testing::SmallWorld();
    sheets.Currencies = testing::CurrencyHeader + "\nwood,Wood,1,,0\nstick,Stick,4,,0\nvimble,Vimble,1,,1e300\n";
    for (const char* coefficient : {",1.15,", ",1.2,"}) {
      // The commas limit the match to whole cells. The replacement contains neither coefficient,
      // so each pass removes one match and the loop ends.
      for (std::size_t at = sheets.Generators.find(coefficient); at != std::string::npos;
           at = sheets.Generators.find(coefficient)) {
        sheets.Generators.replace(at, std::string(coefficient).size(), ",1,");
      }
    }
    return sheets;
  }
  FlatPricesAndAVastBalance() : SmallWorldGame(Hostile()) {}
};

TEST_F(FlatPricesAndAVastBalance, AFrameAndAWholeBalancePurchaseEnd) {
  Game& game = harness.TheGame();
  ASSERT_FALSE(game.StartupFailed()) << game.StartupError();
  game.UI->SetUpgradeMultiplier(static_cast<int>(game.UI->UpgradeMultipliers.size()) - 1);
  ASSERT_EQ(game.UI->CurrentUpgradeMultiplier(), 1.0f);
  harness.Frame(1.0 / 60);
  // The ratio comes from the caller, as a row hands over the screen's multiplier.
  EXPECT_TRUE(game.Purchase("stick", game.UI->CurrentUpgradeMultiplier()));
  // Stick starts at level 0, so its level equals the number bought. At a flat 20 vimbles a level,
  // 1e300 would pay for 5e298 levels, so the cap per purchase ends the buying, not the balance.
  EXPECT_EQ(game.Generators.at("stick")->CurrentLevel(), Generator::MaxLevelsPerPurchase);
  harness.Frame(1.0 / 60);
}

}  // namespace
}  // namespace game

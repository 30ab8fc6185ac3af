/*
 * Runs manager purchases through a whole game started from small fixture sheets, and checks each
 * one from several sides: the balances withdrawn, the level counted for the list, and the modifier
 * left on the generator. Every fixture test gets its own game, which starts with 1000 vimble and
 * no wood, so the expected balances count down from there. The load and restore tests build their
 * games by hand, because what they check happens during start-up and needs changed sheets or a
 * prepared store first.
 */
#include <gtest/gtest.h>

#include <string>

#include "ProgressionWorld.h"
#include "engine/base/Log.h"
#include "game/core/Game.h"
#include "game/world/Generator.h"
#include "game/economy/Economy.h"
#include "game/progression/Managers.h"
#include "game/world/StatModifiers.h"

namespace game::testing {
namespace {

class ManagersTest : public ::testing::Test {
 protected:
  ManagersTest() : game(content.Path()) {}

  Managers& TheManagers() { return *game.TheGame().Managers; }
  StatModifiers& Stats() { return *game.TheGame().Stats; }
  Economy& Accounts() { return game.TheEconomy(); }
  // The one modifier recorded for a generator under a modifier id, or nullptr.
  const ModificationData* Modifier(const std::string& generatorId, const std::string& modifierId) {
    // A generator without modifiers has no map at all, so null is checked before the lookup. The
    // result points into the game's own records; ask again after each purchase instead of keeping
    // it.
    const StatModifiers::ModifierMap* recorded = Stats().GetModifiers(generatorId);
    if (!recorded) return nullptr;
    auto found = recorded->find(modifierId);
    return found == recorded->end() ? nullptr : &found->second;
  }

  // The order of these three matters, since members are built from top to bottom: the capture must
  // listen before the game starts, and the content must be on disk before its path is passed on.
  // Destruction runs the other way, so the game goes before its content.
  engine::LogCapture capture;
  ProgressionContent content;
  GameHarness game;
};

TEST_F(ManagersTest, EachPurchasePaysRecordsAndReplacesTheBoostOfItsList) {
  // Lumberjack costs 10 vimble and 5 wood (the middle slot is empty) and halves wood's cycle;
  // Forester costs 20 vimble and triples its output.
  Accounts().Deposit("wood", 5);
  Generator& wood = game.GeneratorById("wood");
  ASSERT_FALSE(wood.Managed);

  ASSERT_TRUE(TheManagers().PurchaseManager("wood"));
  EXPECT_EQ(Accounts().Get("vimble"), 990.0);
  EXPECT_EQ(Accounts().Get("wood"), 0.0);
  EXPECT_EQ(TheManagers().GetManagerLevel("wood"), 1);
  EXPECT_TRUE(wood.Managed);
  // The first argument is the generator and the second the modifier id; here both happen to be
  // "wood".
  ASSERT_NE(Modifier("wood", "wood"), nullptr);
  EXPECT_EQ(Modifier("wood", "wood")->SpeedBoost, 2);
  // The speed is a factor on the cycle's length, so a boost of 2 gives 1 / 2 = 0.5 and smaller
  // means faster.
  EXPECT_EQ(wood.CurrentStage.ProductionSpeed, 0.5f);

  ASSERT_TRUE(TheManagers().PurchaseManager("wood"));
  EXPECT_EQ(Accounts().Get("vimble"), 970.0);
  EXPECT_EQ(TheManagers().GetManagerLevel("wood"), 2);
  EXPECT_EQ(Stats().GetModifiers("wood")->size(), 1u) << "the list's boosts replace each other";
  EXPECT_EQ(Modifier("wood", "wood")->ProductionBoost, 3);
  EXPECT_EQ(wood.CurrentStage.ProductionSpeed, 1.0f) << "the first manager's boost is gone";
  // Wood makes 1 from the sheet, so the production boost of 3 gives 3. Speed and output are
  // checked together because a boost that piled up would leave 0.5 beside it.
  EXPECT_EQ(wood.CurrentStage.CraftingOutput->Value, 3.0);

  EXPECT_FALSE(TheManagers().PurchaseManager("wood")) << "the list is all bought";
  EXPECT_EQ(Accounts().Get("vimble"), 970.0);
  EXPECT_EQ(TheManagers().GetManagerLevel("wood"), 2);
}

TEST_F(ManagersTest, ACostNotHeldRefusesThePurchaseAndPaysNothing) {
  // Lumberjack needs 10 vimble, which is there, and 5 wood, which is not.
  EXPECT_FALSE(TheManagers().PurchaseManager("wood"));
  EXPECT_EQ(Accounts().Get("vimble"), 1000.0);
  EXPECT_EQ(TheManagers().GetManagerLevel("wood"), 0);
  EXPECT_FALSE(game.GeneratorById("wood").Managed);
  // A refusal leaves no map behind, not even an empty one.
  EXPECT_EQ(Stats().GetModifiers("wood"), nullptr);
}

TEST_F(ManagersTest, CostsAreCheckedInWholeUnitsAndPaidExactly) {
  // 4.5 wood is 4 whole units, short of 5; nothing is paid, the vimble included.
  Accounts().Deposit("wood", 4.5);
  EXPECT_FALSE(TheManagers().PurchaseManager("wood"));
  EXPECT_EQ(Accounts().Get("vimble"), 1000.0);
  // 5.5 is enough; the exact amount is withdrawn.
  Accounts().Deposit("wood", 1);
  EXPECT_TRUE(TheManagers().PurchaseManager("wood"));
  // 5.5 - 5 = 0.5: rounding down serves the check alone, and the fraction stays in the account.
  EXPECT_EQ(Accounts().Get("wood"), 0.5);
}

TEST_F(ManagersTest, NextManagerWalksTheListThenReturnsTheEmptyManager) {
  // These 5 wood pay for the first manager only; the second costs nothing but vimble.
  Accounts().Deposit("wood", 5);
  EXPECT_EQ(TheManagers().GetNextManager("wood").DisplayName, "Lumberjack");
  TheManagers().PurchaseManager("wood");
  EXPECT_EQ(TheManagers().GetNextManager("wood").DisplayName, "Forester");
  TheManagers().PurchaseManager("wood");
  const Manager none = TheManagers().GetNextManager("wood");
  EXPECT_TRUE(none.Id.empty());
  EXPECT_TRUE(none.GeneratorId.empty());
  EXPECT_EQ(none.SpeedBoost + none.CostReduction + none.ProductionBoost, 0);
  // Even the empty manager carries a list of costs with nothing in its slots, so a caller can walk
  // it without a null check.
  for (const SharedCurrencyValue& slot : *none.Costs) EXPECT_FALSE(slot);
}

TEST_F(ManagersTest, ModificationDataIsTheManagersBoostsUnchanged) {
  const Manager& miller = game.TheGame().Configs->Managers.at("mill").front();
  const ModificationData data = Managers::GetModificationData(miller);
  // A boost of 0 stays 0 here; it is not turned into the neutral factor 1.
  EXPECT_EQ(data.SpeedBoost, 0);
  EXPECT_EQ(data.CostReduction, 2);
  EXPECT_EQ(data.ProductionBoost, 3);
}

TEST_F(ManagersTest, ListsAndTargetsThatDoNotExistAreRefusedBeforePaying) {
  struct Case {
    const char* Why;
    const char* ListId;
  };
  const Case cases[] = {
      {"no list under that id", "stick"},
      {"a generator of the roster without a list", "vimble"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Why);
    // Both cases share one game and one capture, so without clearing, the second case would count
    // the first one's warning too.
    capture.Clear();
    EXPECT_FALSE(TheManagers().PurchaseManager(test.ListId));
    EXPECT_EQ(Accounts().Get("vimble"), 1000.0);
    // Asking for the level of a list that does not exist answers 0 instead of failing.
    EXPECT_EQ(TheManagers().GetManagerLevel(test.ListId), 0);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
  }
}

// The fixture's lists once held a manager acting on a generator that does not exist; the
// game now refuses such a list when the sheets load, before anyone could pay for it.
TEST(ManagersLoad, AManagerActingOnAGeneratorThatDoesNotExistStopsTheStart) {
  Sheets sheets = ProgressionWorld();
  sheets.Managers += "vimble,2,2,2,nowhere,Ghost,,vimble:1,,\n";
  engine::LogCapture capture;
  SmallWorldContent content(sheets, ProgressionIcons);
  GameHarness game(content.Path());
  // The failed start does not throw: the harness is still built, and the game keeps the error to
  // be read.
  EXPECT_TRUE(game.TheGame().StartupFailed());
  EXPECT_EQ(game.TheGame().StartupError(),
            "managers.csv line 5, column GeneratorId: \"nowhere\" is not the id of a generator");
}

TEST_F(ManagersTest, SaveWritesEveryCountAndResetZeroesThemInTheStore) {
  Accounts().Deposit("stick", 5);
  ASSERT_TRUE(TheManagers().PurchaseManager("mill"));
  TheManagers().SavePlayerData();
  // The fallback of -1 is no count the game holds, so a missing entry cannot pass for a stored 0
  // here or below.
  EXPECT_EQ(game.Store().GetInt("mill_ManagerLevel", -1), 1);
  EXPECT_EQ(game.Store().GetInt("wood_ManagerLevel", -1), 0) << "start-up made an entry for every generator";
  EXPECT_FALSE(game.Store().HasKey("plank_ManagerLevel")) << "only counts held are written";

  TheManagers().ResetManagers();
  EXPECT_TRUE(TheManagers().GetManagerLevels().empty());
  // The reset empties the counts in memory but writes 0 to the store. A 1 left there would bring
  // the manager back at the next start.
  EXPECT_EQ(game.Store().GetInt("mill_ManagerLevel", -1), 0);
  EXPECT_EQ(TheManagers().GetNextManager("mill").DisplayName, "Miller");
}

struct RestoreCase {
  const char* Why;
  // Because -1 is taken as the mark for no entry, the damaged negative count below uses -5.
  int Stored;  // -1: nothing stored
  int Level;
  bool Recorded;
  int ProductionBoost;
  int Warnings;
};

TEST(ManagersRestoreTest, InitializeRestoresCountsAndTheLastBoughtBoosts) {
  // The list holds two managers, with production boosts 1 and 3, so the boost tells which one was
  // restored. A stored 7 is cut to 2 and a stored -5 raised to 0, each with one warning.
  const RestoreCase cases[] = {
      {"two bought: the second manager's boosts, not a third's", 2, 2, true, 3, 0},
      {"one bought: the first manager's boosts", 1, 1, true, 1, 0},
      {"zero stored: an entry of 0 and no modifier", 0, 0, false, 0, 0},
      {"nothing stored: an entry of 0 and no modifier", -1, 0, false, 0, 0},
      {"more than the list holds: all of it bought", 7, 2, true, 3, 1},
      {"a damaged negative count: none bought, and said once", -5, 0, false, 0, 1},
  };
  ProgressionContent content;
  for (const RestoreCase& test : cases) {
    SCOPED_TRACE(test.Why);
    // Opened before the game of this case, because the warnings counted below come from its
    // start-up.
    engine::LogCapture capture;
    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    if (test.Stored != -1) store->SetInt("wood_ManagerLevel", test.Stored);
    GameHarness game(content.Path(), std::move(store));
    Managers& managers = *game.TheGame().Managers;
    ASSERT_EQ(managers.GetManagerLevels().count("wood"), 1u) << "every roster generator gets an entry";
    EXPECT_EQ(managers.GetManagerLevel("wood"), test.Level);
    const StatModifiers::ModifierMap* recorded = game.TheGame().Stats->GetModifiers("wood");
    EXPECT_EQ(recorded != nullptr, test.Recorded);
    // The check above does not stop the test when it fails, so the pointer is tested again before
    // it is used.
    if (recorded && test.Recorded) {
      EXPECT_EQ(recorded->at("wood").ProductionBoost, test.ProductionBoost);
    }
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), test.Warnings);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
  }
}

}  // namespace
}  // namespace game::testing

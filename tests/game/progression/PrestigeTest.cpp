/*
 * Buys prestiges in a game with real progress and checks what is thrown away, what is kept and
 * what reaches the store. A prestige clears balances, levels and managers, then leaves each
 * generator with a single modifier whose production boost is the prestige level plus 1. The
 * helpers make the progress and compare each generator's live output with its sheet value, so the
 * tests differ mainly in how many prestiges they buy.
 */
#include <gtest/gtest.h>

#include <string>

#include "ProgressionWorld.h"
#include "engine/base/Log.h"
#include "game/config/Configurations.h"
#include "game/core/Game.h"
#include "game/world/Generator.h"
#include "game/economy/Economy.h"
#include "game/progression/Managers.h"
#include "game/progression/Prestige.h"
#include "game/world/StatModifiers.h"

namespace game::testing {
namespace {

class PrestigeTest : public ::testing::Test {
 protected:
  PrestigeTest() : game(content.Path()) {}

  Game& TheGame() { return game.TheGame(); }
  Prestige& ThePrestige() { return *TheGame().Prestige; }
  // Reads the first stage from the configuration, not from the live generator, whose output
  // already includes the modifiers.
  double SheetOutput(const std::string& id) {
    return TheGame().Configs->Base_Generators.at(id).Stages->begin()->second.CraftingOutput->Value;
  }

  // Every generator holds exactly the one modifier "Prestige", {1, 1, multiplier}, and
  // makes multiplier times its sheet output.
  void ExpectOnlyPrestigeMultiplier(int multiplier) {
    for (const auto& [id, generator] : TheGame().Generators) {
      SCOPED_TRACE(id);
      const StatModifiers::ModifierMap* recorded = TheGame().Stats->GetModifiers(id);
      // A failed ASSERT leaves only this helper; the test that called it carries on with its next
      // line.
      ASSERT_NE(recorded, nullptr);
      ASSERT_EQ(recorded->size(), 1u);
      const ModificationData& data = recorded->at(Prestige::ModifierId);
      EXPECT_EQ(data.SpeedBoost, 1);
      EXPECT_EQ(data.CostReduction, 1);
      EXPECT_EQ(data.ProductionBoost, multiplier);
      EXPECT_EQ(generator->CurrentStage.CraftingOutput->Value, multiplier * SheetOutput(id));
    }
  }

  // Some progress to throw away: money, levels, a bought manager and a boost.
  void MakeProgress() {
    game.TheEconomy().Deposit("wood", 50);
    game.TheEconomy().Deposit("plank", 3);
    ASSERT_TRUE(TheGame().Purchase("mill"));
    ASSERT_TRUE(TheGame().Purchase("wood"));
    ASSERT_TRUE(TheGame().Managers->PurchaseManager("wood"));
  }

  // Built in this order: the capture hears the start-up, and the content exists before the game
  // opens it.
  engine::LogCapture capture;
  ProgressionContent content;
  GameHarness game;
};

TEST_F(PrestigeTest, TheFirstPurchaseClearsEverythingAndDoublesOutput) {
  MakeProgress();
  ThePrestige().AttemptPurchasePrestige();

  EXPECT_EQ(ThePrestige().PrestigeLevel, 1);
  // This includes vimble, so the starting balance is not handed out again.
  for (const auto& [id, currency] : TheGame().Configs->Currencies) EXPECT_EQ(game.TheEconomy().Get(id), 0.0) << id;
  // Wood and vimble are the generators owned from the start, so they return to level 1 while the
  // purchased mill drops to 0.
  EXPECT_EQ(game.GeneratorById("wood").CurrentLevel(), 1);
  EXPECT_EQ(game.GeneratorById("vimble").CurrentLevel(), 1);
  EXPECT_EQ(game.GeneratorById("mill").CurrentLevel(), 0);
  EXPECT_FALSE(game.GeneratorById("mill").PlayerOwns);
  EXPECT_FALSE(game.GeneratorById("wood").Managed) << "the manager's automation goes with it";
  ExpectOnlyPrestigeMultiplier(2);
  EXPECT_EQ(game.GeneratorById("wood").CurrentStage.ProductionSpeed, 1.0f) << "the manager's boost is gone";
  EXPECT_TRUE(TheGame().Managers->GetManagerLevels().empty());
  EXPECT_EQ(TheGame().Managers->GetNextManager("wood").DisplayName, "Lumberjack");
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

TEST_F(PrestigeTest, TheSecondPurchaseTriplesOutputInsteadOfCompounding) {
  ThePrestige().AttemptPurchasePrestige();
  ThePrestige().AttemptPurchasePrestige();
  EXPECT_EQ(ThePrestige().PrestigeLevel, 2);
  // Level 2 gives 2 + 1 = 3. Multiplying the first boost by the second would give 2 x 3 = 6; the
  // shared modifier id makes the later one replace the earlier.
  ExpectOnlyPrestigeMultiplier(3);
}

TEST_F(PrestigeTest, ThePurchaseWritesTheWholeSaveToPermanentStorage) {
  MakeProgress();
  // Taken after the progress is made, so that saves caused by those purchases are not counted for
  // the prestige.
  const int savesBefore = game.Store().SaveCount();
  ThePrestige().AttemptPurchasePrestige();
  ThePrestige().AttemptPurchasePrestige();
  engine::PreferenceStore& store = game.Store();
  EXPECT_GT(store.SaveCount(), savesBefore);
  EXPECT_FALSE(store.HasUnsavedChanges()) << "nothing of the purchase may wait for a later save";
  EXPECT_EQ(store.GetInt(Prestige::PrestigeLevelKey, -1), 2);
  EXPECT_EQ(store.GetInt("wood_Level", -1), 1) << "a starting generator is stored as owned";
  EXPECT_EQ(store.GetInt("mill_Level", -1), 0);
  // The counts in memory are empty after a prestige, yet the stored entry must be an explicit 0,
  // or the old manager would return at the next start.
  EXPECT_EQ(store.GetInt("wood_ManagerLevel", -1), 0);
  EXPECT_EQ(store.GetString("vimble_Amount"), "0");
  EXPECT_TRUE(store.HasKey(Game::ClosedGameTimeKey));
}

TEST_F(PrestigeTest, TheGoingOnAfterAPurchaseUsesTheMultiplier) {
  ThePrestige().AttemptPurchasePrestige();
  Generator& wood = game.GeneratorById("wood");
  // Set after the prestige, which clears automation; set earlier it would be lost and wood would
  // not keep working.
  wood.Managed = true;
  // Wood makes 1 a second from the sheet; doubled, 2.5 s of play make 4.
  TheGame().Simulate(2.5, Game::TickRate);
  // 2.5 seconds hold two finished cycles of 2 wood each; the half cycle under way has paid nothing
  // yet.
  EXPECT_EQ(game.TheEconomy().Get("wood"), 4.0);
}

}  // namespace
}  // namespace game::testing

/*
 * Applies boosts to generators in a running Game and checks the stage that results.
 * ApplyStatModifier records a triple under the generator's id and a modifier id, then derives the
 * generator's current stage from the content sheet and its recorded triples. A level change keeps
 * the boosts, and ResetStatMods only forgets the triples. Because each result starts from the
 * sheet, the tests also check that the sheet's own stages stay unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../progression/ProgressionWorld.h"
#include "engine/base/Log.h"
#include "game/core/Game.h"
#include "game/world/Generator.h"
#include "game/world/StatModifiers.h"

namespace game::testing {
namespace {

struct Recorded {
  const char* ModifierId;
  // In braces the order is speed, cost, production: {2, 4, 3} halves the cycle, quarters the price
  // and triples the output.
  ModificationData Data;
};

struct BoostCase {
  const char* Why;
  std::vector<Recorded> Triples;
  float Speed;
  double Output;
  double Price;
};

class StatModifiersTest : public ::testing::Test {
 protected:
  StatModifiersTest() : game(content.Path()) {}

  StatModifiers& Stats() { return *game.TheGame().Stats; }
  Generator& Mill() { return game.GeneratorById("mill"); }
  const GeneratorStage& SheetStage(int level) {
    return game.TheGame().Configs->Base_Generators.at("mill").Stages->at(level);
  }

  // The order matters: the capture comes first so that it also hears the game start, and the
  // content has to exist before the game that is built from its path.
  engine::LogCapture capture;
  ProgressionContent content;
  GameHarness game;
};

void ExpectStage(const Generator& generator, float speed, double output, double price) {
  EXPECT_EQ(generator.CurrentStage.ProductionSpeed, speed);
  // ASSERT leaves only this helper, not the calling test; it keeps the lines below from reading
  // through an empty pointer or list.
  ASSERT_TRUE(generator.CurrentStage.CraftingOutput);
  EXPECT_EQ(generator.CurrentStage.CraftingOutput->Value, output);
  ASSERT_FALSE(generator.CurrentStage.UpgradeCosts->empty());
  EXPECT_EQ(generator.CurrentStage.UpgradeCosts->front()->Value, price);
}

TEST_F(StatModifiersTest, BoostsShortenCyclesMultiplyOutputAndDividePrices) {
  // The sheet's first mill stage: 10 s, 5 plank, upgrade [100 vimble].
  const BoostCase cases[] = {
      {"one triple", {{"mill", {2, 4, 3}}}, 5, 15, 25},
      {"a second triple multiplies in", {{"mill", {2, 4, 3}}, {"Prestige", {0, 0, 2}}}, 5, 30, 25},
      {"recording again under the same id replaces, not stacks", {{"mill", {2, 4, 3}}, {"mill", {2, 4, 3}}}, 5, 15,
       25},
      {"a later triple under a known id replaces it in place", {{"mill", {9, 9, 9}}, {"mill", {2, 4, 3}}}, 5, 15, 25},
      {"fields below 1 count as 1", {{"mill", {0, -3, 0}}}, 10, 5, 100},
      {"the cycle is divided in single precision", {{"mill", {3, 3, 1}}}, 10.0f / 3.0f, 5, 100.0 / 3.0},
  };
  for (const BoostCase& test : cases) {
    SCOPED_TRACE(test.Why);
    // All cases share one game, and a reset clears the triples but not the boosted stage. The next
    // case still comes out right, because applying a triple starts again from the sheet: 10 / 2 =
    // 5 s each time, not 5 / 2.
    Stats().ResetStatMods();
    for (const Recorded& triple : test.Triples) Stats().ApplyStatModifier("mill", triple.ModifierId, triple.Data);
    ExpectStage(Mill(), test.Speed, test.Output, test.Price);
    // The sheet is only read.
    EXPECT_EQ(SheetStage(1).ProductionSpeed, 10.0f);
    EXPECT_EQ(SheetStage(1).CraftingOutput->Value, 5.0);
    EXPECT_EQ(SheetStage(1).UpgradeCosts->front()->Value, 100.0);
  }
}

TEST_F(StatModifiersTest, InputsCoefficientAndLevelAreNeverBoosted) {
  Stats().ApplyStatModifier("mill", "mill", {2, 4, 3});
  const GeneratorStage& stage = Mill().CurrentStage;
  EXPECT_EQ(stage.CraftingInputs, SheetStage(1).CraftingInputs) << "the input list is shared, not copied";
  EXPECT_EQ(stage.Coefficient, SheetStage(1).Coefficient);
  EXPECT_EQ(stage.UpgradeLevel, 1);
  EXPECT_EQ(stage.CraftingOutput->Currency, SheetStage(1).CraftingOutput->Currency);
  EXPECT_EQ(stage.UpgradeCosts->front()->Currency, SheetStage(1).UpgradeCosts->front()->Currency);
}

TEST_F(StatModifiersTest, RecordedTriplesHoldNoFieldBelowOne) {
  Stats().ApplyStatModifier("mill", "mill", {0, -3, 0});
  Stats().ApplyStatModifier("mill", "Prestige", {0, 0, 2});
  // Fields are raised to 1 when a triple is recorded, not when it is used, so a reader of the map
  // never meets a 0 to divide by.
  const StatModifiers::ModifierMap* recorded = Stats().GetModifiers("mill");
  ASSERT_NE(recorded, nullptr);
  ASSERT_EQ(recorded->size(), 2u);
  const ModificationData& raised = recorded->at("mill");
  EXPECT_EQ(raised.SpeedBoost, 1);
  EXPECT_EQ(raised.CostReduction, 1);
  EXPECT_EQ(raised.ProductionBoost, 1);
  const ModificationData& prestige = recorded->at("Prestige");
  EXPECT_EQ(prestige.SpeedBoost, 1);
  EXPECT_EQ(prestige.CostReduction, 1);
  EXPECT_EQ(prestige.ProductionBoost, 2);
  // In plain string order Prestige would come before mill, since capitals sort first, so this
  // shows that the map keeps the order of recording.
  EXPECT_EQ(recorded->begin()->first, "mill") << "first recorded applies first";
}

TEST_F(StatModifiersTest, LevelChangesKeepTheBoostsWithinAndIntoTheNextStage) {
  Stats().ApplyStatModifier("mill", "mill", {2, 4, 3});
  Mill().SetCurrentLevel(3);
  ExpectStage(Mill(), 5, 15, 25);

  // The second stage: 8 s, 7 plank, upgrade [300 vimble, 4 stick], three wood in.
  Mill().SetCurrentLevel(5);
  // Derived from the second stage's own figures: 8 / 2 = 4 s, 7 x 3 = 21 planks, 300 / 4 = 75
  // vimble and, checked below, 4 / 4 = 1 stick.
  ExpectStage(Mill(), 4, 21, 75);
  ASSERT_EQ(Mill().CurrentStage.UpgradeCosts->size(), 2u);
  EXPECT_EQ(Mill().CurrentStage.UpgradeCosts->at(1)->Value, 1.0) << "every price is divided, not only the first";
  EXPECT_EQ(Mill().CurrentStage.CraftingInputs, SheetStage(5).CraftingInputs);
  EXPECT_EQ(Mill().CurrentStage.Coefficient, SheetStage(5).Coefficient);
  EXPECT_EQ(Mill().CurrentStage.UpgradeLevel, 5);
  EXPECT_EQ(SheetStage(5).CraftingOutput->Value, 7.0);
}

TEST_F(StatModifiersTest, AnUpgradeIsPricedWithTheBoostedCost) {
  Stats().ApplyStatModifier("mill", "mill", {1, 4, 1});
  // Ratio 0 prices a single level: 100 / 4 = 25.
  auto [cost, levels] = Mill().CalculateCurrentUpgradeCost(0);
  EXPECT_EQ(levels, 1);
  EXPECT_EQ(cost->Value, 25.0);
}

TEST_F(StatModifiersTest, AfterAResetNothingIsDerivedAnyMore) {
  Stats().ApplyStatModifier("mill", "mill", {2, 4, 3});
  Stats().ResetStatMods();
  EXPECT_EQ(Stats().GetModifiers("mill"), nullptr);
  // The boosted stage stays until something re-derives it; processing now finds nothing.
  Stats().ProcessGenerator(Mill());
  ExpectStage(Mill(), 5, 15, 25);
}

TEST_F(StatModifiersTest, OtherGeneratorsAreLeftAlone) {
  Stats().ApplyStatModifier("mill", "mill", {2, 4, 3});
  Generator& wood = game.GeneratorById("wood");
  Stats().ProcessGenerator(wood);
  ExpectStage(wood, 1, 1, 10);
  EXPECT_EQ(wood.CurrentStage.CraftingOutput, game.TheGame().Configs->Base_Generators.at("wood").Stages->at(1).CraftingOutput)
      << "an untouched generator still shares the sheet's output amount";
}

TEST_F(StatModifiersTest, AModifierForAGeneratorOutsideTheRosterIsRecordedWithAWarning) {
  // Drops whatever the start logged, so the counts below belong to this one call.
  capture.Clear();
  Stats().ApplyStatModifier("nowhere", "vimble", {2, 2, 2});
  EXPECT_NE(Stats().GetModifiers("nowhere"), nullptr);
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

TEST_F(StatModifiersTest, BoostedCyclesRunFasterInTheSimulation) {
  // A managed mill with wood to spare: at 5 s a cycle, 10.5 s of play make two cycles of 15.
  Generator& mill = Mill();
  // Level 1 makes the mill owned and multiplies output by 1, so a cycle pays 5 x 3 = 15 planks.
  // The extra 0.5 s after two cycles keeps rounding in the summed ticks from cutting off the
  // second.
  mill.SetCurrentLevel(1);
  mill.Managed = true;
  game.TheEconomy().Deposit("wood", 100);
  Stats().ApplyStatModifier("mill", "mill", {2, 1, 3});
  game.TheGame().Simulate(10.5, Game::TickRate);
  EXPECT_EQ(game.TheEconomy().Get("plank"), 30.0);
}

}  // namespace
}  // namespace game::testing

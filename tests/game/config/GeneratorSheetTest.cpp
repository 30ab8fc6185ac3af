// The generator sheet: stages per id, cell defaults, error lines and refused stages.

#include <gtest/gtest.h>

#include "ConfigTestSupport.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using testing::BasicCurrencies;
using testing::ConfigHarness;
using testing::GeneratorHeader;
using testing::NoManagers;

// A row with every column, from the cells that usually matter.
std::string Row(const std::string& id, const std::string& level, const std::string& speed = "1",
                const std::string& output = "wood:1", const std::string& costs = ",,",
                const std::string& upgrades = "vimble:10,,", const std::string& coefficient = "1.15",
                const std::string& tail = "vimble:100,wood,false,true,false") {
  // costs and upgrades each stand for three cells and tail for five: ManagerCost, Tab,
  // AutoManaged, DoSpawnGenerator and HiddenInTutorial. With the other five that makes 16 cells.
  // An argument with a comma too many or too few shifts every cell after it, so ",," is the way to
  // leave three cells empty.
  return id + "," + level + "," + speed + "," + output + "," + costs + "," + upgrades + "," + coefficient + "," + tail +
         "\n";
}

// The keys are the UpgradeLevel values of the rows, listed in the order in which Stages iterates.
std::vector<int> StageKeys(const Generator_Base& base) {
  std::vector<int> keys;
  for (const auto& [key, stage] : *base.Stages) keys.push_back(key);
  return keys;
}

// WOOD is lowered to wood, so its row adds stage 25 to the generator that the first row made. Its
// last five cells are bad on purpose: "gold:1" names an unknown currency and "yes" is refused as
// AutoManaged, so reading them would log or fail.
TEST(GeneratorSheet, RowsOfOneIdAreStagesAndTheFirstRowDescribesTheGenerator) {
  ConfigHarness harness;
  LogCapture capture;
  harness.Load(BasicCurrencies,
               GeneratorHeader + "\n" + Row("wood", "1") + Row("stick", "1", "2", "stick:1", "wood:2,,") +
                   Row("WOOD", "25", "0.5", "wood:3", ",,", "vimble:500,,", "1.3", "gold:1,other,yes,maybe,no") +
                   Row("wood", "50", "0.25", "wood:9"),
               NoManagers);
  const Configurations& configs = harness.Configs();
  // An id is entered once, at its first row, so the later wood rows neither repeat nor move it.
  EXPECT_EQ(configs.OrderedGenerators, (std::vector<std::string>{"wood", "stick"}));
  ASSERT_EQ(configs.Base_Generators.size(), 2u);
  const Generator_Base& wood = configs.Base_Generators.at("wood");
  EXPECT_EQ(wood.Id, "wood");
  EXPECT_EQ(StageKeys(wood), (std::vector<int>{1, 25, 50})) << "rows of an id need not follow one another";
  EXPECT_EQ(wood.Tab, "wood") << "Tab and the flags come from the first row alone";
  EXPECT_FALSE(wood.AutoManaged);
  EXPECT_TRUE(wood.DoSpawnGenerator);
  EXPECT_FALSE(wood.HiddenInTutorial);
  ASSERT_TRUE(wood.ManagerCost);
  EXPECT_EQ(wood.ManagerCost->Value, 100);
  EXPECT_EQ(wood.StartingLevel, 0);

  const GeneratorStage& stage25 = wood.Stages->at(25);
  EXPECT_EQ(stage25.UpgradeLevel, 25);
  EXPECT_EQ(stage25.ProductionSpeed, 0.5f);
  // The literal needs its f: the field holds a float, and 1.3 as a double is a different number.
  EXPECT_EQ(stage25.Coefficient, 1.3f);
  EXPECT_EQ(stage25.CraftingOutput->Value, 3);
  EXPECT_EQ(stage25.UpgradeCosts->front()->Value, 500);
  // The stage from the first row keeps its own coefficient when later rows of the id are added.
  EXPECT_EQ(wood.Stages->at(1).Coefficient, 1.15f);

  const GeneratorStage& stick = configs.Base_Generators.at("stick").Stages->at(1);
  ASSERT_EQ(stick.CraftingInputs->size(), 1u);
  EXPECT_EQ(stick.CraftingInputs->front()->Currency->ID, "wood");
  EXPECT_EQ(stick.CraftingInputs->front()->Value, 2);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0) << "cells after the first row of an id are not read";
}

// Lenient cells fall back to a default without a log line when they are empty or unreadable. Row a
// leaves the level and coefficient empty, row b fills them with text that does not parse, and row
// c varies the spaces and letter case of its flags.
TEST(GeneratorSheet, LenientCellsTakeTheirDefaults) {
  struct Case {
    std::string Row;
    const char* Why;
  };
  ConfigHarness harness;
  LogCapture capture;
  harness.Load(BasicCurrencies,
               GeneratorHeader + "\n" + Row("a", "", "1", "wood:1", ",,", "vimble:10,,", "") +
                   Row("b", "2.5", "1", "wood:1", ",stick:1,", "vimble:10,,", "x", ",wood,false,yes,") +
                   Row("c", "1", "1", "wood:1", ",,", "vimble:10,,", "1.15", " ,wood, TRUE ,false ,TrUe"),
               NoManagers);
  const auto& generators = harness.Configs().Base_Generators;
  const Generator_Base& a = generators.at("a");
  EXPECT_EQ(StageKeys(a), std::vector<int>{-1}) << "an empty UpgradeLevel is -1";
  EXPECT_EQ(a.Stages->at(-1).UpgradeLevel, -1);
  EXPECT_EQ(a.Stages->at(-1).Coefficient, 1.15f) << "an empty Coefficient is 1.15";
  const Generator_Base& b = generators.at("b");
  // The whole cell must be an integer; 2.5 is not cut down to 2 but falls back to -1, as an empty
  // cell does.
  EXPECT_EQ(StageKeys(b), std::vector<int>{-1}) << "2.5 is not an integer";
  // The text "x" gives the default, but a readable number below 1, such as 0.9, is refused.
  EXPECT_EQ(b.Stages->at(-1).Coefficient, 1.15f);
  // Inputs are packed into a list, so the amount from Cost2 becomes its first entry. Manager costs
  // differ: they keep their slots.
  EXPECT_EQ(b.Stages->at(-1).CraftingInputs->size(), 1u) << "an empty Cost1 adds nothing; Cost2 still counts";
  EXPECT_FALSE(b.DoSpawnGenerator) << "yes is not a boolean; false for a lenient cell";
  EXPECT_FALSE(b.HiddenInTutorial);
  EXPECT_FALSE(b.ManagerCost) << "an empty ManagerCost";
  const Generator_Base& c = generators.at("c");
  // The cell is " TRUE ", so letter case is ignored as well. AutoManaged is strict about anything
  // else, while the two flags after it turn unreadable text into false.
  EXPECT_TRUE(c.AutoManaged) << "white space around a boolean is ignored";
  EXPECT_FALSE(c.DoSpawnGenerator);
  EXPECT_TRUE(c.HiddenInTutorial);
  EXPECT_FALSE(c.ManagerCost) << "a cell of only white space is no amount";
  EXPECT_EQ(capture.Count(LogLevel::Error), 0) << "none of these logs anything";
}

TEST(GeneratorSheet, StagesThatWouldBreakTheGameAreRefused) {
  struct Case {
    std::string Row;
    const char* Message;
  };
  const Case cases[] = {
      {Row("wood", "1", "0"), "generators.csv line 3, column ProductionSpeed: \"0\" must be greater than 0"},
      {Row("wood", "1", "-2"), "generators.csv line 3, column ProductionSpeed: \"-2\" must be greater than 0"},
      {Row("wood", "1", "fast"), "generators.csv line 3, column ProductionSpeed: \"fast\" is not a number"},
      {Row("wood", "1", "1", ""),
       "generators.csv line 3, column Generates: the stage needs an output amount, and \"\" gives none"},
      {Row("wood", "1", "1", "wood:1", ",,", ",,"),
       "generators.csv line 3, column UpgradeCost1: the stage needs an upgrade cost, and none of UpgradeCost1 to "
       "UpgradeCost3 gives one"},
      {Row("wood", "1", "1", "wood:1", ",,", "vimble:0,,"),
       "generators.csv line 3, column UpgradeCost1: \"vimble:0\" must be greater than 0"},
      {Row("wood", "1", "1", "wood:1", ",,", ",vimble:-5,vimble:3"),
       "generators.csv line 3, column UpgradeCost2: \"vimble:-5\": an amount cannot be below 0"},
      {Row("wood", "1", "1", "wood:1", ",,", "vimble:10,,", "0.9"),
       "generators.csv line 3, column Coefficient: \"0.9\" must be at least 1"},
      {Row("wood", "1", "1", "wood:1", ",,", "vimble:10,,", "1.15", ",wood,yes,,"),
       "generators.csv line 3, column AutoManaged: \"yes\" is neither true nor false"},
      {"wood,1,1,wood:1\n",
       "generators.csv line 3, column Cost1: the row has only 4 cells, too few to reach this column"},
  };
  for (const Case& c : cases) {
    ConfigHarness harness;
    LogCapture capture;
    EXPECT_EQ(harness.LoadFailure(BasicCurrencies, GeneratorHeader + "\n" + Row("stick", "1") + c.Row, NoManagers),
              c.Message);
    // Only the front is checked, so the test leaves open whether the id of the refused row is
    // listed too.
    EXPECT_EQ(harness.Configs().OrderedGenerators.front(), "stick") << "earlier rows stay loaded";
  }
}

TEST(GeneratorSheet, TheFailureNamesTheLineInTheFile) {
  std::string sheet = GeneratorHeader + "\n";
  for (int i = 0; i < 10; ++i) sheet += Row("g" + std::to_string(i), "1");
  sheet += "\n  \n";  // blank lines are skipped but still count as lines of the file
  sheet += Row("broken", "1", "0");
  ConfigHarness harness;
  EXPECT_EQ(harness.LoadFailure(BasicCurrencies, sheet, NoManagers),
            "generators.csv line 14, column ProductionSpeed: \"0\" must be greater than 0");
}

TEST(GeneratorSheet, AMissingColumnFailsOnTheFirstDataRow) {
  std::string header = GeneratorHeader;
  // The 11 is the length of "Coefficient"; the replacement is one letter shorter, and the columns
  // around it keep their places.
  header.replace(header.find("Coefficient"), 11, "Coeficient");
  ConfigHarness harness;
  EXPECT_EQ(harness.LoadFailure(BasicCurrencies, header + "\n\n" + Row("wood", "1"), NoManagers),
            "generators.csv line 3, column Coefficient: the header has no such column");
  // The same misspelt header passes when no row follows, because nothing asks for the column.
  ConfigHarness headerOnly;
  EXPECT_EQ(headerOnly.LoadFailure(BasicCurrencies, header, NoManagers), "");
}

// The empty AutoManaged cell is refused, although the stage cells before it are all good. The
// generator must not be stored until its flags are read, or a half-described one would remain. The
// test asks only for some failure and leaves the wording open.
TEST(GeneratorSheet, AFirstRowWhoseAutoManagedFailsLeavesNoGenerator) {
  ConfigHarness harness;
  EXPECT_NE(harness.LoadFailure(BasicCurrencies,
                                GeneratorHeader + "\n" + Row("wood", "1", "1", "wood:1", ",,", "vimble:10,,", "1.15", ",wood,,,"),
                                NoManagers),
            "");
  EXPECT_TRUE(harness.Configs().Base_Generators.empty());
}

}  // namespace
}  // namespace game

// The prestige sheet: one price per level in order, the last price growing past the end,
// every fault a SheetError with its cell, and no sheet at all meaning a free prestige.

#include <gtest/gtest.h>

#include "ConfigTestSupport.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using testing::BasicCurrencies;
using testing::ConfigHarness;
using testing::NoGenerators;
using testing::NoManagers;
using testing::PrestigeHeader;

// The amounts of a price as "id:value" cells, for comparing whole prices at once.
std::vector<std::string> Cells(const CurrencyValueList& costs) {
  std::vector<std::string> cells;
  for (const SharedCurrencyValue& cost : costs) {
    // A null slot becomes "-", so a hole in the list shows up as a mismatch instead of a crash.
    // The cast drops any fraction, so prices are compared in whole units.
    cells.push_back(cost ? cost->Currency->ID + ":" + std::to_string(static_cast<long long>(cost->Value)) : "-");
  }
  return cells;
}

TEST(PrestigeSheet, RowsPriceTheirLevelsAndTheLastRowGrowsByItsCoefficient) {
  ConfigHarness harness;
  LogCapture capture;
  harness.Load(BasicCurrencies, NoGenerators, NoManagers,
               PrestigeHeader +
                   "\n"
                   "1,vimble:1000,,,\n"
                   "2,vimble:5000,stick:10,,\n"
                   "3,vimble:20000,,plank:3,2.5\n");
  const Configurations& configs = harness.Configs();
  // One entry per row: levels 4 and 6 below have no entry of their own and are priced from the
  // third.
  ASSERT_EQ(configs.PrestigePrices.size(), 3u);
  struct Case {
    int Level;
    std::vector<std::string> Price;
  };
  // Level 0 is free. Row 3 leaves Cost2 blank, and the blank is skipped rather than kept as an
  // empty entry. Level 6 also shows that growth starts from the unrounded amount: 3 x 15.625 =
  // 46.875 gives 46, while rounding down at each level would go 7, 17, 42.
  const Case cases[] = {
      {0, {}},
      {1, {"vimble:1000"}},
      {2, {"vimble:5000", "stick:10"}},
      {3, {"vimble:20000", "plank:3"}},
      {4, {"vimble:50000", "plank:7"}},  // 3 x 2.5 = 7.5, rounded down to whole units
      {6, {"vimble:312500", "plank:46"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Level);
    EXPECT_EQ(Cells(configs.PrestigeCostsFor(test.Level)), test.Price);
  }
  // Rows 1 and 2 leave their coefficient blank, and that must not cause a log line.
  EXPECT_EQ(capture.Lines().size(), 0u);
}

TEST(PrestigeSheet, AHeaderAloneOrNoSheetMeansNoPriceAndOnlyTheMissingSheetWarns) {
  ConfigHarness headerOnly;
  LogCapture quiet;
  headerOnly.Load(BasicCurrencies, NoGenerators, NoManagers, PrestigeHeader + "\n");
  EXPECT_TRUE(headerOnly.Configs().PrestigeCostsFor(1).empty());
  EXPECT_EQ(quiet.Lines().size(), 0u);

  ConfigHarness missing;
  // The sheets are assigned directly and Initialize is called by hand, so that the prestige sheet
  // stays unset. That is a different state from a sheet holding just its header, which is present
  // and loads quietly.
  missing.Configs().CurrencySheet = engine::TextAsset{Configurations::CurrencySheetName, BasicCurrencies};
  missing.Configs().GeneratorSheet = engine::TextAsset{Configurations::GeneratorSheetName, NoGenerators};
  missing.Configs().ManagerSheet = engine::TextAsset{Configurations::ManagerSheetName, NoManagers};
  LogCapture capture;
  missing.Configs().Initialize();
  EXPECT_TRUE(missing.Configs().PrestigeCostsFor(1).empty());
  EXPECT_EQ(capture.Messages(LogLevel::Warning), (std::vector<std::string>{"prestige.csv is missing: prestige has no price"}));
  // Together with the check above, this means the warning is the whole output, with no error
  // beside it.
  EXPECT_EQ(capture.Lines().size(), 1u);
}

TEST(PrestigeSheet, AFaultIsOneSheetErrorNamingLineAndColumn) {
  struct Case {
    const char* Why;
    std::string Rows;
    std::string Message;
  };
  const Case cases[] = {
      {"a level out of order", "1,vimble:10,,,\n3,vimble:20,,,\n",
       "prestige.csv line 3, column Level: \"3\" must be 2: the rows price prestige levels 1, 2, 3 ... in order"},
      {"a level that is not a number", "one,vimble:10,,,\n", "prestige.csv line 2, column Level: \"one\" is not a whole number"},
      {"no price at all", "1,,,,\n",
       "prestige.csv line 2, column Cost1: a prestige level needs a price, and none of Cost1 to Cost3 gives one"},
      {"an unknown currency", "1,vimble:10,gold:5,,\n",
       "prestige.csv line 2, column Cost2: unknown currency \"gold\""},
      {"an amount that does not read", "1,,,vimble:lots,\n",
       "prestige.csv line 2, column Cost3: \"vimble:lots\": \"lots\" is not a number"},
      {"a zero amount", "1,vimble:0,,,\n", "prestige.csv line 2, column Cost1: \"vimble:0\" must be greater than 0"},
      {"a shrinking coefficient", "1,vimble:10,,,0.5\n", "prestige.csv line 2, column Coefficient: \"0.5\" must be at least 1"},
      {"a short row", "1,vimble:10\n", "prestige.csv line 2, column Cost2: the row has only 2 cells, too few to reach this column"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Why);
    // A new harness for each case keeps a failed load from affecting the next.
    ConfigHarness harness;
    EXPECT_EQ(harness.LoadFailure(BasicCurrencies, NoGenerators, NoManagers, PrestigeHeader + "\n" + test.Rows), test.Message);
  }
}

}  // namespace
}  // namespace game

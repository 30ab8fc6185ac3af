// The manager sheet: lists by key in sheet order, three cost slots, lenient boosts.

#include <gtest/gtest.h>

#include "ConfigTestSupport.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using testing::BasicCurrencies;
using testing::ConfigHarness;
using testing::ManagerHeader;
using testing::WoodAndStickGenerators;

// ID picks the list a manager stands in, and GeneratorId the generator it acts on; they may
// differ, as for Cat, who is listed under wood but names stick. The stick row between Ann and Cat
// does not split the wood list.
TEST(ManagerSheet, ListsKeepSheetOrder) {
  ConfigHarness harness;
  LogCapture capture;
  harness.Load(BasicCurrencies,
               WoodAndStickGenerators,
               ManagerHeader +
                   "\n"
                   "wood,2,1,1,wood,Ann,managers/ann,vimble:10,,\n"
                   "stick,1,1,1,stick,Bob,,vimble:5,,\n"
                   "wood,3,2,1,stick,Cat,managers/none,vimble:20,,vimble:7\n"
                   "wood,2.5,x,4,wood,Dan,,,,\n");
  const auto& managers = harness.Configs().Managers;
  ASSERT_EQ(managers.size(), 2u);
  const std::vector<Manager>& wood = managers.at("wood");
  ASSERT_EQ(wood.size(), 3u);
  EXPECT_EQ(wood[0].DisplayName, "Ann");
  EXPECT_EQ(wood[1].DisplayName, "Cat");
  EXPECT_EQ(wood[2].DisplayName, "Dan");
  EXPECT_EQ(wood[1].Id, "wood");
  EXPECT_EQ(wood[1].GeneratorId, "stick");
  EXPECT_EQ(wood[1].SpeedBoost, 3);
  EXPECT_EQ(wood[1].CostReduction, 2);
  EXPECT_EQ(wood[1].ProductionBoost, 1);
  // Both slots must be filled before the value of the last one is read below, so a null pointer
  // ends the test here.
  ASSERT_TRUE((*wood[1].Costs)[0] && (*wood[1].Costs)[2]);
  EXPECT_FALSE((*wood[1].Costs)[1]) << "an empty slot stays empty and later slots do not move up";
  EXPECT_EQ((*wood[1].Costs)[2]->Value, 7);
  EXPECT_EQ(wood[2].SpeedBoost, 0) << "2.5 is not an integer";
  // The cell holds "x". An unreadable boost becomes 0, where an unreadable UpgradeLevel in the
  // generator sheet becomes -1.
  EXPECT_EQ(wood[2].CostReduction, 0);
  EXPECT_EQ(wood[2].ProductionBoost, 4);
  EXPECT_TRUE(wood[1].Icon.IsEmpty()) << "an icon path with no sprite";
  EXPECT_EQ(managers.at("stick").front().DisplayName, "Bob");
  // Ann and Cat name sprites that this harness never writes, and Bob and Dan name none. None of
  // the four logs a line, whereas a currency without its icon logs an error.
  EXPECT_EQ(capture.Lines().size(), 0u) << "missing icons are not logged";
}

// A list nobody can open or a boost on nothing is a misspelt id; the line is refused rather
// than left for the first hire to find.
TEST(ManagerSheet, AManagerNamingNoGeneratorIsRefusedWithItsLine) {
  struct Case {
    const char* Row;
    const char* Message;
  };
  // Manager ids are matched exactly and not lowered as in the other two sheets. The hint appears
  // when only the letter case is wrong. plank gets no hint: it is a currency, but no generator has
  // that id.
  const Case cases[] = {
      {"Wood,1,1,1,wood,Bob,,vimble:5,,",
       "managers.csv line 3, column ID: \"Wood\" is not the id of a generator (did you mean \"wood\"?)"},
      {"plank,1,1,1,wood,Bob,,vimble:5,,", "managers.csv line 3, column ID: \"plank\" is not the id of a generator"},
      {"wood,1,1,1,nowhere,Ghost,,vimble:1,,",
       "managers.csv line 3, column GeneratorId: \"nowhere\" is not the id of a generator"},
      {"wood,1,1,1,STICK,Bob,,vimble:5,,",
       "managers.csv line 3, column GeneratorId: \"STICK\" is not the id of a generator (did you mean \"stick\"?)"},
      {"wood,1,1,1,,Bob,,vimble:5,,", "managers.csv line 3, column GeneratorId: \"\" is not the id of a generator"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Row);
    ConfigHarness harness;
    EXPECT_EQ(harness.LoadFailure(BasicCurrencies, WoodAndStickGenerators,
                                  ManagerHeader + "\nwood,2,1,1,wood,Ann,,vimble:10,,\n" + c.Row + "\n"),
              c.Message);
  }
}

// The path in the cell is relative to the sprites folder and has no extension. The file is written
// before loading, since the icon is looked up while the row is read.
TEST(ManagerSheet, IconsLoadFromTheirPath) {
  ConfigHarness harness;
  testing::WriteFile(harness.Content().Path() / "sprites" / "managers" / "ann.svg",
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"6\" height=\"6\"><rect width=\"6\" height=\"6\"/></svg>");
  harness.Load(BasicCurrencies, WoodAndStickGenerators, ManagerHeader + "\nwood,2,1,1,wood,Ann,managers/ann,vimble:10,,\n");
  const Manager& ann = harness.Configs().Managers.at("wood").front();
  EXPECT_FALSE(ann.Icon.IsEmpty());
  // Currency icons from the harness are 4 wide, so a width of 6 shows that the right sprite was
  // taken.
  EXPECT_EQ(ann.Icon.Width(), 6);
}

// A header alone loads, a missing column fails at the first row, and a short row fails at the
// first column it lacks.
TEST(ManagerSheet, HeaderOnlyAndMissingColumns) {
  ConfigHarness empty;
  EXPECT_EQ(empty.LoadFailure(BasicCurrencies, WoodAndStickGenerators, ManagerHeader), "");
  EXPECT_TRUE(empty.Configs().Managers.empty());

  ConfigHarness missing;
  // Header and row both leave out Icon and have nine cells each, so the failure comes from the
  // missing name and not from the cell count.
  EXPECT_EQ(missing.LoadFailure(BasicCurrencies, WoodAndStickGenerators,
                                "ID,SpeedBoost,CostReduction,ProductionBoost,GeneratorId,Name,Cost1,Cost2,Cost3\n"
                                "wood,1,1,1,wood,Ann,vimble:1,,\n"),
            "managers.csv line 2, column Icon: the header has no such column");
  ConfigHarness shortRow;
  // The eight cells end at Cost1. Cost2 may be empty, but its comma must be there: leaving the
  // cell out is refused.
  EXPECT_EQ(shortRow.LoadFailure(BasicCurrencies, WoodAndStickGenerators, ManagerHeader + "\nwood,1,1,1,wood,Ann,,vimble:1\n"),
            "managers.csv line 2, column Cost2: the row has only 8 cells, too few to reach this column");
}

}  // namespace
}  // namespace game

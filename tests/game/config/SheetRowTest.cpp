// Sheets that load only half, or load content no designer can mean: each is refused at load
// with the sheet, line and column, and a message that names the cause in the cell itself
// rather than what it would lead to later.

#include "game/config/SheetRow.h"

#include <gtest/gtest.h>

#include "ConfigTestSupport.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using testing::BasicCurrencies;
using testing::ConfigHarness;
using testing::CurrencyHeader;
using testing::GeneratorHeader;
using testing::ManagerHeader;
using testing::NoGenerators;
using testing::NoManagers;

// The first generator row of most cases; the case's own row follows it on line 3.
const std::string GoodWood = "wood,1,1,wood:1,,,,vimble:4,,,1.1,vimble:40,wood,true,true,false\n";

// One case: the three sheet texts in the order LoadFailure takes them, the whole message expected,
// and the reason, which is printed when the comparison fails.
struct RefusedSheets {
  std::string Currencies;
  std::string Generators;
  std::string Managers;
  const char* Message;
  const char* Why;
};

std::string Generators(const std::string& rows) { return GeneratorHeader + "\n" + GoodWood + rows; }
std::string Managers(const std::string& rows) { return ManagerHeader + "\n" + rows; }

// The messages also fix how ids are matched. A declared id is read in lower case, so "Wood"
// repeats "wood" and "WOOD" joins the generator "wood". A currency named in an amount must match
// exactly: "Vimble" and " wood" are refused, with a hint when a known id differs just by case or
// spaces, and "gold" gets no hint because nothing is close.
TEST(SheetRow, ContentNoDesignerMeansIsRefusedWithItsCause) {
  // Each of these strings is one byte over its limit. The limits come from the constants, but the
  // expected messages spell out 101, 257 and 4097, so a changed constant needs its messages
  // changed too.
  const std::string longName(SheetRow::MaxDisplayNameBytes + 1, 'n');
  // Digits, in a column that takes a number, so that the length is the complaint and not the kind
  // of character.
  const std::string longCell(SheetRow::MaxCellBytes + 1, '9');
  // Cut into cells, this line would have 4098 of them and fail the cell count instead. The
  // expected message shows that the length is checked first.
  const std::string longLine(SheetRow::MaxLineBytes + 1, ',');
  // Each case has a single cause, and the message must name that cause and not a later effect. In
  // the row with a dropped comma, 1.1 lands in the tenth cell instead of the eleventh, yet the
  // message is about the 15 cells, so the count is checked before the amounts are read. In the
  // same way an empty currency sheet is reported itself, before any cost in the generator sheet
  // can be called unknown. A zero amount is not refused here, unlike in the prestige sheet; the
  // bound is "below 0".
  const RefusedSheets cases[] = {
      // Amount cells.
      {BasicCurrencies, Generators("stick,1,2,stick:1,,,,Vimble:6000,,,1.1,,wood,false,,\n"), NoManagers,
       "generators.csv line 3, column UpgradeCost1: unknown currency \"Vimble\" (did you mean \"vimble\"?)",
       "a currency in the wrong case"},
      {BasicCurrencies, Generators("stick,1,2,stick:1, wood:2,,,vimble:20,,,1.1,,wood,false,,\n"), NoManagers,
       "generators.csv line 3, column Cost1: unknown currency \" wood\" (did you mean \"wood\"?)",
       "a space before the currency"},
      {BasicCurrencies, Generators("stick,1,2,stick:1,,,,vimble:20,,,1.1,gold:10,wood,false,,\n"), NoManagers,
       "generators.csv line 3, column ManagerCost: unknown currency \"gold\"", "a currency that is nowhere"},
      {BasicCurrencies, Generators("stick,1,2,stick:1,wood:2,,,vimble:20,gold:3,,1.1,,wood,false,,\n"), NoManagers,
       "generators.csv line 3, column UpgradeCost2: unknown currency \"gold\"",
       "a second upgrade cost used to be dropped, making that part of the price free"},
      {BasicCurrencies, Generators("stick,1,2,stick:1:2,,,,vimble:20,,,1.1,,wood,false,,\n"), NoManagers,
       "generators.csv line 3, column Generates: \"stick:1:2\" has 3 parts between ':', and an amount has two: a "
       "currency and a number, as in vimble:25",
       "a colon too many"},
      {BasicCurrencies, Generators("stick,1,2,stick:1,10,,,vimble:20,,,1.1,,wood,false,,\n"), NoManagers,
       "generators.csv line 3, column Cost1: \"10\" has 1 part between ':', and an amount has two: a currency and a "
       "number, as in vimble:25",
       "a number without its currency"},
      {BasicCurrencies, Generators("stick,1,2,stick:1,wood:x,,,vimble:20,,,1.1,,wood,false,,\n"), NoManagers,
       "generators.csv line 3, column Cost1: \"wood:x\": \"x\" is not a number", "an amount that is no number"},
      {BasicCurrencies, Generators("stick,1,2,stick:-1,,,,vimble:20,,,1.1,,wood,false,,\n"), NoManagers,
       "generators.csv line 3, column Generates: \"stick:-1\": an amount cannot be below 0", "a negative output"},
      {BasicCurrencies, Generators("stick,1,2,stick:1,wood:-2,,,vimble:20,,,1.1,,wood,false,,\n"), NoManagers,
       "generators.csv line 3, column Cost1: \"wood:-2\": an amount cannot be below 0",
       "a negative input, which would pay the player for crafting"},
      {BasicCurrencies, NoGenerators, Managers("wood,2,1,1,wood,Ann,,Vimble:3,,\n"),
       "managers.csv line 2, column Cost1: unknown currency \"Vimble\" (did you mean \"vimble\"?)",
       "a manager's cost in the wrong case"},
      // Rows whose cells do not line up with the header.
      {BasicCurrencies, Generators("wood,10,1,wood:2,,,,vimble:4,,1.1,,,,,\n"), NoManagers,
       "generators.csv line 3, column HiddenInTutorial: the row has only 15 cells, too few to reach this column",
       "a dropped comma, which used to surface as a missing upgrade cost or a wrong coefficient"},
      {BasicCurrencies, Generators("wood,10,1,wood:2,,,,vimble:4,,,1.1,,,,,,x\n"), NoManagers,
       "generators.csv line 3: the row has 17 cells and the header 16, so a comma is one too many (cell 17 holds "
       "\"x\")",
       "a comma added, which shifts every later cell one column to the right"},
      // Ids, levels and values.
      {CurrencyHeader + "\nwood,Wood,1,,0\nvimble,Vimble,1,,0\nwood,Oak,2,,0\n", NoGenerators, NoManagers,
       "currencies.csv line 4, column ID: the currency \"wood\" is already declared on line 2", "a repeated currency"},
      {CurrencyHeader + "\nwood,Wood,1,,0\nWood,Oak,2,,0\n", NoGenerators, NoManagers,
       "currencies.csv line 3, column ID: the currency \"Wood\" is already declared on line 2 (ids are read in lower "
       "case, as \"wood\")",
       "ids that differ only in case are one currency"},
      {CurrencyHeader + "\nwood,Wood,-1,,0\n", NoGenerators, NoManagers,
       "currencies.csv line 2, column Sell Value: \"-1\" is below 0", "a sale that would cost the player"},
      {CurrencyHeader + "\nwood,Wood,1,,-5\n", NoGenerators, NoManagers,
       "currencies.csv line 2, column Starting Balance: \"-5\" is below 0", "a debt to begin with"},
      {CurrencyHeader + "\n ,Nothing,1,,0\n", NoGenerators, NoManagers,
       "currencies.csv line 2, column ID: the currency needs an id", "an id of only white space"},
      {BasicCurrencies, Generators(",1,1,wood:1,,,,vimble:4,,,1.1,,wood,true,true,false\n"), NoManagers,
       "generators.csv line 3, column ID: the generator needs an id", "a generator without an id"},
      {BasicCurrencies, NoGenerators, Managers(",2,1,1,wood,Ann,,vimble:3,,\n"),
       "managers.csv line 2, column ID: the manager needs the id of the generator whose list it joins",
       "a manager in no list"},
      {BasicCurrencies, Generators("wood,10,1,wood:2,,,,vimble:4,,,1.1,,,,,\nWOOD,10,1,wood:3,,,,vimble:4,,,1.1,,,,,\n"),
       NoManagers, "generators.csv line 4, column UpgradeLevel: the generator \"wood\" already has a stage at level 10, on line 3",
       "a stage given twice, the second silently replacing the first"},
      // Sheets that hold nothing.
      {CurrencyHeader + "\n", NoGenerators, NoManagers, "currencies.csv: the sheet declares no currency",
       "without currencies every cost of the next sheet would be blamed instead"},
      {BasicCurrencies, "", NoManagers, "generators.csv: the sheet is empty; it needs at least its header line",
       "an empty file"},
      {"\n\n", NoGenerators, NoManagers, "currencies.csv: the sheet is empty; it needs at least its header line",
       "a file of blank lines"},
      // Bounds.
      {CurrencyHeader + "\nwood," + longName + ",1,,0\n", NoGenerators, NoManagers,
       "currencies.csv line 2, column Display Name: the name is 101 bytes long, more than the 100 a name may hold",
       "a display name no screen can show"},
      {BasicCurrencies, NoGenerators, Managers("wood,2,1,1,wood," + longName + ",,vimble:3,,\n"),
       "managers.csv line 2, column Name: the name is 101 bytes long, more than the 100 a name may hold",
       "a manager's name"},
      {CurrencyHeader + "\nwood,Wood," + longCell + ",,0\n", NoGenerators, NoManagers,
       "currencies.csv line 2, column Sell Value: the cell is 257 bytes long, more than the 256 a cell may hold",
       "a cell"},
      {CurrencyHeader + "\n" + longLine + "\n", NoGenerators, NoManagers,
       "currencies.csv line 2: the line is 4097 bytes long, more than the 4096 a line may hold",
       "a line of commas, refused before it is cut into cells"},
      {longLine + "\nwood,Wood,1,,0\n", NoGenerators, NoManagers,
       "currencies.csv line 1: the header line is 4097 bytes long, more than the 4096 a line may hold",
       "the header line"},
  };
  for (const RefusedSheets& c : cases) {
    // Sheets and configuration start afresh for each case, so a currency or generator from one
    // case cannot count as a repeat in the next.
    ConfigHarness harness;
    LogCapture capture;
    // The whole text is compared, so sheet name, line, column and wording are all part of what a
    // change to the loader must keep.
    EXPECT_EQ(harness.LoadFailure(c.Currencies, c.Generators, c.Managers), c.Message) << c.Why;
    // A refused load reports through its failure alone; an error line logged as well would tell
    // the same fault twice.
    EXPECT_EQ(capture.Count(LogLevel::Error), 0) << c.Why << ": the cause is in the failure, not in a lost line";
  }
}

// The mark is put before each of the three sheets. Left in place, it would become part of the
// first header cell, and the ID column would no longer be found under its name.
TEST(SheetRow, AByteOrderMarkAtTheStartIsNoPartOfTheHeader) {
  ConfigHarness harness;
  harness.Load(std::string(Configurations::ByteOrderMark) + BasicCurrencies,
               std::string(Configurations::ByteOrderMark) + GeneratorHeader + "\n" + GoodWood,
               std::string(Configurations::ByteOrderMark) + ManagerHeader + "\n");
  EXPECT_EQ(harness.Configs().Currencies.size(), 4u);
  // 40 is the ManagerCost of the good row, vimble:40, so the generator's cells were matched to the
  // right columns after the mark was removed.
  EXPECT_EQ(harness.Configs().Base_Generators.at("wood").ManagerCost->Value, 40);
}

// Quoted keeps a message short when the cell is huge. The number it appends is the length of the
// original value, not of the part shown.
TEST(SheetRow, AValueInAMessageIsCutWithItsFullLength) {
  const std::string quoted = SheetRow::Quoted(std::string(1000, 'x'));
  // The size is in bytes and covers the quotes, the part kept and the note about the length.
  EXPECT_LT(quoted.size(), 100u);
  EXPECT_NE(quoted.find("\u2026 (1000 bytes in all)"), std::string::npos) << quoted;
  // A short value gets its quotes and nothing else, with no note about its length.
  EXPECT_EQ(SheetRow::Quoted("vimble:4"), "\"vimble:4\"");
}

}  // namespace
}  // namespace game

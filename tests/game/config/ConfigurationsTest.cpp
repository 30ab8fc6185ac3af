// The sheet rules shared by all three sheets, the amount cells and the currency sheet.

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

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

// The number of lines is one more than the number of breaks, even for empty text. CR directly
// followed by LF is taken as a pair, but LF followed by CR counts twice, so "a\n\rb" has an empty
// line in the middle. Error messages count lines, so a change here moves the numbers they report.
TEST(SheetLines, EveryKindOfLineBreakCuts) {
  struct Case {
    std::string Text;
    std::vector<std::string> Lines;
    const char* Why;
  };
  const Case cases[] = {
      {"a\r\nb", {"a", "b"}, "CR LF is one break"},
      {"a\nb", {"a", "b"}, ""},
      {"a\rb", {"a", "b"}, "a lone CR breaks too"},
      {"a\n\rb", {"a", "", "b"}, "LF then CR are two breaks"},
      {"a\r\n\r\nb", {"a", "", "b"}, ""},
      {"a\n", {"a", ""}, "a final break leaves an empty last line"},
      {"", {""}, "an empty sheet is one empty line"},
      {"a,b\r", {"a,b", ""}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Configurations::GetCsvLines(engine::TextAsset{"x.csv", c.Text}), c.Lines) << c.Why;
  }
}

// With "\n\r" every row is followed by an extra empty line, and with all four breaks the sheet
// ends in one. The same two rows come out only because the loader skips blank lines.
TEST(SheetLines, SheetsWithAnyLineBreaksLoadTheSameRows) {
  for (const char* lineBreak : {"\r\n", "\n", "\r", "\n\r"}) {
    ConfigHarness harness;
    std::string sheet = CurrencyHeader + lineBreak + "wood,Wood,1,,0" + lineBreak + "vimble,Vimble,1,,10" + lineBreak;
    harness.Load(sheet, NoGenerators, NoManagers);
    EXPECT_EQ(harness.Configs().OrderedCurrencies, (std::vector<std::string>{"wood", "vimble"}));
  }
}

// The mapping goes from header text to zero-based cell index. "Name" stands at 1 and 2 and keeps
// 2, while " Name" with its space is a key of its own, so four header cells give three entries.
TEST(SheetHeader, MapsExactNamesAndTheLaterDuplicateWins) {
  auto mapping = Configurations::GetHeaderMappingsForCSV({"ID,Name,Name, Name", "1,2,3,4"});
  EXPECT_EQ(mapping.at("ID"), 0);
  EXPECT_EQ(mapping.at("Name"), 2);
  EXPECT_EQ(mapping.at(" Name"), 3) << "nothing is trimmed";
  EXPECT_EQ(mapping.size(), 3u);
}

TEST(SheetHeader, ColumnsComeInAnyOrderAndUnknownOnesAreIgnored) {
  ConfigHarness harness;
  harness.Load("Notes,Starting Balance,ID,Unlocked Tab,Sell Value,Display Name\n"
               "a note,5,stick,,2.5,Stick\n",
               NoGenerators, NoManagers);
  const Currency& stick = *harness.Configs().Currencies.at("stick");
  EXPECT_EQ(stick.DisplayName, "Stick");
  EXPECT_EQ(stick.SellValue, 2.5);
  EXPECT_EQ(stick.StartingBalance, 5);
}

// A cell ends in one of three ways: an amount, nothing without a log line when it has no colon, or
// nothing with one error when the currency or the number is bad. The id must match in case and
// spaces, while the number may have a leading space. Text after a second colon is dropped, so
// "vimble:1:9" is 1.
TEST(AmountCells, ReadCurrencyAndNumberOrLogWhy) {
  struct Case {
    const char* Cell;
    bool Gives;
    double Value;
    const char* Error;  // "" when nothing is logged
  };
  const Case cases[] = {
      {"vimble:10", true, 10, ""},
      {"vimble: 2.5", true, 2.5, ""},
      {"vimble:1:9", true, 1, ""},
      {"vimble:1e3", true, 1000, ""},
      {"10", false, 0, ""},
      {"", false, 0, ""},
      {"Vimble:10", false, 0, "Unable to find currency Vimble in context here"},
      {" vimble:10", false, 0, "Unable to find currency  vimble in context here"},
      {":10", false, 0, "Unable to find currency  in context here"},
      {"vimble:", false, 0, "Unable to parse value  for currency vimble in context here"},
      {"vimble:abc", false, 0, "Unable to parse value abc for currency vimble in context here"},
      {"vimble:1,5", false, 0, "Unable to parse value 1,5 for currency vimble in context here"},
  };
  ConfigHarness harness;
  // Amounts are resolved against the loaded currencies, so the sheet has to be in place before the
  // first cell is tried.
  harness.Load(BasicCurrencies, NoGenerators, NoManagers);
  for (const Case& c : cases) {
    // Opened after loading and anew for each cell, so the messages compared below come from this
    // one call.
    LogCapture capture;
    SharedCurrencyValue amount = harness.Configs().CreateCurrencyValue(c.Cell, "here");
    ASSERT_EQ(static_cast<bool>(amount), c.Gives) << '"' << c.Cell << '"';
    if (amount) {
      EXPECT_EQ(amount->Value, c.Value) << c.Cell;
      // This compares pointers, not contents: a copy of vimble with equal fields would fail.
      EXPECT_EQ(amount->Currency, harness.Configs().Currencies.at("vimble")) << "the one shared currency object";
    }
    std::vector<std::string> expected;
    // An empty Error leaves the expected list empty, which then demands that no error is logged.
    if (*c.Error) expected.push_back(c.Error);
    EXPECT_EQ(capture.Messages(LogLevel::Error), expected) << '"' << c.Cell << '"';
    // Lines of every level are counted here, so a stray warning fails the case too.
    EXPECT_EQ(capture.Lines().size(), expected.size());
  }
}

// Ids are lowered on loading, so WOOD is found as wood. A line that is empty or holds only spaces
// is skipped, unlike a line of bare commas, which is refused for its missing id.
TEST(CurrencySheet, LoadsEveryFieldOfEveryRow) {
  ConfigHarness harness;
  LogCapture capture;
  harness.Load(CurrencyHeader +
                   "\n"
                   "WOOD,Oak Wood,1.5,,3\n"
                   "  \n"
                   "plank,Plank,20,tools,0\n"
                   "\n",
               NoGenerators, NoManagers);
  const Configurations& configs = harness.Configs();
  EXPECT_EQ(configs.OrderedCurrencies, (std::vector<std::string>{"wood", "plank"})) << "blank rows skipped";
  ASSERT_EQ(configs.Currencies.size(), 2u);
  // By alphabet plank would come first, so this holds only while Currencies iterates in sheet
  // order.
  EXPECT_EQ(configs.Currencies.begin()->first, "wood");
  const Currency& wood = *configs.Currencies.at("wood");
  EXPECT_EQ(wood.ID, "wood");
  EXPECT_EQ(wood.DisplayName, "Oak Wood");
  EXPECT_EQ(wood.SellValue, 1.5);
  EXPECT_EQ(wood.StartingBalance, 3);
  EXPECT_FALSE(wood.Icon.IsEmpty()) << "WOOD is stored as wood and takes the sprite wood";
  const Currency& plank = *configs.Currencies.at("plank");
  EXPECT_EQ(plank.UnlockedTab, "tools");
  // The sheet has no column for Rate or HasEverHad; these are the values a currency has right
  // after loading with a balance of 0.
  EXPECT_EQ(plank.Rate, 0);
  EXPECT_FALSE(plank.HasEverHad);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

// The harness writes a sprite for wood alone, so gold has none. A missing icon costs one error
// line and leaves Icon empty, whereas a bad number in the same row would stop the load.
TEST(CurrencySheet, AMissingIconIsLoggedAndTheCurrencyStillLoads) {
  ConfigHarness harness({"wood"});
  LogCapture capture;
  harness.Load(CurrencyHeader + "\nwood,Wood,1,,0\ngold,Gold,9,,0\n", NoGenerators, NoManagers);
  EXPECT_TRUE(harness.Configs().Currencies.at("gold")->Icon.IsEmpty());
  EXPECT_EQ(harness.Configs().Currencies.at("gold")->SellValue, 9);
  EXPECT_EQ(capture.Messages(LogLevel::Error), std::vector<std::string>{"Unable to find currency icon for gold"});
}

// The global C++ locale gets a decimal comma for the length of the load. A parser that followed it
// would stop at the point and read "2.5" as 2.
TEST(CurrencySheet, NumbersDoNotDependOnTheDeviceLocale) {
  struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  // The locale takes ownership of the facet, so it needs no delete. The call returns the former
  // global locale, which is kept for restoring.
  std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  ConfigHarness harness;
  // The second row splits into stick, Stick, 2, 5, an empty cell and 0: six cells against five in
  // the header. Its failure leaves the wood row loaded, so the numbers of that row can still be
  // checked afterwards.
  std::string failure = harness.LoadFailure(CurrencyHeader + "\nwood,Wood,2.5,,1e2\nstick,Stick,2,5,,0\n", NoGenerators,
                                            NoManagers);
  // Restored before the checks, so the comma reaches neither their output nor later tests.
  std::locale::global(previous);
  EXPECT_EQ(harness.Configs().Currencies.at("wood")->SellValue, 2.5);
  EXPECT_EQ(harness.Configs().Currencies.at("wood")->StartingBalance, 100);
  EXPECT_EQ(failure, "currencies.csv line 3: the row has 6 cells and the header 5, so a comma is one too many (cell 6 "
                     "holds \"0\")")
      << "a comma is always a cell break, never a decimal mark";
}

TEST(SheetFailures, NameTheSheetLineAndColumn) {
  struct Case {
    std::string Currencies;
    const char* Message;
  };
  const Case cases[] = {
      {"ID,Display Name ,Sell Value,Unlocked Tab,Starting Balance\nwood,Wood,1,,0\n",
       "currencies.csv line 2, column Display Name: the header has no such column"},
      {CurrencyHeader + "\nwood,Wood,1,,0\n,,,,\n", "currencies.csv line 3, column ID: the currency needs an id"},
      {CurrencyHeader + "\nwood,Wood,one,,0\n", "currencies.csv line 2, column Sell Value: \"one\" is not a number"},
      {CurrencyHeader + "\nwood,Wood,1,,0\n\nstick,Stick,1\n",
       "currencies.csv line 4, column Unlocked Tab: the row has only 3 cells, too few to reach this column"},
      {CurrencyHeader + "\nwood,Wood,1,,1.5.0\n",
       "currencies.csv line 2, column Starting Balance: \"1.5.0\" is not a number"},
  };
  for (const Case& c : cases) {
    // A failed load keeps the rows before it, so each case starts from a fresh component.
    ConfigHarness harness;
    LogCapture capture;
    EXPECT_EQ(harness.LoadFailure(c.Currencies, NoGenerators, NoManagers), c.Message);
  }
}

// The id goes into OrderedCurrencies before the rest of the row is parsed, and the currency is
// stored only after it. After a failure the order can therefore name an id that Currencies lacks:
// stick is listed here but not stored, and vimble is never reached.
TEST(SheetFailures, KeepWhatWasLoadedAndStopReading) {
  ConfigHarness harness;
  // The generator row is valid on its own, so an empty Base_Generators can only mean that its
  // sheet was not read.
  std::string failure = harness.LoadFailure(CurrencyHeader + "\nwood,Wood,1,,0\nstick,Stick,x,,0\nvimble,Vimble,1,,0\n",
                                            GeneratorHeader + "\nwood,1,1,wood:1,,,,wood:1,,,,,wood,false,,\n", NoManagers);
  EXPECT_FALSE(failure.empty());
  EXPECT_EQ(harness.Configs().OrderedCurrencies, (std::vector<std::string>{"wood", "stick"}));
  EXPECT_EQ(harness.Configs().Currencies.size(), 1u) << "the failing row stores no currency";
  EXPECT_TRUE(harness.Configs().Base_Generators.empty()) << "later sheets are not read";
}

// Both failures concern a whole sheet and not a row, so their messages carry no line or column.
TEST(SheetFailures, AMissingSheetOrTwoIconsOfOneName) {
  {
    // The sheets are set by hand because Load fills in all four. Of the two left unset, the
    // generator sheet is the one reported.
    ConfigHarness harness;
    harness.Configs().CurrencySheet = engine::TextAsset{"currencies.csv", BasicCurrencies};
    harness.Configs().ManagerSheet = engine::TextAsset{"managers.csv", NoManagers};
    try {
      harness.Configs().Initialize();
      FAIL() << "a missing sheet loaded";
    } catch (const SheetError& error) {
      EXPECT_STREQ(error.what(), "generators.csv: the sheet is missing");
      EXPECT_EQ(error.Sheet, "generators.csv");
      EXPECT_EQ(error.Line, 0);
    }
  }
  {
    // A smallest valid PNG beside the SVG of the same name.
    const unsigned char png[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
                                 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
                                 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78,
                                 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D, 0xB4, 0x00,
                                 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    ConfigHarness harness;
    // The harness has already written wood.svg, and sprite names leave out the extension, so this
    // file makes a second wood. The size is passed because the data holds zero bytes, at the first
    // of which a string built from the pointer alone would end.
    testing::WriteFile(harness.Content().Path() / "sprites" / "currencies" / "wood.png",
                       std::string(reinterpret_cast<const char*>(png), sizeof png));
    EXPECT_EQ(harness.LoadFailure(BasicCurrencies, NoGenerators, NoManagers),
              "currencies.csv: two sprites under Currencies are named wood");
  }
}

// The headers come without a line break, so each sheet is a single line. That counts as present
// and empty, unlike a sheet that was never handed over.
TEST(SheetFailures, AHeaderOnlySheetIsNoFailure) {
  ConfigHarness harness;
  EXPECT_EQ(harness.LoadFailure(BasicCurrencies, GeneratorHeader, ManagerHeader), "");
  EXPECT_TRUE(harness.Configs().Base_Generators.empty());
  EXPECT_TRUE(harness.Configs().Managers.empty());
}

}  // namespace
}  // namespace game

// crafter sweep, run as the built program on a world of three generators: the same table
// from its own runner and from GNU parallel running its printed commands, a variant that
// does not load in its row, and the cells it refuses.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../game/GameTestSupport.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using game::testing::TemporaryFolder;

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

struct Outcome {
  int Status = -1;
  std::string Out;
  std::string Error;
};

Outcome Shell(const fs::path& folder, const std::string& command) {
  const std::string line = "cd '" + folder.string() + "' && " + command + " >stdout.txt 2>stderr.txt </dev/null";
  const int raw = std::system(line.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(folder / "stdout.txt"), ReadAll(folder / "stderr.txt")};
}

// Wood and stick on their own, the stick's price and the wood's growth the cells swept; a
// check of a minute, in which only the cheap stick is bought.
void WriteSmallContent(const fs::path& content) {
  game::testing::Sheets sheets = game::testing::SmallWorld();
  sheets.Generators = game::testing::GeneratorHeader +
                      "\n"
                      "wood,1,1,wood:1,,,,vimble:10,,,1.15,vimble:100,wood,true,true,false\n"
                      "vimble,1,2,vimble:1,,,,vimble:50,,,1.15,,wood,true,false,false\n"
                      "stick,1,2,stick:1,wood:2,,,vimble:20,,,1.15,vimble:200,wood,true,false,false\n";
  game::testing::WriteContent(content, sheets, {"wood", "stick", "vimble"});
  game::testing::WriteFile(content / "pacing.csv", "first purchase,at most,40 s\nowned after,1 min,at least,3\n");
}

const std::string Program = std::string("'") + CRAFTER_BINARY + "'";
const std::string Cells = " --sheets small --set generators.stick.UpgradeCost1=20,5000 --set generators.wood.Coefficient=1.15..1.35";

TEST(SweepCommand, ItsOwnRunnerAndGnuParallelGiveTheSameTable) {
  TemporaryFolder folder;
  WriteSmallContent(folder.Path() / "small");
  Outcome own = Shell(folder.Path(), Program + " sweep" + Cells + " -j 2 --out own.csv");
  ASSERT_EQ(own.Status, 0) << own.Error;
  EXPECT_NE(own.Out.find("crafter sweep: 6 variants"), std::string::npos) << "two prices times a range of three\n" << own.Out;

  Outcome printed = Shell(folder.Path(), Program + " sweep" + Cells + " --print-commands --outputs outs");
  ASSERT_EQ(printed.Status, 0) << printed.Error;
  std::ofstream(folder.Path() / "commands.txt") << printed.Out;
  Outcome parallel = Shell(folder.Path(), "parallel --will-cite -j 2 -a commands.txt");
  // GNU parallel's status is the number of commands that failed: here the three checks that
  // fail their goals (scripts/setup installs it).
  ASSERT_EQ(parallel.Status, 3) << parallel.Error;
  Outcome collected = Shell(folder.Path(), Program + " sweep --collect outs --out collected.csv");
  ASSERT_EQ(collected.Status, 0) << collected.Error;

  const std::string table = ReadAll(folder.Path() / "own.csv");
  EXPECT_EQ(table, ReadAll(folder.Path() / "collected.csv"));
  EXPECT_EQ(ReadAll(folder.Path() / "own.json"), ReadAll(folder.Path() / "collected.json"));
  std::istringstream lines(table);
  std::string header, best, worst, line;
  std::getline(lines, header);
  std::getline(lines, best);
  while (std::getline(lines, line)) worst = line;
  EXPECT_EQ(header.rfind("variant,generators.stick.UpgradeCost1,generators.wood.Coefficient,passed,failed,not_reached,error,first purchase,", 0), 0u)
      << header;
  EXPECT_NE(best.find(",20,"), std::string::npos) << "the cheap stick meets both goals and comes first\n" << table;
  EXPECT_NE(worst.find(",5000,"), std::string::npos) << table;
  EXPECT_NE(worst.find(",fail"), std::string::npos) << table;
}

TEST(SweepCommand, AVariantThatDoesNotLoadHasItsErrorInItsRowAndDamagedOutputsAreNamed) {
  TemporaryFolder folder;
  WriteSmallContent(folder.Path() / "small");
  Outcome run = Shell(folder.Path(), Program + " sweep --sheets small --set generators.stick.ProductionSpeed=2,0 --outputs outs --out t.csv");
  EXPECT_EQ(run.Status, 0) << run.Error;
  const std::string table = ReadAll(folder.Path() / "t.csv");
  EXPECT_NE(table.find("\n2,0,0,0,0,"), std::string::npos) << "the variant with a cycle of 0 s, last, with its error\n" << table;
  EXPECT_NE(table.find("ProductionSpeed"), std::string::npos) << table;

  std::ofstream(folder.Path() / "outs/variant-1.json") << "{\"cells\": {";
  Outcome collected = Shell(folder.Path(), Program + " sweep --collect outs --set generators.stick.ProductionSpeed=2,0,3 --out c.csv");
  EXPECT_EQ(collected.Status, 1);
  EXPECT_NE(collected.Error.find("variant 1: "), std::string::npos) << collected.Error;
  EXPECT_NE(collected.Error.find("is damaged"), std::string::npos) << collected.Error;
  EXPECT_NE(collected.Error.find("variant 3: no output"), std::string::npos) << collected.Error;
  EXPECT_NE(ReadAll(folder.Path() / "c.csv").find("\n2,0,"), std::string::npos) << "the rest still makes the table";
}

TEST(SweepCommand, ACellThatDoesNotExistOrAValueThatDoesNotReadIsAUsageError) {
  TemporaryFolder folder;
  WriteSmallContent(folder.Path() / "small");
  struct Case {
    const char* Set;
    const char* Message;
    bool SweepOnly = false;  // a list or a range: only a sweep takes one
  };
  const Case cases[] = {
      {"sheet.wood.Coefficient=1", "no sheet \"sheet\""},
      {"generators.oak.Coefficient=1", "has no row \"oak\""},
      {"generators.wood.Colour=1", "has no column \"Colour\""},
      {"generators.wood.Coefficient=fast", "\"fast\" does not read"},
      {"generators.wood.AutoManaged=maybe", "\"maybe\" does not read"},
      {"generators.wood.Coefficient=", "no values to try", true},
      {"generators.wood.Coefficient=1..x", "is not a range", true},
      {"generators.wood=1", "is not a cell and a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Set);
    for (const std::string command : {" sweep", " sim"}) {
      if (command == " sim" && c.SweepOnly) continue;
      Outcome refused = Shell(folder.Path(), Program + command + " --sheets small --set '" + c.Set + "' --out x.csv");
      EXPECT_EQ(refused.Status, 2) << command << "\n" << refused.Error;
      EXPECT_NE(refused.Error.find(c.Message), std::string::npos) << refused.Error;
      EXPECT_EQ(refused.Error.find('\n'), refused.Error.size() - 1) << "one line\n" << refused.Error;
    }
  }
}

// The table goes where --out says: '-' sends the CSV alone to standard output (and no JSON
// beside a file named '-'), the report to standard error; a folder that is not there is
// named before any variant runs.
TEST(SweepCommand, TheTableGoesToStandardOutputOrNowhereItCannotBeWritten) {
  TemporaryFolder folder;
  WriteSmallContent(folder.Path() / "small");
  Outcome piped = Shell(folder.Path(), Program + " sweep --sheets small --set generators.stick.UpgradeCost1=20,5000 --out -");
  ASSERT_EQ(piped.Status, 0) << piped.Error;
  EXPECT_EQ(piped.Out.rfind("variant,generators.stick.UpgradeCost1,", 0), 0u) << piped.Out;
  EXPECT_NE(piped.Error.find("crafter sweep: 2 variants, table in standard output"), std::string::npos) << piped.Error;
  EXPECT_FALSE(fs::exists(folder.Path() / "-"));
  EXPECT_FALSE(fs::exists(folder.Path() / "-.json"));

  Outcome missing = Shell(folder.Path(), Program + " sweep --sheets small --set generators.stick.UpgradeCost1=20,5000 --out nowhere/t.csv");
  EXPECT_EQ(missing.Status, 1);
  EXPECT_NE(missing.Error.find("nowhere does not exist"), std::string::npos) << missing.Error;
  EXPECT_EQ(missing.Error.find("variant"), std::string::npos) << "no variant ran: " << missing.Error;
}

}  // namespace
}  // namespace app

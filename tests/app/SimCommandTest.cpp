// crafter sim, run as the built program: the files it writes, its summary, what it refuses,
// and that it never touches the player's data folder. The run itself is checked in process.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "../game/GameTestSupport.h"
#include "app/SimCommand.h"
#include "engine/base/Log.h"
#include "game/core/Game.h"
#include "game/economy/Economy.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using game::testing::TemporaryFolder;

// A file that cannot be opened reads as an empty string, without an error. A caller that must tell
// a missing file from an empty one has to ask fs::exists or look for expected content.
std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The line feed that ends the last line adds no empty line after it: "a\nb\n" gives two lines, and
// so does "a\nb". Counts taken from the result are therefore counts of real lines, the header
// included.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Makes one shell word out of a text, so that a path with spaces or special characters reaches the
// program unchanged.
std::string Quote(const std::string& text) {
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote in the text closes the string, adds an
  // escaped quote and opens the string again: a'b becomes 'a'\''b'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Status is the exit status, or -1 when the command did not end by exiting. Out and Error hold the
// two streams apart, because several tests check which of them a text went to.
struct Outcome {
  int Status = -1;
  std::string Out;
  std::string Error;
};

// Runs crafter in a working folder of its own, with a home folder of its own, so that a
// default data folder it might make would show up there.
Outcome RunCrafter(const fs::path& workingFolder, const std::string& arguments) {
  // The home folder lies inside the working folder and stays there after the run, so a test that
  // lists the folder will find it.
  const fs::path home = workingFolder / "home";
  fs::create_directories(home);
  // The arguments go in unquoted and the shell splits them into words, so a caller needing a space
  // inside one must quote it. The cd makes relative paths in them resolve in the working folder.
  // XDG_DATA_HOME is emptied so that the caller's own value cannot lead the program past the HOME
  // set here. Both output streams are files, so neither is a terminal to the program.
  const std::string command = "cd " + Quote(workingFolder.string()) + " && HOME=" + Quote(home.string()) +
                              " XDG_DATA_HOME= " + Quote(CRAFTER_BINARY) + " " + arguments + " >" +
                              Quote((workingFolder / "stdout.txt").string()) + " 2>" +
                              Quote((workingFolder / "stderr.txt").string()) + " </dev/null";
  const int raw = std::system(command.c_str());
  Outcome outcome;
  // std::system returns a wait status, not an exit status, so it has to be unpacked: exit status 2
  // arrives as a different raw number. A failure to start the shell, reported as -1, also ends up
  // as -1 here.
  outcome.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.Out = ReadAll(workingFolder / "stdout.txt");
  outcome.Error = ReadAll(workingFolder / "stderr.txt");
  // The captured streams are removed once read, so that the folder is left with the home folder
  // and what the program itself wrote, and a second run in the same folder starts afresh.
  fs::remove(workingFolder / "stdout.txt");
  fs::remove(workingFolder / "stderr.txt");
  return outcome;
}

// Checks that a text is well-formed XML: one root element, every tag closed in order,
// attribute values quoted, nothing but white space after the root.
bool IsWellFormedXml(const std::string& text, std::string& problem) {
  // The names of the elements still open, outermost first. A closing tag has to match the last
  // one, which is what catches tags closed in the wrong order. The function fills in the problem
  // text just where it returns false.
  std::vector<std::string> open;
  bool rootSeen = false;
  size_t at = 0;
  while (at < text.size()) {
    size_t tag = text.find('<', at);
    // The text up to the next tag, or up to the end when there is no further tag, so text trailing
    // after the root is examined as well before the loop ends.
    const std::string between = text.substr(at, tag == std::string::npos ? std::string::npos : tag - at);
    // No element is open both before the root starts and after it has ended, so this one test
    // covers stray text on either side.
    if (open.empty() && between.find_first_not_of(" \t\r\n") != std::string::npos) {
      problem = "text outside the root element";
      return false;
    }
    if (tag == std::string::npos) break;
    if (text.compare(tag, 5, "<?xml") == 0 || text.compare(tag, 2, "<?") == 0) {
      size_t end = text.find("?>", tag);
      // The comma operator sets the message first and then yields false as the value returned; the
      // other one-line failures below work the same way.
      if (end == std::string::npos) return problem = "unclosed declaration", false;
      at = end + 2;
      continue;
    }
    if (text.compare(tag, 4, "<!--") == 0) {
      size_t end = text.find("-->", tag);
      if (end == std::string::npos) return problem = "unclosed comment", false;
      at = end + 3;
      continue;
    }
    // Find the end of the tag, skipping quoted attribute values.
    size_t end = tag + 1;
    // Holds the quote character that opened the current attribute value, or 0 outside a value. A
    // '>' inside a value such as a="x>y" thus does not end the tag, and a value in double quotes
    // may contain a single quote.
    char quote = 0;
    for (; end < text.size(); ++end) {
      if (quote) {
        if (text[end] == quote) quote = 0;
      } else if (text[end] == '"' || text[end] == '\'') {
        quote = text[end];
      } else if (text[end] == '<') {
        return problem = "'<' inside a tag", false;
      } else if (text[end] == '>') {
        break;
      }
    }
    // Reaching the end of the text means the loop never met an unquoted '>'. This has to be
    // checked before the substring below is cut, which counts on end being the position of that
    // bracket.
    if (end >= text.size()) return problem = "unclosed tag", false;
    std::string inside = text.substr(tag + 1, end - tag - 1);
    at = end + 1;
    if (!inside.empty() && inside[0] == '/') {
      // The name starts after the slash and ends at white space: for "/svg " the search finds
      // position 4, and 4 - 1 gives the three letters of "svg". With no white space the count is
      // huge and substr cuts it at the end of the text.
      std::string name = inside.substr(1, inside.find_first_of(" \t\r\n", 1) - 1);
      if (open.empty() || open.back() != name) return problem = "</" + name + "> closes nothing open", false;
      open.pop_back();
      continue;
    }
    const bool selfClosing = !inside.empty() && inside.back() == '/';
    // The slash is among the characters that end a name, so "<br/>" gives "br" and not "br/".
    std::string name = inside.substr(0, inside.find_first_of(" \t\r\n/"));
    if (name.empty()) return problem = "a tag without a name", false;
    // An empty stack after a root has been seen means that the root is already closed, so another
    // opening tag would start a second one.
    if (open.empty() && rootSeen) return problem = "a second root element", false;
    rootSeen = true;
    // Attributes: name="value" pairs.
    size_t a = name.size();
    while (a < inside.size()) {
      // The slash is skipped together with the white space, so that the end of a tag like <rect
      // x="1" /> is not taken for the start of another attribute.
      a = inside.find_first_not_of(" \t\r\n/", a);
      if (a == std::string::npos) break;
      size_t equals = inside.find('=', a);
      // The tests run in this order for a reason: the position after the equals sign is checked
      // against the length before the character there is read.
      if (equals == std::string::npos || equals + 1 >= inside.size() ||
          (inside[equals + 1] != '"' && inside[equals + 1] != '\'')) {
        return problem = "an attribute of <" + name + "> without a quoted value", false;
      }
      // The value ends at the same kind of quote that opened it. The search starts at equals + 2,
      // just past the opening quote, so an empty value is found closed at once.
      size_t close = inside.find(inside[equals + 1], equals + 2);
      if (close == std::string::npos) return problem = "an unclosed attribute value", false;
      a = close + 1;
    }
    // A self-closing element never goes on the stack, so nothing has to close it. If the root
    // itself is self-closing, the stack stays empty and rootSeen alone records that there was one.
    if (!selfClosing) open.push_back(name);
  }
  if (!open.empty()) return problem = "<" + open.back() + "> is never closed", false;
  // An empty text gets here without entering the loop, so a plot file that was never written,
  // which ReadAll gives as an empty string, is reported as having no root element.
  if (!rootSeen) return problem = "no root element", false;
  return true;
}

TEST(SimCommand, AnHourWritesTheStatisticsAndAWellFormedPlotAndSaysWhereTheyAre) {
  TemporaryFolder folder;
  // Both folders are made beforehand because the program does not create missing ones: a result
  // file in a folder that is not there is an error.
  fs::create_directories(folder.Path() / "stats");
  fs::create_directories(folder.Path() / "plots");
  Outcome run = RunCrafter(folder.Path(), "sim --hours 1 --out stats/run.csv --plot plots/run.svg");
  ASSERT_EQ(run.Status, 0) << run.Error;

  const std::vector<std::string> csv = Lines(ReadAll(folder.Path() / "stats/run.csv"));
  ASSERT_GE(csv.size(), 6u) << "the shipped sheets give several purchases in the first hour";
  EXPECT_EQ(csv[0], "Time,GeneratorCount,Balance");
  // Starting below zero lets a first purchase at time 0 pass the check that time never goes back.
  double previousTime = -1;
  int previousCount = 0;
  for (size_t i = 1; i < csv.size(); ++i) {
    double time = 0, balance = 0;
    int count = 0;
    char comma1 = 0, comma2 = 0;
    std::istringstream line(csv[i]);
    line >> time >> comma1 >> count >> comma2 >> balance;
    // All three conversions must have succeeded and nothing may follow the balance, so a fourth
    // column or a unit after the number fails here. It is an ASSERT because the checks below would
    // be meaningless on values that were not read.
    ASSERT_TRUE(line && comma1 == ',' && comma2 == ',' && line.peek() == EOF) << csv[i];
    EXPECT_GE(time, previousTime) << csv[i];
    // The first row may hold any count, since generators owned from the start are counted too.
    // After that each row must add exactly one: 3, 4, 5 passes and 3, 5 does not.
    EXPECT_EQ(count, previousCount == 0 ? count : previousCount + 1) << "one generator more per purchase";
    EXPECT_LE(time, 3600) << csv[i];
    previousTime = time;
    previousCount = count;
  }

  const std::string svg = ReadAll(folder.Path() / "plots/run.svg");
  std::string problem;
  EXPECT_TRUE(IsWellFormedXml(svg, problem)) << problem;
  EXPECT_NE(svg.find("<svg"), std::string::npos);

  EXPECT_NE(run.Out.find("generators owned: "), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("money: "), std::string::npos) << run.Out;
  // One line of the file is the header, so it is taken off. The comma after the number keeps
  // "purchases: 1" from matching a summary that says "purchases: 12".
  EXPECT_NE(run.Out.find("purchases: " + std::to_string(csv.size() - 1) + ","), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("stats/run.csv"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("plots/run.svg"), std::string::npos) << run.Out;
  EXPECT_EQ(run.Error, "") << "no progress bar when standard error is not a terminal";
  EXPECT_FALSE(fs::exists(folder.Path() / "home/.local/share/idle-crafter")) << "a run in memory makes no data folder";
}

// The events file: its header, one line per decision in time order with the gap since the
// one before, and the summary's counts of each kind agreeing with it.
TEST(SimCommand, TheEventsFileHasALinePerDecisionAndTheSummaryCountsEachKind) {
  TemporaryFolder folder;
  fs::create_directories(folder.Path() / "events");
  Outcome run = RunCrafter(folder.Path(), "sim --hours 1 --out s.csv --events events/run.csv");
  ASSERT_EQ(run.Status, 0) << run.Error;
  const std::vector<std::string> lines = Lines(ReadAll(folder.Path() / "events/run.csv"));
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "time_seconds,gap_seconds,kind,id,level,price,balance_before");
  std::map<std::string, int> kinds;
  // Zero is the start of the run, so the first event's gap is expected to be its own time.
  double previous = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    std::vector<std::string> cells;
    std::istringstream line(lines[i]);
    // Splitting this way drops an empty cell at the end of a line, so the count of seven below
    // also shows that the last column, the balance, is filled in.
    for (std::string cell; std::getline(line, cell, ',');) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 7u);
    const double time = std::stod(cells[0]);
    EXPECT_GE(time, previous);
    // Holds only when the file writes its times with nearly all the digits of a double. Times
    // rounded to a few decimals would give differences that miss the written gap.
    EXPECT_DOUBLE_EQ(std::stod(cells[1]), time - previous);
    // Exact game time: a whole number of simulation steps.
    const double steps = time / static_cast<double>(game::Game::TickRate);
    EXPECT_NEAR(steps, std::round(steps), 1e-6);
    previous = time;
    ++kinds[cells[2]];
    EXPECT_TRUE(cells[2] == "generator" || cells[2] == "automation" || cells[2] == "manager" || cells[2] == "prestige");
    EXPECT_FALSE(cells[3].empty());
    EXPECT_GE(std::stoi(cells[4]), 1);
    EXPECT_GE(std::stod(cells[6]), std::stod(cells[5])) << "a price is paid out of the balance before it";
  }
  EXPECT_GT(kinds["automation"], 0) << "the shipped crafters past the first ones are automated by the player";
  // Looking up a kind that never occurred in the map gives 0, so the expected text names all four
  // kinds even when some of them did not happen.
  const std::string counts = "events: " + std::to_string(kinds["generator"]) + " generator, " +
                             std::to_string(kinds["automation"]) + " automation, " + std::to_string(kinds["manager"]) +
                             " manager, " + std::to_string(kinds["prestige"]) + " prestige";
  EXPECT_NE(run.Out.find(counts), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("last prestige: none"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("events/run.csv"), std::string::npos) << run.Out;
}

// --bot classic is the original balance bot alone: on the content as it was before crafters
// had to be automated, it writes the very statistics it wrote then, byte for byte.
TEST(SimCommand, TheClassicBotReproducesTheEarlierStatisticsOnTheOldSheets) {
  TemporaryFolder folder;
  const fs::path fixture = fs::path(CRAFTER_SOURCE_DIR) / "tests/data/classic";
  fs::create_directories(folder.Path() / "old");
  fs::copy(fixture / "sheets", folder.Path() / "old/sheets", fs::copy_options::recursive);
  // A content folder needs sprites beside its sheets. The fixture supplies just the sheets, and
  // the sprites come from the current content, so a sprite that the old sheets use must stay
  // there.
  fs::copy(fs::path(CRAFTER_SOURCE_DIR) / "content/sprites", folder.Path() / "old/sprites", fs::copy_options::recursive);
  Outcome run = RunCrafter(folder.Path(), "sim --hours 12 --bot classic --sheets old --out classic.csv");
  ASSERT_EQ(run.Status, 0) << run.Error;
  // The comparison covers the whole text, so the way numbers are written is pinned along with the
  // purchases. A change of column, precision or line ending fails this test even if the bot plays
  // the same.
  EXPECT_EQ(ReadAll(folder.Path() / "classic.csv"), ReadAll(fixture / "BotStats-12h.csv"));
  EXPECT_NE(run.Out.find("0 automation, 0 manager, 0 prestige"), std::string::npos) << run.Out;
}

// The files are written where their options say and nowhere else: a run without them, from
// a folder that cannot even be written, prints its summary and leaves no trace.
TEST(SimCommand, WithoutOutItPrintsTheSummaryAndWritesNothing) {
  TemporaryFolder folder;
  // The home folder has to be made before write permission is taken from the folder around it.
  fs::create_directories(folder.Path() / "home");
  fs::permissions(folder.Path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // RunCrafter cannot be used here, because it captures the streams in files inside the working
  // folder, which is not writable. Both streams come back through one pipe instead.
  const std::string command = "cd " + Quote(folder.Path().string()) + " && HOME=" + Quote((folder.Path() / "home").string()) +
                              " XDG_DATA_HOME= " + Quote(CRAFTER_BINARY) + " sim --hours 0.01 2>&1 </dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  // The pipe has been read to its end by now, so the program was never blocked on a full pipe.
  // Closing it waits for the program and returns a wait status like that of std::system.
  const int status = pclose(pipe);
  // Removing entries from a folder needs write permission on it, so the permission is given back
  // before the checks, for the clean-up that follows.
  fs::permissions(folder.Path(), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_NE(out.find("crafter sim: "), std::string::npos) << out;
  EXPECT_NE(out.find("statistics: not written"), std::string::npos) << out;
  std::vector<std::string> left;
  // The listing goes into subfolders, so a file made inside the home folder would show up as a
  // second entry and fail the comparison too.
  for (const auto& entry : fs::recursive_directory_iterator(folder.Path())) left.push_back(entry.path().string());
  EXPECT_EQ(left, std::vector<std::string>{(folder.Path() / "home").string()});
}

// Every file option takes '-' for standard output, which then carries the file alone: the
// summary moves to standard error, and no file named '-' appears.
TEST(SimCommand, DashSendsAFileToStandardOutput) {
  struct Case {
    const char* Option;
    const char* Start;  // how the file begins
  };
  // One case for each file option, with just enough of the beginning to tell the formats apart. A
  // new file option that accepts '-' belongs in this table.
  const Case cases[] = {
      {"--out", "Time,GeneratorCount,Balance\n"},
      {"--events", "time_seconds,gap_seconds,kind,"},
      {"--minutes", "minute,game_seconds,"},
      {"--json", "{"},
      {"--plot", "<?xml"},
  };
  for (const Case& c : cases) {
    TemporaryFolder folder;
    Outcome run = RunCrafter(folder.Path(), std::string("sim --hours 0.05 ") + c.Option + " -");
    ASSERT_EQ(run.Status, 0) << c.Option << "\n" << run.Error;
    // rfind with position 0 can match only at the very start of the text, so this asks whether the
    // output begins with the expected words. A log line or a summary printed ahead of the file
    // would fail it.
    EXPECT_EQ(run.Out.rfind(c.Start, 0), 0u) << c.Option << "\n" << run.Out.substr(0, 200);
    EXPECT_EQ(run.Out.find("crafter sim: "), std::string::npos) << c.Option;
    EXPECT_NE(run.Error.find("crafter sim: "), std::string::npos) << c.Option << ": the summary is on standard error";
    EXPECT_FALSE(fs::exists(folder.Path() / "-")) << c.Option;
  }
}

TEST(SimCommand, QuietPrintsNothingOnSuccessButStillWritesAndFails) {
  TemporaryFolder folder;
  Outcome run = RunCrafter(folder.Path(), "sim --hours 0.01 --quiet --out s.csv");
  EXPECT_EQ(run.Status, 0) << run.Error;
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Error, "");
  EXPECT_TRUE(fs::exists(folder.Path() / "s.csv"));
  // The folder "nowhere" does not exist, so the result cannot be written and the run fails with
  // status 1, the status for a well-formed command that could not be carried out.
  Outcome failed = RunCrafter(folder.Path(), "sim --hours 0.01 --quiet --out nowhere/s.csv");
  EXPECT_EQ(failed.Status, 1);
  EXPECT_NE(failed.Error.find("nowhere"), std::string::npos) << "errors are still said";
}

TEST(SimCommand, ARunOnADataFolderSavesThereAndNowhereElse) {
  TemporaryFolder folder;
  Outcome run = RunCrafter(folder.Path(), "sim --hours 0.05 --out s.csv --data-dir saves");
  // The relative name "saves" resolves in the working folder, since the command changes into it
  // first.
  ASSERT_EQ(run.Status, 0) << run.Error;
  EXPECT_TRUE(fs::exists(folder.Path() / "saves/preferences.sqlite"));
  EXPECT_FALSE(fs::exists(folder.Path() / "home/.local/share/idle-crafter"));
}

// A content copy whose generator sheet names a stage with no cycle time.
void WriteBrokenContent(const fs::path& content) {
  game::testing::Sheets sheets = game::testing::SmallWorld();
  // The third cell is the ProductionSpeed, and its 0 is what makes the sheet fail to load. The row
  // is appended as text, so the sheet must end in a line feed for it to become a row of its own.
  sheets.Generators += "stick,10,0,stick:2,wood:2,,,vimble:20,,,1.15,,,,,\n";
  game::testing::WriteContent(content, sheets, {"wood", "stick", "vimble"});
}

TEST(SimCommand, BadInputIsOneLineAndAnExitStatusWithNothingWritten) {
  struct Case {
    std::string Arguments;
    int Status;
    const char* Why;
  };
  // Status 2 is for a command line that is refused, status 1 for a valid one whose content cannot
  // be loaded. As for the sizes: 1e15 hours are 3.6e18 seconds, which in frames of 0.016 s would
  // be 2.25e20, more than the 9.2e18 that a signed 64-bit counter holds.
  const Case cases[] = {
      {"--hours 0", 2, "no game time"},
      {"--hours -3", 2, "negative game time"},
      {"--hours soon", 2, "not a number"},
      {"--hours 1e15", 2, "game time whose frame count no counter holds"},
      {"--frame 1e-300", 2, "a frame so short that the frame count has no defined value"},
      {"--speed 9", 2, "an unknown option"},
      {"--sheets no-such-folder", 1, "a content folder that is not there"},
      {"--sheets broken", 1, "a sheet that does not load"},
      {"--sheets broken --data-dir saves", 1, "a sheet that does not load, with a data folder"},
  };
  for (const Case& c : cases) {
    TemporaryFolder folder;
    WriteBrokenContent(folder.Path() / "broken");
    // Two result files are asked for in every case, so the checks below can show that neither is
    // left behind when the run is refused.
    Outcome run = RunCrafter(folder.Path(), "sim --out out.csv --plot out.svg " + c.Arguments);
    EXPECT_EQ(run.Status, c.Status) << c.Why << "\n" << run.Error;
    const std::vector<std::string> lines = Lines(run.Error);
    ASSERT_FALSE(lines.empty()) << c.Why;
    EXPECT_EQ(lines[0].rfind("crafter: ", 0), 0u) << lines[0];
    // Only failures of status 1 are held to a single line. After a refused command line further
    // lines may follow, as long as the first one starts with the program's name.
    if (c.Status == 1) {
      EXPECT_EQ(lines.size(), 1u) << c.Why << "\n" << run.Error;
    }
    EXPECT_EQ(run.Out, "") << c.Why;
    EXPECT_FALSE(fs::exists(folder.Path() / "out.csv")) << c.Why;
    EXPECT_FALSE(fs::exists(folder.Path() / "out.svg")) << c.Why;
    EXPECT_FALSE(fs::exists(folder.Path() / "Assets")) << c.Why;
    EXPECT_FALSE(fs::exists(folder.Path() / "saves")) << c.Why;
  }
  TemporaryFolder folder;
  WriteBrokenContent(folder.Path() / "broken");
  Outcome broken = RunCrafter(folder.Path(), "sim --sheets broken");
  EXPECT_NE(broken.Error.find("generators.csv"), std::string::npos) << "the message names the sheet: " << broken.Error;
}

// A start-up that fails says why, and what it warned about before failing comes with it
// instead of being swallowed with the rest of the start-up's lines.
TEST(SimCommand, AFailedStartShowsTheWarningsBeforeIt) {
  TemporaryFolder folder;
  game::testing::Sheets sheets = game::testing::SmallWorld();
  // No sprite named gold is written below, so the currency has no icon, which gives the logged
  // error. The gold generator's speed of 0 is what then makes the start fail.
  sheets.Currencies += "gold,Gold,1,,0\n";
  sheets.Generators += "gold,1,0,gold:1,,,,vimble:10,,,1.15,,wood,false,,\n";
  game::testing::WriteContent(folder.Path() / "content", sheets, {"wood", "stick", "vimble"});
  // The start is tried in memory and on a data folder, and both must report the failure in the
  // same words.
  for (const char* dataFolder : {"", " --data-dir saves"}) {
    Outcome run = RunCrafter(folder.Path(), std::string("sim --sheets content --out s.csv") + dataFolder);
    EXPECT_EQ(run.Status, 1) << run.Error;
    EXPECT_EQ(Lines(run.Error),
              (std::vector<std::string>{
                  "crafter: generators.csv line 6, column ProductionSpeed: \"0\" must be greater than 0",
                  "crafter: error: Unable to find currency icon for gold"}))
        << dataFolder;
  }
}

TEST(SimCommand, AStatisticsFileThatCannotBeWrittenIsAnErrorNamingIt) {
  struct Case {
    const char* Out;
    const char* Said;
  };
  const Case cases[] = {
      {"taken/stats.csv", "taken is not a folder"},
      {"missing/deeper/stats.csv", "the folder "},
  };
  for (const Case& c : cases) {
    TemporaryFolder folder;
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before the program runs.
    std::ofstream(folder.Path() / "taken") << "a file where a folder should be";
    Outcome run = RunCrafter(folder.Path(), std::string("sim --hours 0.01 --out ") + c.Out);
    EXPECT_EQ(run.Status, 1) << c.Out;
    EXPECT_NE(run.Error.find(c.Out), std::string::npos) << run.Error;
    EXPECT_NE(run.Error.find(c.Said), std::string::npos) << run.Error;
    EXPECT_FALSE(fs::exists(folder.Path() / "missing")) << "a missing folder is named, not made";
  }
  TemporaryFolder folder;
  // With one level missing the whole message is known, so the folder's name is checked together
  // with the wording. The deeper case above checks just the beginning.
  Outcome run = RunCrafter(folder.Path(), "sim --hours 0.01 --out missing/stats.csv");
  EXPECT_NE(run.Error.find("missing does not exist"), std::string::npos) << run.Error;
}

// A run whose results cannot be written fails before it starts: the player's store in the
// data folder is neither made nor moved on by a run that has nothing to show for it.
TEST(SimCommand, AResultThatCannotBeWrittenLeavesTheStoreUntouched) {
  struct Case {
    std::string Arguments;
    const char* Named;
  };
  // The second case has one good destination and one bad one: ok.csv must not appear either, so
  // every destination has to be checked before the first is written. The third names a folder that
  // already exists where a file is wanted.
  const Case cases[] = {
      {"--out taken/stats.csv", "taken/stats.csv"},
      {"--out ok.csv --plot taken/plot.svg", "taken/plot.svg"},
      {"--out folder", "folder: it is a folder"},
  };
  for (const Case& c : cases) {
    TemporaryFolder folder;
    std::ofstream(folder.Path() / "taken") << "a file where a folder should be";
    fs::create_directories(folder.Path() / "folder");
    Outcome run = RunCrafter(folder.Path(), "sim --hours 0.01 --data-dir saves " + c.Arguments);
    EXPECT_EQ(run.Status, 1) << c.Arguments;
    EXPECT_NE(run.Error.find(c.Named), std::string::npos) << run.Error;
    EXPECT_FALSE(fs::exists(folder.Path() / "saves")) << c.Arguments;
    EXPECT_FALSE(fs::exists(folder.Path() / "ok.csv")) << c.Arguments;
  }
}

// In process: the run drives the real game by whole frames of the given length, the bot on
// from the very first step.
TEST(Simulation, FramesOfTheGivenLengthRunTheGameWithTheBotOnFromTheStart) {
  engine::LogCapture quiet;
  SimSettings settings;
  settings.FrameSeconds = 0.032;  // exactly two simulation steps each
  Simulation run(settings);
  ASSERT_TRUE(run.Started()) << run.StartError();
  // 600 s in frames of 0.032 s are 18750 frames, which makes 37500 simulation steps.
  run.RunUntil(600);

  game::Game& game = run.TheGame();
  EXPECT_DOUBLE_EQ(run.GameSeconds(), 600.0);
  EXPECT_NEAR(game.LastUpdateTime - Simulation::MemoryRunStartUtc, 600.0, 1e-6);
  // Less than one step may be left over, which shows that the game ran every step its frames had
  // paid for.
  EXPECT_LT(game.SimulationAccumulator, static_cast<double>(game::Game::TickRate));
  // The expected clock is built by the same repeated float addition as the bot's own, rounding
  // included, so the two can be compared exactly. Multiplying 37500 by the step would round
  // differently and could miss by a little.
  float botClock = 0;
  for (int step = 0; step < 600 / 0.032 * 2; ++step) botClock += game::Game::TickRate;
  EXPECT_EQ(run.TheBot().TotalPlayTime(), botClock) << "two steps in every frame, the bot in each";

  ASSERT_FALSE(run.Purchases().empty());
  EXPECT_EQ(run.TheBot().PurchasePlayTimes().front().PurchaseTime, 0) << "the starting money buys in the first step";
  EXPECT_EQ(run.Purchases().front().GeneratorId, "stick");
  EXPECT_EQ(run.Purchases().size(), run.TheBot().PurchasePlayTimes().size());
  EXPECT_EQ(run.Samples().front().TimeSeconds, 0);
  // The samples fall on minutes 0 to 10, which makes eleven and not ten.
  EXPECT_EQ(run.Samples().size(), 11u) << "a sample a minute, the start included";
}

// A run built in code, past the command line's checks, is refused before its length in
// frames is made a whole number (a double beyond the counter's range has no defined value).
TEST(Simulation, ARunBeyondTheBoundsIsRefusedBeforeItsFramesAreCounted) {
  engine::LogCapture capture;
  SimSettings settings;
  settings.FrameSeconds = 1e-300;
  Simulation run(settings);
  // The settings are not refused when the run is built: it starts normally, and RunUntil is what
  // turns the length down. 3600 s in frames of 1e-300 s would be 3.6e303 frames.
  ASSERT_TRUE(run.Started()) << run.StartError();
  run.RunUntil(3600);
  EXPECT_EQ(run.GameSeconds(), 0);
  // RunUntil returns nothing that is checked here, so the refusal is seen in two ways: the game
  // time is still 0 and exactly one error was logged.
  const std::vector<std::string> errors = capture.Messages(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("beyond the bounds of a run"), std::string::npos) << errors[0];
}

TEST(Simulation, TwoRunsOfTheSameSettingsGiveTheSameCurve) {
  engine::LogCapture quiet;
  // Each call builds a new simulation from default settings, so nothing carries over from the
  // first run to the second. Balances are compared without a tolerance, so a dependence on the
  // real clock or on an unseeded random number would tend to show.
  auto curve = [] {
    Simulation run(SimSettings{});
    run.RunUntil(900);
    std::vector<std::pair<std::string, double>> purchases;
    for (const SimPurchase& purchase : run.Purchases()) purchases.emplace_back(purchase.GeneratorId, purchase.Balance);
    return std::make_pair(purchases, run.Money());
  };
  EXPECT_EQ(curve(), curve());
}

// A run leaves the main screen out for speed. That is only sound while the screen changes
// nothing of what the bot plays: the same minutes with the screen must end in the very same
// state, bit for bit.
TEST(Simulation, TheMainScreenChangesNothingOfTheRun) {
  engine::LogCapture quiet;
  // The defaulted comparison goes through the members with their own operators and no tolerance. A
  // field added here is compared automatically, but its type must have an equality operator.
  struct State {
    game::CurrencyAccounts Accounts;
    std::vector<std::tuple<std::string, int, float, bool>> Generators;
    std::vector<std::tuple<double, double, int>> Purchases;
    bool operator==(const State&) const = default;
  };
  auto play = [](game::ScenePresentation presentation, bool& screenShown) {
    SimSettings settings;
    settings.Presentation = presentation;
    Simulation run(settings);
    EXPECT_TRUE(run.Started()) << run.StartError();
    run.RunUntil(5 * 60);
    // Whether a screen existed is noted now, since the game ends with the run when this function
    // returns. Without it, two runs that both had no screen would pass as a comparison.
    screenShown = static_cast<bool>(run.TheGame().UI);
    State state;
    state.Accounts = run.TheGame().Economy->Account;
    for (const auto& generator : run.TheGame().GeneratorsList) {
      state.Generators.emplace_back(generator->Id(), generator->CurrentLevel(), generator->AccumulatedTime,
                                    generator->Crafting);
    }
    for (const auto& purchase : run.TheBot().PurchasePlayTimes()) {
      state.Purchases.emplace_back(purchase.PurchaseTime, purchase.Balance, purchase.generators);
    }
    return state;
  };
  // Each flag starts as the opposite of what is expected of it, so a value that was never set
  // would fail the checks below.
  bool shown = false, hidden = true;
  const State withScreen = play(game::ScenePresentation::MainScreen, shown);
  const State without = play(game::ScenePresentation::None, hidden);
  ASSERT_TRUE(shown);
  ASSERT_FALSE(hidden);
  ASSERT_GE(withScreen.Purchases.size(), 4u) << "the span covers purchases, levels and sales";
  EXPECT_TRUE(withScreen == without);
}

// A content folder the bot plays by itself: wood and stick work on their own, and the stick
// costs what the starting balance and a few seconds of wood sales pay for, unless a
// comparison asks for a dearer one. The runs on it use the classic bot: in a world of three
// generators and no prestige price the whole loop would prestige as soon as all are owned.
void WritePacingContent(const fs::path& content, const std::string& stickPrice, const std::string& goals) {
  game::testing::Sheets sheets = game::testing::SmallWorld();
  // The whole generator sheet is replaced, not extended. Wood and vimble are owned from the start
  // and the stick is not, so the stick is the one generator left to buy, and its price alone
  // decides when that happens.
  sheets.Generators = game::testing::GeneratorHeader +
                      "\n"
                      "wood,1,1,wood:1,,,,vimble:10,,,1.15,vimble:100,wood,true,true,false\n"
                      "vimble,1,2,vimble:1,,,,vimble:50,,,1.15,,wood,true,false,false\n"
                      "stick,1,2,stick:1,wood:2,,,vimble:" +
                      stickPrice + ",,,1.15,vimble:200,wood,true,false,false\n";
  game::testing::WriteContent(content, sheets, {"wood", "stick", "vimble"});
  // Empty goals leave pacing.csv out altogether, which is how a test gets content without goals.
  if (!goals.empty()) game::testing::WriteFile(content / "pacing.csv", goals);
}

TEST(SimCommand, CheckRunsAsLongAsTheGoalsNeedPrintsTheTableAndFailsWithStatusThree) {
  TemporaryFolder folder;
  // Two generators are owned at the start, so the second goal asks for the stick to be bought
  // within the minute. Both goals thus depend on its price: 20 meets them and 5000 does not.
  const std::string goals = "first purchase,at most,40 s\nowned after,1 min,at least,3\n";
  WritePacingContent(folder.Path() / "cheap", "20", goals);
  WritePacingContent(folder.Path() / "dear", "5000", goals);

  Outcome pass = RunCrafter(folder.Path(), "sim --check --sheets cheap --out s.csv --bot classic");
  ASSERT_EQ(pass.Status, 0) << pass.Out << pass.Error;
  EXPECT_NE(pass.Out.find("crafter sim: 60 s of game time"), std::string::npos) << "the longest goal needs a minute\n" << pass.Out;
  EXPECT_NE(pass.Out.find("  goal               limit         measured  result\n"), std::string::npos) << pass.Out;
  EXPECT_NE(pass.Out.find("  owned after 1 min  at least 3    3         pass\n"), std::string::npos) << pass.Out;
  EXPECT_NE(pass.Out.find("every goal holds"), std::string::npos) << pass.Out;

  // Status 3 means that the run itself worked but a goal failed, so a script can tell it from a
  // refused command line (2) and from a run that could not be done (1).
  Outcome fail = RunCrafter(folder.Path(), "sim --check --sheets dear --out s.csv --bot classic");
  EXPECT_EQ(fail.Status, 3) << fail.Out << fail.Error;
  EXPECT_NE(fail.Out.find("  first purchase     at most 40 s  never     FAIL\n"), std::string::npos) << fail.Out;
  EXPECT_NE(fail.Out.find("2 of 2 goals fail, 0 not reached"), std::string::npos) << fail.Out;

  // 0.05 hours are 180 s, longer than the 60 s the goals need, so the longer time wins.
  Outcome longer = RunCrafter(folder.Path(), "sim --check --hours 0.05 --sheets cheap --out s.csv --bot classic");
  EXPECT_EQ(longer.Status, 0);
  EXPECT_NE(longer.Out.find("crafter sim: 3.0 min of game time"), std::string::npos) << "--hours can only lengthen a check\n" << longer.Out;

  // Without --check the goals are shown, but the status stays 0.
  Outcome plain = RunCrafter(folder.Path(), "sim --hours 0.02 --sheets dear --out s.csv --bot classic");
  EXPECT_EQ(plain.Status, 0);
  EXPECT_NE(plain.Out.find("FAIL"), std::string::npos) << plain.Out;
}

TEST(SimCommand, CheckRefusesContentWithoutGoalsOrWithAGoalThatDoesNotRead) {
  TemporaryFolder folder;
  WritePacingContent(folder.Path() / "none", "20", "");
  WritePacingContent(folder.Path() / "bad", "20", "first purchase,at most,120 s\nowned after,1 h,at least,five\n");
  Outcome none = RunCrafter(folder.Path(), "sim --check --sheets none --out s.csv");
  EXPECT_EQ(none.Status, 1);
  EXPECT_EQ(none.Error, "crafter: --check: none has no pacing.csv\n");
  Outcome bad = RunCrafter(folder.Path(), "sim --check --sheets bad --out s.csv");
  EXPECT_EQ(bad.Status, 1);
  EXPECT_EQ(bad.Error, "crafter: pacing.csv line 2, column Limit: \"five\" is not a whole number\n");
  EXPECT_FALSE(fs::exists(folder.Path() / "s.csv")) << "nothing runs before the goals read";
}

TEST(SimCommand, CompareRunsBothVersionsWithTheSameSettingsAndTablesTheirFirstPurchases) {
  TemporaryFolder folder;
  const std::string goals = "first purchase,at most,40 s\n";
  WritePacingContent(folder.Path() / "cheap", "20", goals);
  WritePacingContent(folder.Path() / "dear", "150", goals);
  // 0.1 hours are 360 s, long enough for the stick to be bought at 150 as well as at 20. Without
  // --check the status is 0 whether or not the dearer version meets its goal.
  Outcome run = RunCrafter(folder.Path(), "sim --hours 0.1 --sheets cheap --compare dear --out s.csv --plot both.svg --bot classic");
  ASSERT_EQ(run.Status, 0) << run.Error;
  EXPECT_NE(run.Out.find("pacing goals of cheap:"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("pacing goals of dear:"), std::string::npos) << run.Out;
  const std::size_t table = run.Out.find("first purchase of each generator:\n  generator  cheap         dear          difference\n");
  ASSERT_NE(table, std::string::npos) << run.Out;
  // The search starts at the table's heading, so an earlier mention of the stick is passed over,
  // and the check below looks only up to the end of that line. A plus sign in another row cannot
  // make it pass.
  const std::string stickLine = run.Out.substr(run.Out.find("  stick ", table));
  EXPECT_NE(stickLine.substr(0, stickLine.find('\n')).find("+"), std::string::npos) << "the dearer stick comes later: " << stickLine;

  const std::string svg = ReadAll(folder.Path() / "both.svg");
  std::string problem;
  EXPECT_TRUE(IsWellFormedXml(svg, problem)) << problem;
  EXPECT_NE(svg.find("money balance (cheap)"), std::string::npos);
  EXPECT_NE(svg.find("money balance (dear)"), std::string::npos);
  EXPECT_NE(svg.find("stroke-dasharray=\"7 4\""), std::string::npos) << "the second run's curves are dashed";
}

// A comparison leaves a table for a script (both runs' figures, the second minus the first,
// the goals side by side), and its events, minutes and summary hold both runs.
TEST(SimCommand, AComparisonWritesATableAndRecordsBothRuns) {
  TemporaryFolder folder;
  const std::string goals = "first purchase,at most,40 s\nowned after,1 min,at least,3\n";
  WritePacingContent(folder.Path() / "cheap", "20", goals);
  WritePacingContent(folder.Path() / "dear", "300", goals);
  Outcome run = RunCrafter(folder.Path(), "sim --hours 0.1 --sheets cheap --compare dear --bot classic --table t.csv "
                                          "--events e.csv --minutes m.csv --json s.json");
  ASSERT_EQ(run.Status, 0) << run.Error;
  const std::vector<std::string> table = Lines(ReadAll(folder.Path() / "t.csv"));
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(table[0], "figure,cheap,dear,dear minus cheap,cheap result,dear result");
  // Rows are found by their first cell, so the test does not depend on their order. The header
  // line lands in the map too, under "figure".
  std::map<std::string, std::vector<std::string>> rows;
  for (const std::string& line : table) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
    if (!cells.empty()) rows[cells[0]] = cells;
  }
  ASSERT_TRUE(rows.count("first stick (s)")) << ReadAll(folder.Path() / "t.csv");
  // This reference stays good while rows is indexed again further down, because adding to a
  // std::map does not move its existing entries.
  const std::vector<std::string>& stick = rows["first stick (s)"];
  ASSERT_GE(stick.size(), 4u);
  // The cells follow the header: 1 is the first run, 2 the second, 3 the second minus the first.
  // Cells 4 and 5 are the goal results of the two runs.
  EXPECT_DOUBLE_EQ(std::stod(stick[3]), std::stod(stick[2]) - std::stod(stick[1])) << "the dearer stick comes later";
  EXPECT_GT(std::stod(stick[3]), 0);
  ASSERT_TRUE(rows.count("goal: first purchase"));
  EXPECT_EQ(rows["goal: first purchase"].size(), 6u);
  EXPECT_EQ(rows["goal: first purchase"][4], "pass");
  // Only t.csv was asked for. The same table is also written as JSON beside it, under the same
  // name with another extension.
  const std::string json = ReadAll(folder.Path() / "t.json");
  EXPECT_NE(json.find("\"difference\": \"second minus first\""), std::string::npos) << json;

  for (const char* file : {"e.csv", "m.csv"}) {
    SCOPED_TRACE(file);
    const std::string text = ReadAll(folder.Path() / file);
    // With two runs in one file, a leading column says which run a line belongs to. The searches
    // below include the line feed before the name, so they match it only at the start of a line.
    EXPECT_EQ(text.rfind("run,", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find("\ncheap,"), std::string::npos);
    EXPECT_NE(text.find("\ndear,"), std::string::npos);
  }
  const std::string both = ReadAll(folder.Path() / "s.json");
  EXPECT_NE(both.find("\"first_name\": \"cheap\""), std::string::npos) << both;
  EXPECT_NE(both.find("\"second\": {"), std::string::npos) << both;

  // The sheets are valid and the option is known, but --table has no meaning for a single run, so
  // this counts as a refused command line.
  Outcome alone = RunCrafter(folder.Path(), "sim --hours 0.1 --sheets cheap --table t.csv");
  EXPECT_EQ(alone.Status, 2);
  EXPECT_EQ(alone.Error, "crafter: --table needs --compare DIR: it sets two runs side by side\n");
}

TEST(SimCommand, TheMinutesAndJsonFilesCarryTheRunForAScript) {
  TemporaryFolder folder;
  // The run lasts 180 s and the second goal is set at 10 minutes, so it can be neither met nor
  // failed. It is there to produce the "not reached" result.
  WritePacingContent(folder.Path() / "cheap", "20", "first purchase,at most,40 s\nowned after,10 min,at least,3\n");
  fs::create_directories(folder.Path() / "out");
  Outcome run = RunCrafter(folder.Path(), "sim --hours 0.05 --sheets cheap --out s.csv --minutes out/m.csv --json out/s.json --bot classic");
  ASSERT_EQ(run.Status, 0) << run.Error;
  const std::vector<std::string> minutes = Lines(ReadAll(folder.Path() / "out/m.csv"));
  ASSERT_EQ(minutes.size(), 5u) << "a header, minutes 0 to 2 and the run's end at 3 min";
  EXPECT_EQ(minutes[0], "minute,game_seconds,balance,owned,income_per_second,prestige_level,wood_level,vimble_level,stick_level");
  // At the start the balance is 10 and two generators are owned, wood and vimble at level 1, while
  // the stick is at level 0. The income and the prestige level are both 0.
  EXPECT_EQ(minutes[1], "0,0,10,2,0,0,1,1,0") << "no rate is summed before the first frame";
  EXPECT_EQ(minutes[4].rfind("3,180,", 0), 0u) << minutes[4];
  EXPECT_TRUE(minutes[4].ends_with(",1")) << "the stick is owned by then\n" << minutes[4];
  EXPECT_EQ(minutes[4].rfind("3,", 0), 0u) << minutes[4];
  const std::string json = ReadAll(folder.Path() / "out/s.json");
  // The goal that was not reached is counted apart: none failed, yet goals_pass is false, because
  // passing takes every goal being met. The single generator purchase is the stick.
  for (const char* field : {"\"game_seconds\": ", "\"generators_owned\": 3", "\"generator_count\": 3",
                            "\"purchases\": {\"generator\": 1, \"automation\": 0, \"manager\": 0, \"prestige\": 0, \"sale\": 0}",
                            "{\"goal\": \"first purchase\", \"line\": 1, \"limit\": \"at most 40 s\", \"limit_value\": 40",
                            "\"result\": \"not reached\"", "\"goals_pass\": false", "\"goals_failed\": 0", "\"goals_not_reached\": 1"}) {
    EXPECT_NE(json.find(field), std::string::npos) << field << "\n" << json;
  }
}

// Past 524288 s one step of 0.016 s is below the resolution of a single-precision clock, so
// a clock of floats stands still there. The statistics file writes the exact game time:
// on a world whose stick takes about six days of wood to pay for, the stick's line says
// the same time as the events file, well past that point.
TEST(SimCommand, TheStatisticsFileKeepsExactGameTimeOnALongRun) {
  TemporaryFolder folder;
  WritePacingContent(folder.Path() / "late", "20000000", "");
  // This run uses the default bot, which can prestige. The price of 1000000000000 vimble is far
  // above the 20000000 the stick costs, so the bot saves up for the stick and no prestige resets
  // the world first.
  game::testing::WriteFile(folder.Path() / "late/sheets/prestige.csv",
                           game::testing::PrestigeHeader + "\n1,vimble:1000000000000,,,\n");
  // 200 hours are 720000 s, which leaves room after the 600000 s checked below. At 524288 s
  // neighbouring floats are 0.0625 s apart, so adding 0.016 s, less than half of that, rounds back
  // to the same value.
  Outcome run = RunCrafter(folder.Path(), "sim --hours 200 --frame 60 --sheets late --out s.csv --events e.csv");
  ASSERT_EQ(run.Status, 0) << run.Error;
  const std::vector<std::string> stats = Lines(ReadAll(folder.Path() / "s.csv"));
  ASSERT_EQ(stats.size(), 2u) << "the header and the stick";
  std::string eventTime;
  for (const std::string& line : Lines(ReadAll(folder.Path() / "e.csv"))) {
    if (line.find(",generator,stick,") != std::string::npos) eventTime = line.substr(0, line.find(','));
  }
  ASSERT_FALSE(eventTime.empty());
  const double seconds = std::stod(eventTime);
  EXPECT_GT(seconds, 600000) << "the stick comes after the float clock has stopped";
  // The times are compared as text, so both files must write the same value with the same digits.
  EXPECT_EQ(stats[1].substr(0, stats[1].find(',')), eventTime);
  // The summary gives the time rounded to whole seconds, so the exact time is rounded the same way
  // before it is looked for.
  EXPECT_NE(run.Out.find("(" + std::to_string(std::lround(seconds)) + " s)"), std::string::npos) << run.Out;
}

TEST(SimProgress, TheBarShowsGameTimeDoneSpeedAndTimeLeft) {
  struct Case {
    double Done, Total, Wall;
    const char* Text;
  };
  // The speed is game time done over wall time: 43200 / 2 = 21600x, and the 43200 s left at that
  // speed take 2 s. With no wall time yet there is no speed to divide by, so both figures are left
  // out. Totals of a day are shown in hours, half an hour in minutes.
  const Case cases[] = {
      {0, 86400, 0, "[----------] 0.0 / 24.0 h game time"},
      {43200, 86400, 2, "[#####-----] 12.0 / 24.0 h game time  21600x  2 s left"},
      {86400, 86400, 4.2, "[##########] 24.0 / 24.0 h game time  20571x  0 s left"},
      {900, 1800, 60, "[#####-----] 15.0 / 30.0 min game time  15x  1 min 0 s left"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatSimProgress(c.Done, c.Total, c.Wall, 10), c.Text);
}

TEST(SimProgress, TheBarIsDrawnInPlaceOnlyWhereEscapeCodesAreWelcome) {
  struct Case {
    bool Quiet, Terminal;
    const char* Term;
    const char* NoColor;
    ProgressStyle Style;
  };
  // Quiet, or an output that is no terminal, rules out progress whatever the other values are. On
  // a terminal the bar is the default, even with TERM unset, and a dumb terminal or a non-empty
  // NO_COLOR turns it into lines.
  const Case cases[] = {
      {false, true, "xterm-256color", nullptr, ProgressStyle::Bar},
      {false, true, nullptr, nullptr, ProgressStyle::Bar},
      {false, true, "dumb", nullptr, ProgressStyle::Lines},
      {false, true, "xterm", "1", ProgressStyle::Lines},
      {false, true, "xterm", "", ProgressStyle::Bar},  // an empty NO_COLOR asks for nothing
      {false, false, "xterm", nullptr, ProgressStyle::None},
      {true, true, "xterm", nullptr, ProgressStyle::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseProgressStyle(c.Quiet, c.Terminal, c.Term, c.NoColor), c.Style)
        << c.Quiet << c.Terminal << (c.Term ? c.Term : "(unset)") << (c.NoColor ? c.NoColor : "(unset)");
  }
}

// On a dumb terminal the progress comes as whole lines without a carriage return or an
// escape code. `script` gives the run a terminal of its own.
TEST(SimProgress, ADumbTerminalGetsPlainLines) {
  // Without the tool the test is skipped and not failed, since the run would then have no terminal
  // and would show no progress at all.
  if (access("/usr/bin/script", X_OK) != 0) GTEST_SKIP() << "Skipped: no script(1) to give the run a terminal";
  TemporaryFolder folder;
  // Only standard output is thrown away. Standard error stays on the terminal, and that is where
  // the progress goes.
  const std::string run = "cd " + Quote(folder.Path().string()) + " && TERM=dumb " + Quote(CRAFTER_BINARY) +
                          " sim --hours 2 >/dev/null";
  // The command already contains quoted words and is quoted once more as a whole, which works
  // because Quote escapes the quotes inside it. The -e option makes script return the program's
  // exit status, which the check on pclose depends on, and /dev/null takes the recording that
  // script would otherwise leave in a file.
  FILE* pipe = popen(("script -qec " + Quote(run) + " /dev/null").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string shown;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) shown += buffer;
  EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 0) << shown;
  EXPECT_NE(shown.find("2.0 / 2.0 h game time"), std::string::npos) << shown;
  EXPECT_EQ(shown.find('\033'), std::string::npos) << shown;
  // The terminal turns each line feed into a carriage return and a line feed; no other
  // carriage return may be there.
  for (std::size_t at = shown.find('\r'); at != std::string::npos; at = shown.find('\r', at + 1)) {
    // If the carriage return is the last character, at + 1 is the string's length, where
    // std::string gives a null character, so the check fails cleanly.
    EXPECT_EQ(shown[at + 1], '\n') << shown;
  }
}

}  // namespace
}  // namespace app

/*
 * Checks the command-line parser from two sides: in process, by handing argument lists to
 * ParseCommandLine and looking at the Line or Error it returns, and from outside, by running the
 * built program and reading its exit status and output. Most forms sit in tables whose rows say
 * why they are there, so a new form is usually one new row. Accepted rows are compared through
 * Describe, which flattens a parsed line to text; refused rows are compared by a piece of the
 * error. The option table is also checked for clashing names, and the last test covers the data
 * folder chosen from the environment. No test relies on another having run, but those that start
 * the program need the build to define CRAFTER_BINARY, and RunCrafter also needs
 * CRAFTER_TEST_OUTPUT_DIR.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/OptionTable.h"

using app::Command;
using app::ParseCommandLine;
using app::ParseResult;

TEST(CommandLineTest, DefaultsAndOptions) {
  auto plain = ParseCommandLine({});
  // ASSERT rather than EXPECT, because the next lines dereference Line, which is empty after a
  // refused parse.
  ASSERT_TRUE(plain.Line);
  EXPECT_EQ(plain.Line->Which, Command::Play);
  EXPECT_FALSE(plain.Line->Dev);

  auto sim = ParseCommandLine({"sim", "--hours", "1.5", "--plot", "p.svg", "--seed", "7", "--data-dir", "/tmp/x"});
  ASSERT_TRUE(sim.Line) << sim.Error;
  EXPECT_EQ(sim.Line->Which, Command::Sim);
  // 1.5 has an exact binary form, so plain equality of doubles is sound here.
  EXPECT_EQ(sim.Line->Hours, 1.5);
  EXPECT_EQ(sim.Line->OutPath, "") << "no statistics file unless one is named";
  EXPECT_EQ(sim.Line->PlotPath, "p.svg");
  // Seed is an optional: the comparison holds only if a seed was given and is 7, so a dropped
  // option can't pass as some default number.
  EXPECT_EQ(sim.Line->Seed, 7u);
  EXPECT_EQ(sim.Line->DataDirectory, "/tmp/x");

  auto shot = ParseCommandLine({"shot", "--out", "a.png", "--press", "Tab/wood", "--press", "Sell", "--frames", "3",
                                "--size", "1080x2340", "--dev"});
  ASSERT_TRUE(shot.Line) << shot.Error;
  EXPECT_EQ(shot.Line->Presses, (std::vector<std::string>{"Tab/wood", "Sell"}));
  EXPECT_EQ(shot.Line->Frames, 3);
  EXPECT_EQ(shot.Line->Width, 1080);
  EXPECT_EQ(shot.Line->Height, 2340);
  EXPECT_TRUE(shot.Line->Dev);
  EXPECT_FALSE(shot.Line->ClockUtc) << "no clock given: the shot chooses one";
}

TEST(CommandLineTest, ShotKeysAndPressesKeepTheirOrder) {
  // The three kinds of input are mixed on purpose. A parser that gathered presses, keys and pads
  // separately and joined them later would give the right items in the wrong order, and this list
  // would catch it.
  auto shot = ParseCommandLine({"shot", "--out", "a.png", "--press", "SettingsButton", "--key", "Escape", "--key",
                                "Ctrl+S", "--press", "MultiplierButton", "--pad", "Y", "--key", "Shift+Tab"});
  ASSERT_TRUE(shot.Line) << shot.Error;
  using app::ShotInput;
  using Kind = ShotInput::Kind;
  EXPECT_EQ(shot.Line->Inputs, (std::vector<ShotInput>{{Kind::Press, "SettingsButton"}, {Kind::Key, "Escape"},
                                                       {Kind::Key, "Ctrl+S"}, {Kind::Press, "MultiplierButton"},
                                                       {Kind::Pad, "Y"}, {Kind::Key, "Shift+Tab"}}));
  // Presses holds the --press values alone, in their order among themselves: two of the six inputs
  // above.
  EXPECT_EQ(shot.Line->Presses, (std::vector<std::string>{"SettingsButton", "MultiplierButton"}));

  // Key names are checked while parsing, so an unknown modifier is refused before a shot starts,
  // and the error must name the option that carried it.
  auto unknown = ParseCommandLine({"shot", "--out", "a.png", "--key", "Hyper+Q"});
  EXPECT_FALSE(unknown.Line);
  EXPECT_NE(unknown.Error.find("--key"), std::string::npos) << unknown.Error;
  EXPECT_FALSE(ParseCommandLine({"sim", "--key", "Escape"}).Line) << "keys are the shot's";
  auto unknownPad = ParseCommandLine({"shot", "--out", "a.png", "--pad", "Z"});
  EXPECT_FALSE(unknownPad.Line);
  EXPECT_NE(unknownPad.Error.find("--pad"), std::string::npos) << unknownPad.Error;
}

TEST(CommandLineTest, ShotClockIsAUtcTimeOrSecondsSince1970) {
  // Both spellings end as seconds since 1970. For the first row, 2027-01-15 is day 20833, so 20833
  // * 86400 + 8 * 3600 = 1,800,000,000.
  struct Case {
    const char* Text;
    double Seconds;
  } cases[] = {
      {"2027-01-15T08:00:00Z", 1'800'000'000.0},  // the fixed date of shots in memory
      {"1970-01-01T00:00:00Z", 0.0},
      {"86400", 86400.0},
  };
  for (const Case& c : cases) {
    auto shot = ParseCommandLine({"shot", "--out", "a.png", "--clock", c.Text});
    ASSERT_TRUE(shot.Line) << c.Text << ": " << shot.Error;
    // Presence is checked apart from the value because the 1970 row gives 0.0: a time of zero is
    // still a given clock and must not read as "none".
    ASSERT_TRUE(shot.Line->ClockUtc) << c.Text;
    EXPECT_EQ(*shot.Line->ClockUtc, c.Seconds) << c.Text;
  }
}

TEST(CommandLineTest, BadInputIsOneUsageError) {
  // Each of these must be refused with a line that names the problem.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},                    // unknown option
      {"dance"},                      // unknown command
      {"sim", "--hours", "0"},        // not positive
      {"sim", "--hours", "-2"},       // negative
      {"sim", "--hours", "abc"},      // not a number
      {"sim", "--hours", "nan"},      // not finite
      {"sim", "--hours"},             // value missing
      {"shot"},                       // shot without --out
      {"shot", "--out", "a.png", "--frames", "0"},
      {"shot", "--out", "a.png", "--size", "12"},
      {"--data-dir"},
      {"play", "--hours", "2"},       // an option of another command
      {"shot", "--out", "a.png", "--clock", "2027-01-15 08:00:00"},  // no T, no Z
      {"shot", "--out", "a.png", "--clock", "2027-13-01T00:00:00Z"},  // no such month
      {"shot", "--out", "a.png", "--clock", "tomorrow"},
      {"sim", "--clock", "2027-01-15T08:00:00Z"},  // sim runs from real time
  };
  // Only refusal with some error text is checked here; the wording is pinned by refusedCases
  // further down.
  for (const auto& arguments : cases) {
    auto result = ParseCommandLine(arguments);
    // Needs at least one argument in each row. An empty row would not belong here anyway, as an
    // empty line is accepted and means play.
    EXPECT_FALSE(result.Line) << arguments[0];
    EXPECT_FALSE(result.Error.empty());
  }
}

TEST(CommandLineTest, ProgramExitsWithTwoOnUnknownOptions) {
  // popen hands back standard output only, so 2>&1 folds the error text into the same pipe.
  std::string command = std::string(CRAFTER_BINARY) + " --no-such-option 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  // A line longer than the buffer arrives in several pieces, which the appending below joins
  // again.
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  // pclose waits for the program and returns a wait status, not the exit code; WEXITSTATUS takes
  // the code out of it. The pipe is read to its end first, so the program can't be stopped by a
  // pipe closed while it still writes.
  int status = pclose(pipe);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(output.find("unknown option '--no-such-option'"), std::string::npos);
  EXPECT_NE(output.find("usage: crafter"), std::string::npos);

  // Standard error is not redirected this time, so the version text must come on standard output
  // to be seen.
  FILE* version = popen((std::string(CRAFTER_BINARY) + " --version").c_str(), "r");
  ASSERT_NE(version, nullptr);
  std::string versionText;
  while (fgets(buffer, sizeof buffer, version)) versionText += buffer;
  EXPECT_EQ(WEXITSTATUS(pclose(version)), 0);
  // rfind with position 0 can match only at the very start, which makes this a "starts with" test.
  EXPECT_EQ(versionText.rfind("crafter ", 0), 0u);
}

namespace {

// The parsed line in a few words, so that a table can say what each form must give.
std::string Describe(const app::CommandLine& line) {
  // Indexed by the numeric value of Command, so the names must stay in the order of the enum. A
  // row for a command outside these three needs its name added here first.
  const char* names[] = {"play", "sim", "shot"};
  std::string text = names[static_cast<int>(line.Which)];
  // Flags and folders appear only when set and in this fixed order, whatever the order of the
  // arguments: "shot --out a.png --sheets /c --dev" gives "shot dev sheets=/c ...".
  if (line.Help) text += " help";
  if (line.Version) text += " version";
  if (line.Dev) text += " dev";
  if (line.Quiet) text += " quiet";
  if (!line.DataDirectory.empty()) text += " data=" + line.DataDirectory;
  if (!line.SheetsDirectory.empty()) text += " sheets=" + line.SheetsDirectory;
  // Hours and output path are written even when not given, so the rows also pin the defaults:
  // "--quiet sim" must give "sim quiet hours=6 out=".
  if (line.Which == Command::Sim) {
    char hours[32];
    // %g drops trailing zeros, so 1.5 stays "1.5" and 6 is "6", where std::to_string would write
    // "6.000000". Its six significant digits are enough for 87600, the largest value accepted.
    std::snprintf(hours, sizeof hours, "%g", line.Hours);
    text += std::string(" hours=") + hours + " out=" + line.OutPath;
    // Tests whether a seed is present, not its value, so --seed=0 still prints " seed=0".
    if (line.Seed) text += " seed=" + std::to_string(*line.Seed);
  }
  // Inputs and ClockUtc are left out of the text; the tests above compare them directly.
  if (line.Which == Command::Shot) {
    text += " out=" + line.OutPath + " frames=" + std::to_string(line.Frames);
    for (const std::string& press : line.Presses) text += " press=" + press;
  }
  // Shown only when either side differs from the default 540x960, which keeps the size out of most
  // expected texts.
  if (line.Width != 540 || line.Height != 960) text += " size=" + std::to_string(line.Width) + "x" + std::to_string(line.Height);
  // Operands go in brackets so that a stray one spoils the comparison: "-- sim" must select the
  // command and leave no " [sim]" behind.
  for (const std::string& operand : line.Operands) text += " [" + operand + "]";
  return text;
}

// Arguments start after the program name. Expected is the whole text that Describe must return, so
// an unexpected extra setting fails the row as surely as a missing one.
struct AcceptedCase {
  std::vector<std::string> Arguments;
  const char* Expected;
  const char* Why;
};

const AcceptedCase acceptedCases[] = {
    {{"sim", "--hours=1.5"}, "sim hours=1.5 out=", "the value after '='"},
    {{"sim", "--hours", "1.5"}, "sim hours=1.5 out=", "the value as the next argument"},
    {{"--dev", "sim", "--hours=2"}, "sim dev hours=2 out=", "a common option before the command"},
    {{"--data-dir", "/tmp/d", "shot", "--out=a.png"}, "shot data=/tmp/d out=a.png frames=1",
     "a common option's value before the command is not taken for the command"},
    {{"--data-dir=sim", "shot", "--out", "a.png"}, "shot data=sim out=a.png frames=1", "a value that reads like a command"},
    {{"shot", "--out", "a.png", "--sheets", "/c", "--dev"}, "shot dev sheets=/c out=a.png frames=1",
     "common options after the command"},
    {{"shot", "--out", "-a.png"}, "shot out=-a.png frames=1", "a value may start with a dash"},
    {{"shot", "--out=a=b.png"}, "shot out=a=b.png frames=1", "only the first '=' splits"},
    {{"shot", "--out", "a.png", "--press=Sell", "--press", "Tab/wood"}, "shot out=a.png frames=1 press=Sell press=Tab/wood",
     "a repeatable option keeps every value in order"},
    {{"sim", "--hours", "1", "--hours", "3"}, "sim hours=3 out=", "the last of a repeated option wins"},
    {{"sim", "--seed=0"}, "sim hours=6 out= seed=0", "zero is a seed"},
    {{"sim", "--out", "-"}, "sim hours=6 out=-", "'-' is a file name like any other to the parser"},
    {{"--quiet", "sim"}, "sim quiet hours=6 out=", "quiet is a common option"},
    {{"sim", "--hours", "87600", "--frame", "0.001"}, "sim hours=87600 out=",
     "ten years and a millisecond frame are still runs"},
    {{"sim", "--frame", "21600"}, "sim hours=6 out=", "a frame of six hours"},
    {{"play", "--size=800x600"}, "play size=800x600", "play's window size"},
    {{"--"}, "play", "a lone '--' ends nothing"},
    {{"--", "sim"}, "sim hours=6 out=", "the command may follow '--'"},
    {{"--help"}, "play help", "the whole help"},
    {{"-h"}, "play help", "the short form of help"},
    {{"sim", "--help"}, "sim help hours=6 out=", "a command's help"},
    {{"--help", "shot"}, "shot help out= frames=1", "help before the command, and shot's --out not demanded"},
    {{"shot", "--version"}, "shot version out= frames=1", "the version is never a usage error"},
};

// Message is looked for inside the error, so a row may pin the full wording or just its stable
// part: "--seed needs a whole number from 0 to" leaves the upper limit open.
struct RefusedCase {
  std::vector<std::string> Arguments;
  const char* Message;  // the error line, or a part of it
  const char* Why;
};

// The limits are inclusive, and the two tables hold them from both sides: a frame of 21600 seconds
// is accepted above and 21601 refused here. 87600 hours is 3650 days of 24 hours.
const RefusedCase refusedCases[] = {
    {{"sim", "--hour=2"}, "unknown option '--hour'; did you mean '--hours'?", "a misspelt option, with '='"},
    {{"shot", "--out", "a.png", "--fraems", "2"}, "did you mean '--frames'?", "two letters swapped"},
    {{"--dta-dir", "x"}, "did you mean '--data-dir'?", "a misspelt common option"},
    {{"sim", "--zzzzzz"}, "unknown option '--zzzzzz'", "nothing near enough to suggest"},
    {{"shot", "--out", "a.png", "--hours", "2"}, "--hours is an option of crafter sim and crafter sweep, not of crafter shot",
     "an option of another command is named as such"},
    {{"play", "--out", "x"}, "--out is an option of crafter sim and crafter sweep and crafter shot, not of crafter play",
     "an option of two other commands"},
    {{"simm"}, "unknown command 'simm'; did you mean 'sim'?", "a misspelt command"},
    {{"dance"}, "unknown command 'dance'", "an unknown command"},
    {{"sim", "extra"}, "crafter sim takes no argument 'extra'", "an operand where none is taken"},
    {{"sim", "--", "--hours"}, "crafter sim takes no argument '--hours'", "after '--' nothing is an option"},
    {{"--dev=yes"}, "--dev takes no value", "a flag given a value"},
    {{"sim", "--hours"}, "--hours needs H", "the value is missing at the end"},
    {{"sim", "--hours="}, "--hours needs a number above 0 and at most 87600, not ''", "an empty value after '='"},
    {{"sim", "--hours", "-1"}, "--hours needs a number above 0 and at most 87600, not '-1'", "out of range"},
    {{"sim", "--seed", "1.5"}, "--seed needs a whole number from 0 to", "not a whole number"},
    {{"sim", "--hours", "1e9"}, "--hours needs a number above 0 and at most 87600, not '1e9'",
     "beyond ten years of game time: a run that would never end"},
    {{"sim", "--hours", "1e15"}, "--hours needs a number above 0 and at most 87600", "more frames than a counter holds"},
    {{"sim", "--frame", "1e-9"}, "--frame needs a number from 0.001 to 21600, not '1e-9'", "a frame below a millisecond"},
    {{"sim", "--frame", "1e-300"}, "--frame needs a number from 0.001 to 21600", "a frame count beyond any integer"},
    {{"sim", "--frame", "21601"}, "--frame needs a number from 0.001 to 21600", "a frame above six hours"},
    {{"shot", "--out="}, "--out needs FILE.png, not an empty text", "an empty file name"},
    {{"shot", "--out", "a.png", "--size", "10x10"}, "--size needs WIDTHxHEIGHT", "too small a picture"},
    {{"shot"}, "shot needs --out FILE.png", "a needed option missing"},
    {{"-x"}, "unknown option '-x'", "short options other than -h"},
    {{"sim", "--out", "-", "--json=-"}, "--out and --json both name standard output ('-'); at most one can",
     "two files into one stream"},
    {{"sim", "--plot", "-", "--events", "-", "--minutes", "-"}, "--plot, --events and --minutes all name standard output",
     "three files into one stream"},
};

}  // namespace

TEST(CommandLineTest, AcceptedForms) {
  for (const AcceptedCase& entry : acceptedCases) {
    ParseResult result = ParseCommandLine(entry.Arguments);
    // A refused row ends the whole test, since Describe needs a line to read; a mere difference in
    // the text lets the other rows go on.
    ASSERT_TRUE(result.Line) << entry.Why << ": " << result.Error;
    EXPECT_EQ(Describe(*result.Line), entry.Expected) << entry.Why;
  }
}

TEST(CommandLineTest, RefusedFormsSayWhy) {
  for (const RefusedCase& entry : refusedCases) {
    ParseResult result = ParseCommandLine(entry.Arguments);
    // Both checks are EXPECT, so a wrong row is reported and the rest of the table still runs.
    EXPECT_FALSE(result.Line) << entry.Why;
    EXPECT_NE(result.Error.find(entry.Message), std::string::npos)
        << entry.Why << ": got \"" << result.Error << "\", wanted \"" << entry.Message << "\"";
  }
}

TEST(CommandLineTest, EveryOptionNameMeansOneKindOfOption) {
  // The parser decides whether the argument after an option is its value before it knows the
  // command, so an option that takes a value for one command must take one for every other.
  const auto& options = app::OptionTable();
  for (std::size_t i = 0; i < options.size(); ++i) {
    // Starting at i + 1 compares each pair once and never an entry with itself.
    for (std::size_t j = i + 1; j < options.size(); ++j) {
      if (options[i].Name != options[j].Name) continue;
      EXPECT_EQ(options[i].TakesValue(), options[j].TakesValue()) << options[i].Name;
      // A name may be declared more than once only for separate sets of commands. If two entries
      // shared a command, the name would have two meanings there.
      for (const app::CommandSpec& command : app::CommandTable()) {
        EXPECT_FALSE(options[i].Commands.Contains(command.Which) && options[j].Commands.Contains(command.Which))
            << "--" << options[i].Name << " is declared twice for crafter " << command.Name;
      }
    }
  }
}

namespace {

// One run of the program and what it must show. The two output fields are fragments to search for,
// not the whole text.
struct ProgramCase {
  std::vector<std::string> Arguments;
  int Status;
  const char* Stdout;  // a part of standard output, or empty
  const char* Stderr;  // a part of standard error, or empty
};

// The program is started once for every row, also where rows repeat the same arguments to look for
// another fragment. Refused lines must end with status 2 and put their text on standard error.
const ProgramCase programCases[] = {
    {{"--help"}, 0, "Common options, before or after the command:", ""},
    {{"sim", "--help"}, 0, "usage: crafter sim [OPTIONS]", ""},
    {{"shot", "--help"}, 0, "usage: crafter shot [OPTIONS]", ""},
    {{"play", "--help"}, 0, "usage: crafter [play] [OPTIONS]", ""},
    {{"--version"}, 0, "crafter (Idle Crafter) ", ""},
    {{"--version"}, 0, "\nCopyright (C) ", ""},
    {{"--version"}, 0, "\nLicense: ", ""},
    {{"--help"}, 0, "  3: crafter sim --check", ""},
    {{"--help"}, 0, "A file to write named '-' is standard output.", ""},
    {{"sim", "--hour=1"}, 2, "", "crafter: unknown option '--hour'; did you mean '--hours'?\nusage: crafter sim [OPTIONS]\n"},
    {{"sin"}, 2, "", "Try 'crafter --help' for more information."},
    {{"shot"}, 2, "", "Try 'crafter shot --help' for more information."},
};

// Status starts at -1, which WEXITSTATUS can't yield, as exit codes run from 0 to 255.
struct ProgramRun {
  int Status = -1;
  std::string Stdout, Stderr;
};

// A file that can't be opened gives an empty text, the same as an empty file, so a missing output
// shows up as a fragment not found.
std::string ReadWhole(const std::string& path) {
  std::string text;
  if (FILE* file = std::fopen(path.c_str(), "r")) {
    char buffer[512];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, count);
    std::fclose(file);
  }
  return text;
}

// Goes through the shell to catch the two streams in separate files, which a single popen pipe
// can't do.
ProgramRun RunCrafter(const std::vector<std::string>& arguments) {
  // The process id keeps test programs running side by side off each other's files. Calls within
  // one process reuse the names, so they must follow one another.
  std::string base = std::string(CRAFTER_TEST_OUTPUT_DIR) + "/command-line-" + std::to_string(::getpid());
  std::string command = std::string(CRAFTER_BINARY);
  // Single quotes make the shell pass an argument on unchanged, so the rows must not use arguments
  // that contain a single quote.
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  command += " >" + base + ".out 2>" + base + ".err";
  ProgramRun run;
  // Has to come before the run: the shell opens the redirected files first, and without the folder
  // it would fail with its own status before crafter started.
  std::system(("mkdir -p " + std::string(CRAFTER_TEST_OUTPUT_DIR)).c_str());
  run.Status = WEXITSTATUS(std::system(command.c_str()));
  run.Stdout = ReadWhole(base + ".out");
  run.Stderr = ReadWhole(base + ".err");
  std::remove((base + ".out").c_str());
  std::remove((base + ".err").c_str());
  return run;
}

}  // namespace

TEST(CommandLineTest, ProgramPrintsHelpAndErrorsWithTheirStatus) {
  for (const ProgramCase& entry : programCases) {
    std::string shown;
    for (const std::string& argument : entry.Arguments) shown += argument + " ";
    ProgramRun run = RunCrafter(entry.Arguments);
    EXPECT_EQ(run.Status, entry.Status) << shown;
    EXPECT_NE(run.Stdout.find(entry.Stdout), std::string::npos) << shown << "\n" << run.Stdout;
    EXPECT_NE(run.Stderr.find(entry.Stderr), std::string::npos) << shown << "\n" << run.Stderr;
    // A successful run is held to more: its standard error is compared whole, so a stray warning
    // beside the right output fails too.
    if (entry.Status == 0) {
      EXPECT_EQ(run.Stderr, "") << shown;
    }
  }
}

// The XDG rules: a variable that is unset, empty or relative is ignored for the default in
// the home folder, so the working folder never decides where the save goes.
TEST(CommandLineTest, DefaultFoldersFollowTheXdgRules) {
  struct Case {
    const char* Variable;  // null: unset
    const char* Expected;
  };
  const Case cases[] = {
      {"/data", "/data/idle-crafter"},
      {nullptr, "/home/player/.local/share/idle-crafter"},
      {"", "/home/player/.local/share/idle-crafter"},
      {"relative/data", "/home/player/.local/share/idle-crafter"},
  };
  const char* home = std::getenv("HOME");
  // Copied at once, because the pointer from getenv may no longer hold the old value after setenv.
  const std::string savedHome = home ? home : "";
  const char* data = std::getenv("XDG_DATA_HOME");
  // Unset and empty are kept apart, so that the variable can be put back exactly as it was found.
  const std::optional<std::string> savedData = data ? std::optional<std::string>(data) : std::nullopt;
  ::setenv("HOME", "/home/player", 1);
  for (const Case& c : cases) {
    if (c.Variable) {
      ::setenv("XDG_DATA_HOME", c.Variable, 1);
    } else {
      ::unsetenv("XDG_DATA_HOME");
    }
    // DefaultDataDirectory has to read the environment on each call; a value remembered from the
    // first row would fail the second.
    EXPECT_EQ(app::DefaultDataDirectory(), c.Expected) << (c.Variable ? c.Variable : "(unset)");
  }
  ::setenv("HOME", savedHome.c_str(), 1);
  // The environment belongs to the whole process, so later tests and the programs they start would
  // otherwise inherit the last row's value.
  if (savedData) {
    ::setenv("XDG_DATA_HOME", savedData->c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
}

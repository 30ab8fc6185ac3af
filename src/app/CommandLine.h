// The crafter command line: a subcommand, its options and its operands, parsed without side
// effects so that tests can check every case. The options themselves are declared in one
// table (CommandLine.cpp); adding one is a field here and a row there.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

enum class Command { Play, Sim, Shot, Save, Sweep };

// One step of a shot's script: a button pressed by id, or a key ("Escape", "Ctrl+S").
struct ShotInput {
  enum class Kind { Press, Key, Pad };
  Kind What = Kind::Press;
  std::string Name;
  bool operator==(const ShotInput&) const = default;
};

struct CommandLine {
  Command Which = Command::Play;
  bool CommandNamed = false;  // false: Which is play because no command was given
  bool Help = false;     // print the help of Which and stop
  bool Version = false;  // print the version and stop
  bool Quiet = false;    // print errors only
  std::vector<std::string> Operands;  // arguments that are not options, in order
  // Common to every command.
  std::string DataDirectory;    // empty: the default data folder
  bool Dev = false;             // runs as "inside the editor"
  bool Force = false;           // save import: replaces a save that has progress with one that has none
  bool Bot = false;             // play: the balance bot plays in the window
  std::string SheetsDirectory;  // another content folder
  // sim
  double Hours = 6;
  bool HoursGiven = false;
  std::string OutPath;
  std::string PlotPath;
  bool PlotLogTime = true;    // --plot-time log (the default) or linear
  int PlotNames = 30;         // purchases named in the table under the plot
  bool Check = false;         // judge the content's pacing goals; exit 3 when one fails
  std::string CompareDirectory;  // a second content folder run side by side
  std::string TablePath;         // --compare's table for a script: FILE.csv, and FILE.json beside it
  std::string JsonPath;       // the summary and the goals as JSON
  std::string MinutesPath;    // balance and owned count once a game minute
  std::string EventsPath;  // empty: no events file
  bool ClassicBot = false;  // --bot classic: the original balance bot alone
  // --bot: classic, loop, player or greedy; empty: the player for --check, the loop otherwise.
  std::string BotName;
  // --sessions NxM: N sessions a day of M minutes; 0 sessions: play without a break; -1:
  // not given (the pacing sheet's, or its default).
  int SessionsPerDay = -1;
  double SessionMinutes = 0;
  // sim and sweep: cells of the content changed, SHEET.ROW.COLUMN=VALUE (sweep: V1,V2 or A..B)
  std::vector<std::string> Sets;
  // sweep
  int RandomVariants = 0;         // --random N: N samples instead of the product
  int Jobs = 0;                   // -j N: variants at a time; 0: the number of CPUs
  bool PrintCommands = false;     // print one command a variant instead of running them
  std::string CollectDirectory;   // build the table from the outputs in this folder
  std::string OutputsDirectory;   // where each variant's outputs go
  double FrameSeconds = 1.0 / 60.0;
  std::optional<unsigned long long> Seed;
  // shot
  int Frames = 1;
  std::vector<std::string> Presses;
  // The presses and keys in the order they were given.
  std::vector<ShotInput> Inputs;
  // shot, and play's window
  int Width = 540;
  int Height = 960;
  bool SizeGiven = false;  // --size was on the line: play opens at it, not at the remembered size
  std::optional<double> ClockUtc;  // --clock: where the game's clock starts, UTC seconds
};

struct ParseResult {
  std::optional<CommandLine> Line;  // empty on a usage error
  std::string Error;                // one line saying what was wrong
  Command Which = Command::Play;    // the command the error belongs to, for its usage line
  bool CommandNamed = false;        // false: no command, or one that does not exist
};

ParseResult ParseCommandLine(const std::vector<std::string>& arguments);
// The whole help: every command with its options.
std::string UsageText();
// The help of one command.
std::string UsageText(Command command);
// What --help prints: the whole help, or the command's when one was named.
std::string HelpText(const CommandLine& line);
// The two lines that follow a usage error: the command's usage and where to read more.
std::string UsageHint(const ParseResult& result);
// How much of the log the terminal shows: errors only with --quiet, debug lines too with
// --dev; otherwise the window's game shows information lines and the headless commands keep
// to warnings and errors, so that what they print is their own.
void SetUpTerminalLog(const CommandLine& line);
// The default data folder: $XDG_DATA_HOME/idle-crafter, or ~/.local/share/idle-crafter when
// that is unset or not an absolute path.
std::string DefaultDataDirectory();
// Where play keeps its log without --data-dir: $XDG_STATE_HOME/idle-crafter, or
// ~/.local/state/idle-crafter.
std::string DefaultLogDirectory();

}  // namespace app

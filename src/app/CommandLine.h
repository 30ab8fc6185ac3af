// The crafter command line: a subcommand and its options, parsed without side effects so
// that tests can check every case.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

enum class Command { Play, Sim, Shot, Help, Version };

struct CommandLine {
  Command Which = Command::Play;
  std::string DataDirectory;  // empty: the default data folder
  bool Dev = false;           // runs as "inside the editor"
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
  std::string JsonPath;       // the summary and the goals as JSON
  std::string MinutesPath;    // balance and owned count once a game minute
  double FrameSeconds = 1.0 / 60.0;
  std::optional<unsigned long long> Seed;
  // shot
  int Frames = 1;
  std::vector<std::string> Presses;
  int Width = 540;
  int Height = 960;
};

struct ParseResult {
  std::optional<CommandLine> Line;  // empty on a usage error
  std::string Error;                // one line saying what was wrong
};

ParseResult ParseCommandLine(const std::vector<std::string>& arguments);
std::string UsageText();
// The default data folder: $XDG_DATA_HOME/idle-crafter, or ~/.local/share/idle-crafter.
std::string DefaultDataDirectory();

}  // namespace app

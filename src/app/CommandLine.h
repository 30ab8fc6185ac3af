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
  std::string OutPath;
  std::string PlotPath;
  std::string EventsPath;  // empty: no events file
  bool ClassicBot = false;  // --bot classic: the original balance bot alone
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

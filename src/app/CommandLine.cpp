/*
 * Turns the program's arguments into a CommandLine or a refusal that says why. Two tables drive
 * it: one describes the commands, the other the options, each option with a function that checks
 * its value and stores it. ParseCommandLine first finds the command, since one option name can
 * mean different rows for different commands, then goes over the arguments again to apply options
 * and collect operands, and last runs the command's own check. The rest picks the terminal's log
 * level and the default folders for data and logs.
 */
#include "app/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/OptionTable.h"
#include "app/OutputFile.h"
#include "engine/runtime/KeyNames.h"
#include "engine/base/Log.h"
#include "app/SaveCommand.h"
#include "app/SimCommand.h"

namespace app {

namespace {

// The groups of commands that option rows belong to. An option is accepted, and listed in the
// help, just for the commands in its group.
constexpr CommandSet Common = CommandSet::All();
constexpr CommandSet SimOnly{Command::Sim};
constexpr CommandSet SimAndSweep{Command::Sim, Command::Sweep};
constexpr CommandSet SweepOnly{Command::Sweep};
constexpr CommandSet ShotOnly{Command::Shot};
constexpr CommandSet Windowed{Command::Play, Command::Shot};
constexpr CommandSet PlayOnly{Command::Play};
constexpr CommandSet SaveOnly{Command::Save};

std::string ReadSize(CommandLine& line, const std::string& value) {
  // Both numbers go into locals first, so a bad height does not leave a new width behind.
  // "540x960" splits at index 3 into 540 and 960.
  long long width = 0, height = 0;
  std::size_t x = value.find('x');
  NumberRange pixels = Between(16, 8192);
  // The test for a missing 'x' has to come first. Without it "540" would pass as 540x540, since
  // substr takes the whole value for npos and again for npos + 1, which wraps to 0.
  if (x == std::string::npos || !ReadWholeNumber(value.substr(0, x), pixels, width) ||
      !ReadWholeNumber(value.substr(x + 1), pixels, height)) {
    return NeedsMessage("size", "WIDTHxHEIGHT in pixels, each from 16 to 8192", value);
  }
  line.Width = static_cast<int>(width);
  line.Height = static_cast<int>(height);
  line.SizeGiven = true;
  return "";
}

std::string ReadPlotTime(CommandLine& line, const std::string& value) {
  if (value != "log" && value != "linear") return NeedsMessage("plot-time", "log or linear", value);
  line.PlotLogTime = value == "log";
  return "";
}

// The same option that also notes it was given, for defaults that depend on that.
OptionSpec NotingGiven(OptionSpec option, bool CommandLine::*given) {
  // Wraps the option's own function, which is moved into the new one before the assignment
  // replaces it. The flag is set just when the value was accepted; for --hours it tells a given 6
  // from the default 6.
  option.Apply = [apply = std::move(option.Apply), given](CommandLine& line, const std::string& value) {
    std::string error = apply(line, value);
    if (error.empty()) line.*given = true;
    return error;
  };
  return option;
}

std::string ReadBot(CommandLine& line, const std::string& value) {
  if (value != "classic" && value != "loop" && value != "player" && value != "greedy") {
    return NeedsMessage("bot", "classic, loop, player or greedy", value);
  }
  line.ClassicBot = value == "classic";
  line.BotName = value;
  return "";
}

// "8x10" or "8x10min": eight sessions a day of ten minutes; "none": play without a break.
std::string ReadSessions(CommandLine& line, const std::string& value) {
  const std::string wanted = "N sessions a day of M minutes as NxM (for example 8x10), at most a day in all, or none";
  if (value == "none") {
    // No sessions a day stands for play without a break; the session length is left as it was.
    line.SessionsPerDay = 0;
    return "";
  }
  const std::size_t x = value.find('x');
  std::string minutes = x == std::string::npos ? "" : value.substr(x + 1);
  // "8x10min" leaves "10" here. A bare "min" keeps its letters and is refused below, as strtod
  // reads no number from it.
  if (minutes.size() > 3 && minutes.ends_with("min")) minutes.resize(minutes.size() - 3);
  long long count = 0;
  double length = 0;
  char* end = nullptr;
  if (x == std::string::npos || !ReadWholeNumber(value.substr(0, x), Between(1, 86400), count) || minutes.empty()) {
    return NeedsMessage("sessions", wanted, value);
  }
  length = std::strtod(minutes.c_str(), &end);
  // The whole text must be a number, and the two negated tests also refuse NaN, for which each
  // comparison is false. 8x10 is 80 of the day's 1440 minutes; 24x60 is exactly 1440 and passes,
  // 24x61 is 1464 and does not.
  if (end != minutes.c_str() + minutes.size() || !(length > 0) || !(static_cast<double>(count) * length <= 1440)) {
    return NeedsMessage("sessions", wanted, value);
  }
  line.SessionsPerDay = static_cast<int>(count);
  line.SessionMinutes = length;
  return "";
}

// A UTC time as 2027-01-15T08:00:00Z, or a whole number of seconds since 1970.
std::string ReadClock(CommandLine& line, const std::string& value) {
  const std::string wanted = "a UTC time such as 2027-01-15T08:00:00Z, or seconds since 1970";
  long long seconds = 0;
  if (ReadWholeNumber(value, Between(0, 1e12), seconds)) {
    line.ClockUtc = static_cast<double>(seconds);
    return "";
  }
  std::tm parts{};
  char zone = 0;
  int consumed = 0;
  // %n stores how many characters were read and is not counted in the result, so 7 means six
  // numbers and the zone letter. Comparing that count with the length refuses trailing text, as in
  // "2027-01-15T08:00:00Z+1". A second of 60, a leap second, is accepted.
  if (std::sscanf(value.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                  &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &zone, &consumed) != 7 ||
      zone != 'Z' || consumed != static_cast<int>(value.size()) || parts.tm_year < 1970 || parts.tm_mon < 1 ||
      parts.tm_mon > 12 || parts.tm_mday < 1 || parts.tm_mday > 31 || parts.tm_hour > 23 || parts.tm_min > 59 ||
      parts.tm_sec > 60) {
    return NeedsMessage("clock", wanted, value);
  }
  // A tm counts years from 1900 and months from 0, so 2027-01 becomes 127 and 0.
  parts.tm_year -= 1900;
  parts.tm_mon -= 1;
  // timegm reads the parts as UTC; mktime would apply the machine's time zone and shift the start
  // from one machine to the next. It also carries a second of 60 into the next minute.
  line.ClockUtc = static_cast<double>(::timegm(&parts));
  return "";
}

}  // namespace

const std::vector<CommandSpec>& CommandTable() {
  // A row holds the command, its name, a summary for the list, a description, its operands as the
  // usage line shows them, how many it takes at most, and a last check that returns an error or an
  // empty string. SpecOf falls back on the first row, so play has to stay at the top.
  static const std::vector<CommandSpec> commands = {
      {Command::Play, "play", "the game in a window (the default)",
       "Starts the game in a window, on the save in the data folder. Minimising the window pauses the game; "
       "closing it, Ctrl+C or SIGTERM save and leave.",
       "", 0, {}},
      {Command::Sim, "sim", "a balance run: the bot plays headless",
       "Runs the real game headless on a fake clock with the balance bot playing and prints a summary; the "
       "bot's statistics, a picture of the progress curve and the other files are written where their "
       "options say, and nowhere without them. It runs on a fresh store in memory unless --data-dir is given.",
       "", 0,
       [](CommandLine& line) {
         return CheckOneStandardOutput({line.OutPath, line.PlotPath, line.EventsPath, line.MinutesPath, line.JsonPath},
                                       {"--out", "--plot", "--events", "--minutes", "--json"});
       }},
      {Command::Sweep, "sweep", "runs variants of the content and tables their pacing goals",
       "Runs sim --check on variants of the content, each in its own process: every --set gives a cell and its "
       "values (V1,V2,... or a range A..B, which gives three values, or samples with --random), and the variants "
       "are their product. One table (CSV and JSON) comes out: the variant's cells, every goal's figure and "
       "result, the variants that meet most goals first. --print-commands prints one self-contained command a "
       "variant instead (for GNU parallel or a job array); --collect DIR builds the table from their outputs.",
       "", 0, {}},
      {Command::Shot, "shot", "draws the game headless into a PNG",
       "Runs the real scene headless, presses the named buttons between frames and draws the last frame into "
       "a PNG. It runs on a fresh store in memory unless --data-dir is given.",
       "", 0,
       [](CommandLine& line) { return line.OutPath.empty() ? std::string("shot needs --out FILE.png") : std::string(); }},
      {Command::Save, "save", "the save in the data folder: its backups, its export and import",
       "Works on the save in the data folder without starting the game. The game backs the save up into "
       "backups/ there at every start and every hour of play, keeping the last 8 and one a day for a week." +
           [] {
             // The actions' help is taken from SaveActions, so an added action appears in this
             // description by itself. Each adds a piece of the form " name OPERAND: help.".
             std::string actions;
             for (const SaveAction& action : SaveActions()) {
               actions += " " + action.Name + (action.OperandName.empty() ? "" : " " + action.OperandName) + ": " +
                          action.Help + ".";
             }
             return actions;
           }(),
       SaveActionUsage(), 8, [](CommandLine& line) { return CheckSaveOperands(line.Operands); }},
  };
  return commands;
}

// Every option, in the order the help lists them. One row per option and command group.
const std::vector<OptionSpec>& OptionTable() {
  // A name may stand in several rows, as out does for sim, sweep and shot, if no two of them share
  // a command: FindOption returns the first match, and a later row would not be reached. Rows of
  // one name must also agree on whether they take a value, because the search for the command
  // looks a name up before it knows whose option it is.
  static const std::vector<OptionSpec> options = {
      NotingGiven(Number("hours", "H", SimAndSweep, "game time to simulate, in hours, at most ten years (default 6)",
                         &CommandLine::Hours, Above(0, SimLimits::MaxHours)),
                  &CommandLine::HoursGiven),
      Text("out", "FILE.csv", SimOnly, "the bot's statistics, one line a generator bought", &CommandLine::OutPath),
      Text("plot", "FILE.svg", SimOnly, "a picture of the progress curve", &CommandLine::PlotPath),
      Text("events", "FILE.csv", SimOnly, "every purchase of the run (generator, automation, manager, prestige), one a line",
           &CommandLine::EventsPath),
      Custom("bot", "classic|loop|player|greedy", SimOnly,
             "the original bot alone, the whole loop, a person playing in sessions, or a hard player who buys the cheapest "
             "level every second (default: player for --check, loop otherwise)",
             ReadBot),
      Custom("sessions", "NxM", SimOnly,
             "the player bot's sessions: N a day of M minutes each, away in between (default from pacing.csv, "
             "else 8x10); none plays without a break",
             ReadSessions),
      Number("frame", "SECONDS", SimOnly, "game time per frame, from 0.001 to 21600 (default 1/60)", &CommandLine::FrameSeconds,
             Between(SimLimits::MinFrameSeconds, SimLimits::MaxFrameSeconds)),
      Whole("seed", "N", SimAndSweep, "the random seed (sweep: of --random's samples; each variant plays seed 5489)",
            &CommandLine::Seed, Between(0, 9.0e18)),
      Custom("set", "SHEET.ROW.COLUMN=V", SimAndSweep,
             "changes one cell of the content (repeatable); sweep: V1,V2,... or a range A..B",
             [](CommandLine& line, const std::string& value) {
               // Each --set adds to the list instead of replacing the one before; the cell and its
               // value are not checked here.
               line.Sets.push_back(value);
               return std::string();
             }),
      Whole("random", "N", SweepOnly, "N random variants, each cell drawn from its values or range", &CommandLine::RandomVariants,
            Between(1, 100000)),
      Whole("jobs", "N", SweepOnly, "variants run at a time, also -j N (default: the number of CPUs)", &CommandLine::Jobs,
            Between(1, 1024)),
      Flag("print-commands", SweepOnly, "prints one command a variant instead of running them", &CommandLine::PrintCommands),
      Text("collect", "DIR", SweepOnly, "builds the table from the variants' outputs in DIR", &CommandLine::CollectDirectory),
      Text("outputs", "DIR", SweepOnly, "where each variant writes its summary (default: a temporary folder; sweep-outputs for --print-commands)",
           &CommandLine::OutputsDirectory),
      Flag("check", SimOnly, "judges the content's pacing.csv goals; exit status 3 when one fails", &CommandLine::Check),
      Text("compare", "DIR", SimOnly, "runs a second content folder side by side", &CommandLine::CompareDirectory),
      Text("json", "FILE", SimOnly, "the summary and the pacing goals as JSON (with --compare: both runs)", &CommandLine::JsonPath),
      Text("table", "FILE.csv", SimOnly,
           "with --compare: both runs' figures, the difference and the goals side by side, as CSV and FILE.json",
           &CommandLine::TablePath),
      Text("out", "FILE.csv", SweepOnly, "the table (default sweep.csv; the JSON beside it, FILE.json)", &CommandLine::OutPath),
      Text("minutes", "FILE.csv", SimOnly, "money, income, owned, levels and prestige level once a game minute", &CommandLine::MinutesPath),
      Custom("plot-time", "log|linear", SimOnly, "the plot's time axis (default log, so the first minutes read)", ReadPlotTime),
      Whole("plot-names", "N", SimOnly, "purchases numbered and named under the plot (default 30)", &CommandLine::PlotNames,
            Between(0, 1000)),
      Text("out", "FILE.png", ShotOnly, "the picture to write (needed)", &CommandLine::OutPath),
      Whole("frames", "N", ShotOnly, "frames to run before drawing (default 1)", &CommandLine::Frames,
            Between(1, 1'000'000)),
      Custom("press", "ID", ShotOnly, "presses a button between two frames (repeatable)",
             [](CommandLine& line, const std::string& id) {
               // A press is kept twice: in Presses, which holds presses alone, and in Inputs,
               // where it keeps its place among the keys and controller buttons.
               line.Presses.push_back(id);
               line.Inputs.push_back({ShotInput::Kind::Press, id});
               return std::string();
             }),
      Custom("key", "NAME", ShotOnly, "presses a key between two frames, in turn with --press (repeatable)",
             [](CommandLine& line, const std::string& name) {
               // The name is looked up just to see that it is known, so a misspelt key is a usage
               // error before anything runs; what is stored is the name, not the key.
               if (!engine::KeyStrokeFromName(name)) {
                 return NeedsMessage("key", "a key: " + engine::KnownKeyNames(), name);
               }
               line.Inputs.push_back({ShotInput::Kind::Key, name});
               return std::string();
             }),
      Custom("pad", "NAME", ShotOnly,
             "presses a game controller's button between two frames, in turn with --press and --key (repeatable)",
             [](CommandLine& line, const std::string& name) {
               if (!engine::PadButtonFromName(name)) {
                 return NeedsMessage("pad", "a controller's button: " + engine::KnownPadNames(), name);
               }
               line.Inputs.push_back({ShotInput::Kind::Pad, name});
               return std::string();
             }),
      Custom("size", "WxH", Windowed, "the picture or window size in pixels (default 540x960)", ReadSize),
      Custom("clock", "UTC", ShotOnly,
             "where the game's clock starts, as 2027-01-15T08:00:00Z (default: now with --data-dir, otherwise "
             "that fixed date)",
             ReadClock),
      Text("data-dir", "DIR", Common, "where the save, the log and analytics live", &CommandLine::DataDirectory),
      Text("sheets", "DIR", Common, "another content folder (sheets/ and sprites/)", &CommandLine::SheetsDirectory),
      Flag("autoplay", PlayOnly, "lets the balance bot play in the window, as sim does headless", &CommandLine::Bot),
      Flag("force", SaveOnly, "save import: replaces the save even with one of no values or no progress",
           &CommandLine::Force),
      Flag("dev", Common, "runs as inside the editor (F1 adds an hour)", &CommandLine::Dev),
      Flag("quiet", Common, "prints errors only", &CommandLine::Quiet),
      Flag("help", Common, "prints this help (of the command, after one)", &CommandLine::Help),
      Flag("version", Common, "prints the version", &CommandLine::Version),
  };
  return options;
}

const CommandSpec& SpecOf(Command command) {
  for (const CommandSpec& spec : CommandTable()) {
    if (spec.Which == command) return spec;
  }
  return CommandTable().front();
}

namespace {

// A single "-" is no option but an operand, as in "crafter save export -".
bool IsOptionWord(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

// The option's name without dashes, and its value when written as --name=value.
struct OptionWord {
  std::string Name;
  // Unset for --name but an empty string for --name=, so a flag written as --quiet= is still
  // refused for having a value.
  std::optional<std::string> Value;
};

std::optional<OptionWord> SplitOptionWord(const std::string& argument) {
  if (argument == "-h") return OptionWord{"help", std::nullopt};
  if (argument == "-j") return OptionWord{"jobs", std::nullopt};
  // A word with one dash other than the two above gives no result. "-j4" is such a word: the short
  // form takes its value from the next argument.
  if (argument.rfind("--", 0) != 0) return std::nullopt;
  std::size_t equals = argument.find('=');
  if (equals == std::string::npos) return OptionWord{argument.substr(2), std::nullopt};
  // Splits at the first '=' only, so --set=SHEET.ROW.COLUMN=5 gives the name set and the value
  // SHEET.ROW.COLUMN=5.
  return OptionWord{argument.substr(2, equals - 2), argument.substr(equals + 1)};
}

const OptionSpec* FindOption(const std::string& name, Command command) {
  for (const OptionSpec& option : OptionTable()) {
    if (option.Name == name && option.Commands.Contains(command)) return &option;
  }
  return nullptr;
}

const OptionSpec* FindAnyOption(const std::string& name) {
  // The command plays no part here: this serves while it is still being looked for, and just to
  // learn whether a name exists and takes a value.
  for (const OptionSpec& option : OptionTable()) {
    if (option.Name == name) return &option;
  }
  return nullptr;
}

// The nearest of the candidates, when it is near enough to be what was meant.
std::string Nearest(const std::string& word, const std::vector<std::string>& candidates) {
  std::string best;
  // The limit grows with the word and is exclusive: "hour" gives 4 / 3 + 2 = 3, so a distance of 2
  // is still near enough, and a word of nine letters allows 4.
  std::size_t bestDistance = word.size() / 3 + 2;
  for (const std::string& candidate : candidates) {
    std::size_t distance = EditDistance(word, candidate);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = candidate;
    }
  }
  return best;
}

// With no command known yet, every option is a candidate for the suggestion.
std::string UnknownOption(const std::string& name, std::optional<Command> command) {
  // An option of another command is named as such rather than guessed at.
  std::string owners;
  for (const CommandSpec& spec : CommandTable()) {
    for (const OptionSpec& option : OptionTable()) {
      if (option.Name != name || !option.Commands.Contains(spec.Which)) continue;
      if (!owners.empty()) owners += " and ";
      owners += "crafter " + spec.Name;
      break;
    }
  }
  // For play, --hours gives "--hours is an option of crafter sim and crafter sweep, not of crafter
  // play". Without a known command there is none to contrast the owners with, so a near name is
  // looked for instead.
  if (!owners.empty() && command) {
    return "--" + name + " is an option of " + owners + ", not of crafter " + SpecOf(*command).Name;
  }
  std::vector<std::string> names;
  for (const OptionSpec& option : OptionTable()) {
    if (!command || option.Commands.Contains(*command)) names.push_back(option.Name);
  }
  std::string message = "unknown option '--" + name + "'";
  std::string nearest = Nearest(name, names);
  if (!nearest.empty()) message += "; did you mean '--" + nearest + "'?";
  return message;
}

ParseResult Refuse(const CommandLine& line, std::string error) {
  // Carries no CommandLine, but says which command was meant, so that UsageHint can show the
  // matching usage line.
  return {std::nullopt, std::move(error), line.Which, line.CommandNamed};
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  // The command is the first argument that is neither an option nor an option's value, so
  // common options may stand before it as well as after.
  std::optional<std::size_t> commandIndex;
  std::optional<std::string> unknownBeforeCommand;
  bool optionsEnded = false;
  // The first pass looks for the command and applies nothing. It must step over values exactly as
  // the second pass does, or the two would disagree on which argument is the command.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && IsOptionWord(argument)) {
      std::optional<OptionWord> word = SplitOptionWord(argument);
      const OptionSpec* option = word ? FindAnyOption(word->Name) : nullptr;
      // In "--data-dir saves sim" this steps over "saves", so "sim" is the command; with
      // --data-dir=saves the value is inside the word and nothing is skipped.
      if (option && option->TakesValue() && !word->Value) ++i;
      if (word && !option && !unknownBeforeCommand) unknownBeforeCommand = word->Name;
      continue;
    }
    commandIndex = i;
    break;
  }
  if (commandIndex) {
    // With "--hour 2 sim" the name here is "2", because an unknown option is not known to take a
    // value; the refusal is then about --hour, not about a command called 2.
    const std::string& name = arguments[*commandIndex];
    const CommandSpec* found = nullptr;
    std::vector<std::string> names;
    for (const CommandSpec& spec : CommandTable()) {
      names.push_back(spec.Name);
      if (spec.Name == name) found = &spec;
    }
    // A misspelt option before the command may have taken its value for the command.
    if (!found && unknownBeforeCommand) return Refuse(line, UnknownOption(*unknownBeforeCommand, std::nullopt));
    if (!found) {
      std::string message = "unknown command '" + name + "'";
      std::string nearest = Nearest(name, names);
      if (!nearest.empty()) message += "; did you mean '" + nearest + "'?";
      return Refuse(line, message);
    }
    line.Which = found->Which;
    line.CommandNamed = true;
  }
  const CommandSpec& command = SpecOf(line.Which);

  optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (commandIndex && i == *commandIndex) continue;
    const std::string& argument = arguments[i];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
      continue;
    }
    // After "--" even a word with a dash is an operand, and it counts towards the command's
    // maximum like the others.
    if (optionsEnded || !IsOptionWord(argument)) {
      if (line.Operands.size() >= command.MaximumOperands) {
        return Refuse(line, "crafter " + command.Name + " takes no argument '" + argument + "'");
      }
      line.Operands.push_back(argument);
      continue;
    }
    std::optional<OptionWord> word = SplitOptionWord(argument);
    if (!word) return Refuse(line, "unknown option '" + argument + "'; options are written --name");
    // Unlike the first pass, this looks only among the command's own options: --out finds a
    // different row for sim than for shot.
    const OptionSpec* option = FindOption(word->Name, line.Which);
    if (!option) return Refuse(line, UnknownOption(word->Name, line.Which));
    std::string value;
    if (option->TakesValue()) {
      if (word->Value) {
        value = *word->Value;
      } else if (i + 1 < arguments.size()) {
        // The next argument is taken as it stands, even if it begins with a dash, so "--json -"
        // works.
        value = arguments[++i];
      } else {
        return Refuse(line, "--" + option->Name + " needs " + option->ValueName);
      }
    } else if (word->Value) {
      return Refuse(line, "--" + option->Name + " takes no value");
    }
    // Options apply in the order written and the first error ends the parse, so a bad value is
    // reported even when --help follows it.
    if (std::string error = option->Apply(line, value); !error.empty()) return Refuse(line, error);
  }
  // Asking for help or the version is never a usage error, whatever else is missing.
  if (!line.Help && !line.Version && command.Finish) {
    // Runs after the options are in, because the check concerns the whole line: shot's --out may
    // come last.
    if (std::string error = command.Finish(line); !error.empty()) return Refuse(line, error);
  }
  return {line, "", line.Which, line.CommandNamed};
}

void SetUpTerminalLog(const CommandLine& line) {
  engine::Log::SetDebugEnabled(line.Dev);
  // Play reports information on the terminal, the other commands start at warnings. The order of
  // the next two tests matters: with both --dev and --quiet the terminal level ends at errors,
  // while debug logging as such stays enabled.
  engine::LogLevel level = line.Which == Command::Play ? engine::LogLevel::Information : engine::LogLevel::Warning;
  if (line.Dev) level = engine::LogLevel::Debug;
  if (line.Quiet) level = engine::LogLevel::Error;
  engine::Log::SetTerminalLevel(level);
}

std::string DefaultDataDirectory() {
  // A relative $XDG_DATA_HOME is to be ignored, so the working folder never decides.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/idle-crafter";
  // HOME just has to be set and not empty. XDG_DATA_HOME=/data gives /data/idle-crafter; without
  // it, HOME=/home/me gives /home/me/.local/share/idle-crafter.
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/idle-crafter";
  // The last resort is relative to the working folder; DefaultLogDirectory ends in the same name,
  // so the save and the log then share one folder.
  return ".idle-crafter";
}

std::string DefaultLogDirectory() {
  // A relative $XDG_STATE_HOME is to be ignored, so the working folder never decides.
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/idle-crafter";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/state/idle-crafter";
  return ".idle-crafter";
}

}  // namespace app

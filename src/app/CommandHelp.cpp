/*
 * Builds the program's help, usage and version texts as strings, from the command and option
 * tables plus fixed prose. HelpText picks between the help of the whole program and that of one
 * command; both lay options out through AppendOption and break prose with WrapText. UsageHint
 * makes the short text for a refused command line. The tables are read on each call, while the
 * summary, notes and sections are built once on first use and returned by reference for the rest
 * of the run.
 */
#include "app/CommandHelp.h"

#include <sstream>

#include "app/CommandLine.h"
#include "app/OptionTable.h"
#include "engine/BuildConfig.h"
#include "game/ui/KeyboardShortcuts.h"

namespace app {

namespace {

// Where the help of commands and options starts, counted in characters from the left edge; the
// label and its padding fill the space before it.
constexpr std::size_t OptionColumn = 26;

std::string OptionLabel(const OptionSpec& option) {
  std::string label = "--" + option.Name;
  if (option.Name == "help") label = "-h, --help";
  if (option.TakesValue()) label += " " + option.ValueName;
  return label;
}

void AppendOption(std::string& text, const OptionSpec& option) {
  std::string label = "  " + OptionLabel(option);
  // At least two spaces must separate label and help. A label of 24 characters still fits beside
  // its help; from 25 on, such as "  --bot classic|loop|player|greedy" with 34, the help starts on
  // the next line.
  if (label.size() + 1 >= OptionColumn) {
    text += label + "\n" + WrapText(option.Help, OptionColumn);
  } else {
    // WrapText indents its first line too, so those 26 spaces are cut off and the label with its
    // padding takes their place: "  --seed N" is 10 characters and gets 16 spaces. Later lines
    // keep their indent. The cut is in range even for an empty help, as WrapText then still
    // returns the indent and a line end.
    text += label + std::string(OptionColumn - label.size(), ' ') + WrapText(option.Help, OptionColumn).substr(OptionColumn);
  }
}

std::string UsageLine(Command command) {
  const CommandSpec& spec = SpecOf(command);
  // Play is the command when none is named, so its name is shown as optional.
  std::string line = command == Command::Play ? "usage: crafter [play] [OPTIONS]" : "usage: crafter " + spec.Name + " [OPTIONS]";
  if (!spec.OperandNames.empty()) line += " " + spec.OperandNames;
  return line + "\n";
}

void AppendOptionsOf(std::string& text, Command command) {
  for (const OptionSpec& option : OptionTable()) {
    if (!option.IsCommon() && option.Commands.Contains(command)) AppendOption(text, option);
  }
}

void AppendCommonOptions(std::string& text) {
  for (const OptionSpec& option : OptionTable()) {
    if (option.IsCommon()) AppendOption(text, option);
  }
}

bool HasOwnOptions(Command command) {
  for (const OptionSpec& option : OptionTable()) {
    // The same test as in AppendOptionsOf, so a heading is printed only when at least one option
    // follows it.
    if (!option.IsCommon() && option.Commands.Contains(command)) return true;
  }
  return false;
}

}  // namespace

const std::string& ProgramSummary() {
  static const std::string summary =
      "Idle Crafter is an idle crafting game: crafters turn resources into other resources in timed cycles, "
      "managers run them for you, and what they make sells for vimbles, also while you are away.";
  return summary;
}

const std::vector<HelpSection>& HelpSections() {
  // A lambda builds the list because the key and controller sections are filled in loops; the
  // static runs it once, so the references handed out stay valid.
  static const std::vector<HelpSection> sections = [] {
    std::vector<HelpSection> all = {
        {"Files",
         {"DATA/preferences.sqlite: the save. DATA is --data-dir, or $XDG_DATA_HOME/idle-crafter "
          "(~/.local/share/idle-crafter) for play and save; shot and sim use a fresh store in memory unless "
          "--data-dir is given.",
          "DATA/backups/: copies of the save, made at every start and every hour of play.",
          "DATA/BotStats.csv: the statistics of the balance bot that F2 or --autoplay set playing in the window, "
          "written when the window closes; the log names the file.",
          "DATA/analytics.jsonl: what the game reports to the analytics stand-in.",
          "LOG/crafter.log: the log, one line per event with its UTC time and level, kept to 1 MiB with three "
          "older files beside it. LOG is --data-dir when given, otherwise $XDG_STATE_HOME/idle-crafter "
          "(~/.local/state/idle-crafter) for play; shot and sim keep no log without --data-dir.",
          "CONTENT: the sheets and sprites: --sheets, else share/idle-crafter beside the program's folder, "
          "else idle-crafter in each folder of $XDG_DATA_DIRS."},
         HelpSection::Everywhere},
        {"Environment",
         {"XDG_DATA_HOME: the folder under which the save's folder idle-crafter lies; ~/.local/share when unset, "
          "empty or not an absolute path.",
          "XDG_STATE_HOME: the same for the log's folder; ~/.local/state by default.",
          "XDG_DATA_DIRS: where else the game's content is looked for, a list of absolute folders separated by "
          "colons; /usr/local/share:/usr/share by default.",
          "HOME: the home folder the defaults above lie in.",
          "TERM, NO_COLOR: with TERM=dumb, or NO_COLOR set to anything, crafter sim reports its progress in plain "
          "lines instead of a bar redrawn in place.",
          "DISPLAY, WAYLAND_DISPLAY: the display the window of play opens on."},
         HelpSection::Everywhere},
        {"Exit status",
         {"0: done.",
          "1: the game could not run (no display, a data folder that cannot be used, content that cannot be "
          "found, a sheet that does not load, a file that cannot be written).",
          "2: a usage error on the command line.",
          "3: crafter sim --check: a pacing goal of the content does not hold."},
         HelpSection::Everywhere},
    };
    HelpSection keys{"Keys", {}, HelpSection::ManualOnly};
    // Taken from the game's own list rather than written here, so a changed shortcut changes the
    // manual page as well.
    for (const std::string& line : game::KeyboardShortcuts::KeyLines()) keys.Lines.push_back(line);
    all.push_back(keys);
    HelpSection pad{"Game controller", {}, HelpSection::ManualOnly};
    for (const std::string& line : game::KeyboardShortcuts::PadLines()) pad.Lines.push_back(line);
    all.push_back(pad);
    all.push_back({"Examples",
                   {"crafter: plays the game in a window, on the save in ~/.local/share/idle-crafter.",
                    "crafter sim --hours 24 --out stats.csv --plot curve.svg: a day of play by the balance bot, its "
                    "statistics and a picture of its progress.",
                    "crafter sim --check --json -: judges the content's pacing goals and prints the summary as JSON "
                    "on standard output; the exit status is 3 when a goal does not hold.",
                    "crafter shot --out main.png --press SettingsButton: a picture of the settings dialog.",
                    "crafter save export - > save.json: the save as a file to keep or to carry to another machine.",
                    "crafter save list: the backups of the save, newest first."},
                   HelpSection::ManualOnly});
    all.push_back({"See also",
                   {"sqlite3(1), which reads the save; the XDG Base Directory rules; "
                    "/usr/share/doc/idle-crafter/ of an installed game."},
                   HelpSection::ManualOnly});
    return all;
  }();
  return sections;
}

std::string VersionText() {
  return std::string("crafter (Idle Crafter) ") + engine::build::Version + "\nCopyright (C) " + engine::build::ReleaseYear +
         " " + engine::build::DeveloperName + "\nLicense: proprietary; all rights reserved by the copyright holders.\n";
}

std::string WrapText(const std::string& text, std::size_t indent, std::size_t width) {
  std::istringstream words(text);
  std::string word, result, line;
  auto flush = [&] {
    result += std::string(indent, ' ') + line + "\n";
    line.clear();
  };
  // Reading by words turns any run of spaces or line breaks in the text into one space.
  while (words >> word) {
    // The 1 is the space before the word. With an indent of 26 and 47 characters on the line, a
    // word of 5 reaches column 79 and stays, while one of 6 starts a new line. An empty line is
    // not flushed here, so a word longer than the width stands whole on a line of its own.
    if (!line.empty() && indent + line.size() + 1 + word.size() > width) flush();
    line += (line.empty() ? "" : " ") + word;
  }
  // Writes the last line; an empty text still gives one line, which AppendOption relies on.
  if (!line.empty() || result.empty()) flush();
  return result;
}

const std::string& OptionNotes() {
  static const std::string notes =
      "An option's value may follow it as the next argument or after '=' (--hours=2); '--' ends the options. "
      "A file to write named '-' is standard output.";
  return notes;
}

std::string UsageText() {
  std::string text = "usage: crafter [COMMAND] [OPTIONS]\n" + WrapText(ProgramSummary(), 0) + "\nCommands:\n";
  for (const CommandSpec& spec : CommandTable()) {
    std::string label = "  " + spec.Name;
    // A command's label must not be longer than OptionColumn: the subtraction is unsigned and
    // would wrap to a huge count. "  sweep" is 7 characters and gets 19 spaces.
    text += label + std::string(OptionColumn - label.size(), ' ') + spec.Summary + "\n";
  }
  for (const CommandSpec& spec : CommandTable()) {
    if (!HasOwnOptions(spec.Which)) continue;
    text += "\nOptions of crafter " + spec.Name + ":\n";
    AppendOptionsOf(text, spec.Which);
  }
  text += "\nCommon options, before or after the command:\n";
  AppendCommonOptions(text);
  text += "\n" + WrapText(OptionNotes(), 0) + "'crafter COMMAND --help' prints the help of one command.\n";
  for (const HelpSection& section : HelpSections()) {
    if (section.Where == HelpSection::ManualOnly) continue;
    text += "\n" + section.Title + ":\n";
    for (const std::string& line : section.Lines) text += WrapText(line, 2);
  }
  return text;
}

std::string UsageText(Command command) {
  const CommandSpec& spec = SpecOf(command);
  std::string text = UsageLine(command) + WrapText(spec.Description, 0);
  if (HasOwnOptions(command)) {
    text += "\nOptions:\n";
    AppendOptionsOf(text, command);
  }
  text += "\nCommon options:\n";
  AppendCommonOptions(text);
  return text;
}

// Which alone cannot decide this, since it has a value even when no command was named: "crafter
// --help" prints the whole help, "crafter play --help" that of play.
std::string HelpText(const CommandLine& line) { return line.CommandNamed ? UsageText(line.Which) : UsageText(); }

std::string UsageHint(const ParseResult& result) {
  if (!result.CommandNamed) return "usage: crafter [COMMAND] [OPTIONS]\nTry 'crafter --help' for more information.\n";
  return UsageLine(result.Which) + "Try 'crafter " + SpecOf(result.Which).Name + " --help' for more information.\n";
}

}  // namespace app

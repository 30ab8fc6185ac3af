// The declarations behind the command line: which commands there are, which options each
// takes and how an option's value is read into the CommandLine. The parser, the help and
// the manual page are all written from these two tables, so they cannot disagree.
#pragma once

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/CommandLine.h"

namespace app {

// A set of commands an option belongs to. All() marks a common option, which may stand
// before or after the command's name.
class CommandSet {
 public:
  constexpr CommandSet(std::initializer_list<Command> commands) {
    for (Command command : commands) bits |= Bit(command);
  }
  static constexpr CommandSet All() {
    CommandSet set{};
    set.bits = ~0u;
    return set;
  }
  constexpr bool Contains(Command command) const { return (bits & Bit(command)) != 0; }
  constexpr bool IsAll() const { return bits == ~0u; }

 private:
  static constexpr unsigned Bit(Command command) { return 1u << static_cast<unsigned>(command); }
  unsigned bits = 0;
};

// Reads an option's value into the command line. The value is empty for a flag. Returns an
// error line, or an empty string when the value was taken.
using OptionAction = std::function<std::string(CommandLine& line, const std::string& value)>;

struct OptionSpec {
  std::string Name;       // without the leading dashes
  std::string ValueName;  // how the help names the value; empty for a flag
  CommandSet Commands = CommandSet::All();
  std::string Help;  // one line
  OptionAction Apply;

  bool TakesValue() const { return !ValueName.empty(); }
  bool IsCommon() const { return Commands.IsAll(); }
};

struct CommandSpec {
  Command Which;
  std::string Name;
  std::string Summary;      // one line, in the list of commands
  std::string Description;  // a few sentences, at the head of the command's help
  std::string OperandNames;  // how the usage line names the operands; empty: none taken
  std::size_t MaximumOperands = 0;
  // Runs once every option was read: checks what needs several options and fills defaults
  // that depend on the command. Returns an error line, or an empty string.
  std::function<std::string(CommandLine& line)> Finish;
};

const std::vector<CommandSpec>& CommandTable();
const std::vector<OptionSpec>& OptionTable();
const CommandSpec& SpecOf(Command command);

// The range of a numeric option. A low bound may be excluded ("above 0"); the high bound
// is always included.
struct NumberRange {
  double Low = -std::numeric_limits<double>::infinity();
  double High = std::numeric_limits<double>::infinity();
  bool LowIncluded = true;
  bool Contains(double value) const;
  std::string Describe(bool whole) const;  // "a number above 0 and at most 1000"
};
NumberRange Above(double low, double high = std::numeric_limits<double>::infinity());
NumberRange Between(double low, double high);

// The builders the table is written with.
OptionSpec Flag(std::string name, CommandSet commands, std::string help, bool CommandLine::*field);
OptionSpec Text(std::string name, std::string valueName, CommandSet commands, std::string help,
                std::string CommandLine::*field);
// A repeatable option: each use adds one value.
OptionSpec List(std::string name, std::string valueName, CommandSet commands, std::string help,
                std::vector<std::string> CommandLine::*field);
OptionSpec Number(std::string name, std::string valueName, CommandSet commands, std::string help,
                  double CommandLine::*field, NumberRange range);
OptionSpec Custom(std::string name, std::string valueName, CommandSet commands, std::string help, OptionAction apply);

// Reads a whole number in range; false when the text is not one.
bool ReadWholeNumber(const std::string& text, const NumberRange& range, long long& out);
bool ReadNumber(const std::string& text, const NumberRange& range, double& out);
std::string NeedsMessage(const std::string& name, const std::string& what, const std::string& value);

// A whole-number option into an int, a long long or an optional whole number.
template <typename Field>
OptionSpec Whole(std::string name, std::string valueName, CommandSet commands, std::string help,
                 Field CommandLine::*field, NumberRange range) {
  std::string optionName = name;
  return Custom(std::move(name), std::move(valueName), commands, std::move(help),
                [optionName, field, range](CommandLine& line, const std::string& value) -> std::string {
                  long long number = 0;
                  if (!ReadWholeNumber(value, range, number)) {
                    return NeedsMessage(optionName, range.Describe(true), value);
                  }
                  if constexpr (std::is_arithmetic_v<Field>) {
                    line.*field = static_cast<Field>(number);
                  } else {
                    line.*field = static_cast<typename Field::value_type>(number);
                  }
                  return "";
                });
}

// Edit distance between two words, for suggesting the option that was meant.
std::size_t EditDistance(const std::string& from, const std::string& to);

}  // namespace app

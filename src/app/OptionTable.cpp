/*
 * Turns the text of command-line options into fields of a CommandLine, and builds the table
 * entries that do so. Each builder hands Custom a small function that keeps a pointer to a member,
 * so one entry works on whichever CommandLine it is given. Number entries go through ReadNumber
 * and a NumberRange, and the same range words the error when the value is refused. EditDistance
 * stands apart and compares two words.
 */
#include "app/OptionTable.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdio>

#include "engine/base/NumberChars.h"

namespace app {

namespace {

std::string FormatBound(double value, bool whole) {
  char text[64];
  if (whole) {
    // A whole bound is written out in full: 1000000 gives "1000000", where "%g" would give
    // "1e+06".
    std::snprintf(text, sizeof text, "%.0f", value);
  } else {
    std::snprintf(text, sizeof text, "%g", value);
  }
  return text;
}

}  // namespace

bool NumberRange::Contains(double value) const {
  // Needed because an open range has an infinite High, which the last test would let infinity
  // pass. NaN is refused here too.
  if (!std::isfinite(value)) return false;
  if (LowIncluded ? value < Low : value <= Low) return false;
  return value <= High;
}

// An infinite bound is left out. Between(1, 10) as whole gives "a whole number from 1 to 10",
// Above(0) gives "a number above 0", and a range open at both ends gives just "a number".
std::string NumberRange::Describe(bool whole) const {
  std::string text = whole ? "a whole number" : "a number";
  bool hasLow = std::isfinite(Low);
  bool hasHigh = std::isfinite(High);
  if (hasLow && hasHigh && LowIncluded) return text + " from " + FormatBound(Low, whole) + " to " + FormatBound(High, whole);
  if (hasLow) text += (LowIncluded ? " of at least " : " above ") + FormatBound(Low, whole);
  if (hasHigh) text += (hasLow ? " and at most " : " of at most ") + FormatBound(High, whole);
  return text;
}

NumberRange Above(double low, double high) { return NumberRange{low, high, false}; }

NumberRange Between(double low, double high) { return NumberRange{low, high, true}; }

bool ReadNumber(const std::string& text, const NumberRange& range, double& out) {
  const char* end = text.data() + text.size();
  double value = 0;
  auto [rest, error] = engine::NumberChars::Read(text.data(), end, value);
  // The whole text must be used up, so "12abc" is refused, as is an empty text. `out` is written
  // only on success, which lets Number pass the option's field directly and keep its old value
  // after an error.
  if (error != std::errc() || rest != end || !range.Contains(value)) return false;
  out = value;
  return true;
}

bool ReadWholeNumber(const std::string& text, const NumberRange& range, long long& out) {
  const char* end = text.data() + text.size();
  long long value = 0;
  // Stops at the first character that is no digit, so "1.5" leaves ".5" over and is refused below.
  // A number too large for long long comes back as an error.
  auto [rest, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || rest != end || !range.Contains(static_cast<double>(value))) return false;
  out = value;
  return true;
}

std::string NeedsMessage(const std::string& name, const std::string& what, const std::string& value) {
  return "--" + name + " needs " + what + ", not '" + value + "'";
}

OptionSpec Custom(std::string name, std::string valueName, CommandSet commands, std::string help, OptionAction apply) {
  // Names are stored bare, because the messages put the "--" in front themselves.
  assert(!name.empty() && name[0] != '-');
  return OptionSpec{std::move(name), std::move(valueName), commands, std::move(help), std::move(apply)};
}

OptionSpec Flag(std::string name, CommandSet commands, std::string help, bool CommandLine::*field) {
  // The empty value name is what makes TakesValue() false, so the text passed to this function is
  // ignored.
  return Custom(std::move(name), "", commands, std::move(help), [field](CommandLine& line, const std::string&) {
    line.*field = true;
    return std::string();
  });
}

OptionSpec Text(std::string name, std::string valueName, CommandSet commands, std::string help,
                std::string CommandLine::*field) {
  // Copied before the moves below: the spec takes over `name` and `valueName`, while the function
  // still needs both for its message each time it runs.
  std::string optionName = name;
  std::string needs = valueName;
  return Custom(std::move(name), std::move(valueName), commands, std::move(help),
                [optionName, needs, field](CommandLine& line, const std::string& value) -> std::string {
                  if (value.empty()) return "--" + optionName + " needs " + needs + ", not an empty text";
                  line.*field = value;
                  return "";
                });
}

OptionSpec List(std::string name, std::string valueName, CommandSet commands, std::string help,
                std::vector<std::string> CommandLine::*field) {
  std::string optionName = name;
  std::string needs = valueName;
  return Custom(std::move(name), std::move(valueName), commands, std::move(help),
                [optionName, needs, field](CommandLine& line, const std::string& value) -> std::string {
                  // An empty value is refused before the list is touched, so a failed use adds no
                  // entry.
                  if (value.empty()) return "--" + optionName + " needs " + needs + ", not an empty text";
                  (line.*field).push_back(value);
                  return "";
                });
}

OptionSpec Number(std::string name, std::string valueName, CommandSet commands, std::string help,
                  double CommandLine::*field, NumberRange range) {
  std::string optionName = name;
  return Custom(std::move(name), std::move(valueName), commands, std::move(help),
                [optionName, field, range](CommandLine& line, const std::string& value) -> std::string {
                  if (!ReadNumber(value, range, line.*field)) return NeedsMessage(optionName, range.Describe(false), value);
                  return "";
                });
}

std::size_t EditDistance(const std::string& from, const std::string& to) {
  // One row of the classic table at a time; a swap of two neighbours counts as one edit,
  // since that is the commonest slip of the fingers.
  std::vector<std::size_t> before(to.size() + 1), previous(to.size() + 1), current(to.size() + 1);
  // Row 0: making the first j letters of `to` out of nothing takes j insertions.
  for (std::size_t j = 0; j <= to.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= from.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= to.size(); ++j) {
      std::size_t cost = from[i - 1] == to[j - 1] ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      // `before` is the row for i - 2, which exists only from i = 2 on. For "hlep" and "help" the
      // swapped "le" is met at i = 3, j = 3: before[1] is 0, so the cost is 1 where two
      // replacements would cost 2.
      if (i > 1 && j > 1 && from[i - 1] == to[j - 2] && from[i - 2] == to[j - 1]) {
        current[j] = std::min(current[j], before[j - 2] + 1);
      }
    }
    before = previous;
    previous = current;
  }
  // The last row was copied into `previous`. With an empty `from` the loop never ran, and row 0
  // gives the length of `to`.
  return previous[to.size()];
}

}  // namespace app

/*
 * Reads a sheet of pacing goals, measures each goal against the record of a run, and reports which
 * ones hold. ParseSheet cuts the sheet into cells and hands goal rows to ParseGoal, which looks up
 * the measure in one table to learn whether a period follows and which unit the limits have.
 * Horizon then tells how long a run the goals need, and Judge measures every goal and compares the
 * result with its limits. Mistakes found in a row are thrown as a SheetError with the line and the
 * cell's role. The measuring code stops at the first entry past a moment, so a record's lists must
 * be in order of time.
 */
#include "app/PacingGoals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/config/Configurations.h"
#include "game/config/SheetError.h"
#include "game/support/NumberText.h"

namespace app {

namespace {

// One row ties the sheet's wording to a measure. HasPeriod makes ParseGoal expect a time right
// after the name, and Unit picks both the reader for the limits and the format of the measured
// value.
struct MeasureName {
  const char* Text;
  PacingMeasure Measure;
  bool HasPeriod;
  PacingUnit Unit;
};

// The text must match a trimmed cell exactly, capitals included. A new measure needs a row here
// and a case in Measure, and a place in OverTheWholeRun if its limit is not a moment of the run;
// otherwise HorizonSeconds takes that limit for seconds.
constexpr MeasureName MeasureNames[] = {
    {"first purchase", PacingMeasure::FirstPurchase, false, PacingUnit::Time},
    {"owned after", PacingMeasure::OwnedAfter, true, PacingUnit::Count},
    {"largest gap", PacingMeasure::LargestGap, false, PacingUnit::Time},
    {"all owned", PacingMeasure::AllOwned, false, PacingUnit::Time},
    {"first prestige", PacingMeasure::FirstPrestige, false, PacingUnit::Time},
    {"prestiges after", PacingMeasure::PrestigesAfter, true, PacingUnit::Count},
    {"purchases after", PacingMeasure::PurchasesAfter, true, PacingUnit::Count},
    {"catch up", PacingMeasure::CatchUp, false, PacingUnit::Share},
    {"session decision", PacingMeasure::SessionDecision, false, PacingUnit::Time},
    {"idle in session", PacingMeasure::IdleInSession, false, PacingUnit::Time},
    {"prestige gain", PacingMeasure::PrestigeGain, false, PacingUnit::Factor},
    {"prestiges per day", PacingMeasure::PrestigesPerDay, false, PacingUnit::Count},
    {"shortest run", PacingMeasure::ShortestRun, false, PacingUnit::Time},
    {"first run level", PacingMeasure::FirstRunLevel, false, PacingUnit::Count},
    {"achievements per day", PacingMeasure::AchievementsPerDay, false, PacingUnit::Count},
};

// The space at the end belongs to the prefix: cutting it off "greedy first purchase" leaves
// exactly "first purchase", and Name() can put it back as it is.
constexpr const char* GreedyPrefix = "greedy ";

// Measures that say nothing until something has happened (a prestige, a session, an
// achievement sheet): without it the goal is not reached, never failed.
bool NeedsAnEvent(PacingMeasure measure) {
  switch (measure) {
    case PacingMeasure::CatchUp:
    case PacingMeasure::SessionDecision:
    case PacingMeasure::IdleInSession:
    case PacingMeasure::PrestigeGain:
    case PacingMeasure::ShortestRun:
    case PacingMeasure::AchievementsPerDay:
      return true;
    default:
      return false;
  }
}

// Measures judged over whatever the run lasts.
bool OverTheWholeRun(PacingMeasure measure) {
  // For these HorizonSeconds answers 0, as they ask for no run length of their own. Every measure
  // that needs an event is included.
  return measure == PacingMeasure::LargestGap || NeedsAnEvent(measure) || measure == PacingMeasure::FirstRunLevel ||
         measure == PacingMeasure::PrestigesPerDay;
}

struct Unit {
  const char* Text;
  double Seconds;
};

// Seconds in one of each unit. The spelling is matched exactly, so "H" or "hours" is refused as
// unknown.
constexpr Unit Units[] = {{"s", 1}, {"min", 60}, {"h", 3600}, {"d", 86400}};

const MeasureName& NameOf(PacingMeasure measure) {
  for (const MeasureName& name : MeasureNames) {
    if (name.Measure == measure) return name;
  }
  // A measure without a row gets the first one, so that callers always have a name and a unit to
  // work with.
  return MeasureNames[0];
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  // Without this, substr would be given npos as its start and throw for a blank text.
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// A plain split at commas in which quotes have no special meaning. Empty cells are kept, so "a,,b"
// gives three, and even an empty line gives one cell, which is why callers read cells[0] without a
// check.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    cells.push_back(Trim(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return cells;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// `format` must hold exactly one conversion for a double. Text beyond 63 characters is cut off.
std::string Printf(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// "120 s", "1.5h", "7 d": a finite number that is not negative, then a unit.
double ReadDuration(const std::string& cell, int line, const char* role) {
  // The unit starts at the first character that cannot be part of a number. "1.5h" splits at index
  // 3 into "1.5" and "h" and gives 1.5 * 3600 = 5400 seconds. No unit may begin with "e" or "E",
  // since those are taken as an exponent.
  const std::size_t split = cell.find_first_not_of("0123456789.+-eE");
  const std::string number = Trim(cell.substr(0, split));
  const std::string unit = split == std::string::npos ? "" : Trim(cell.substr(split));
  double value = 0;
  if (number.empty() || !game::NumberText::TryParseDouble(number, value) || !std::isfinite(value)) {
    throw game::SheetError(PacingGoals::SheetName, line, role,
                           Quoted(cell) + " is not a time (a number and s, min, h or d, for example \"90 s\")");
  }
  if (value < 0) throw game::SheetError(PacingGoals::SheetName, line, role, Quoted(cell) + " must not be negative");
  for (const Unit& known : Units) {
    if (unit == known.Text) return value * known.Seconds;
  }
  // A bare number is refused, even 0, so "90" is never silently taken for seconds.
  if (unit.empty()) {
    throw game::SheetError(PacingGoals::SheetName, line, role, Quoted(cell) + " needs a unit: s, min, h or d");
  }
  throw game::SheetError(PacingGoals::SheetName, line, role,
                         "unknown unit " + Quoted(unit) + " in " + Quoted(cell) + " (use s, min, h or d)");
}

double ReadCount(const std::string& cell, int line, const char* role) {
  std::int32_t value = 0;
  if (!game::NumberText::TryParseInt32(cell, value)) {
    throw game::SheetError(PacingGoals::SheetName, line, role, Quoted(cell) + " is not a whole number");
  }
  if (value < 0) throw game::SheetError(PacingGoals::SheetName, line, role, Quoted(cell) + " must not be negative");
  // Widened to double without loss, so that counts share the Limit fields with times, shares and
  // factors.
  return value;
}

// "60 %", "60%", "12.5 %": a finite number that is not negative, then a per cent sign.
double ReadShare(const std::string& cell, int line, const char* role) {
  const std::size_t sign = cell.find('%');
  const std::string number = Trim(cell.substr(0, sign));
  double value = 0;
  // Something other than blanks after the first per cent sign is refused, so "60 % 5" does not
  // pass as 60 %.
  if (sign == std::string::npos || !Trim(cell.substr(sign + 1)).empty() || number.empty() ||
      !game::NumberText::TryParseDouble(number, value) || !std::isfinite(value)) {
    throw game::SheetError(PacingGoals::SheetName, line, role, Quoted(cell) + " is not a share (a number and %, for example \"60 %\")");
  }
  if (value < 0) throw game::SheetError(PacingGoals::SheetName, line, role, Quoted(cell) + " must not be negative");
  // Kept as a fraction, as SlowestCatchUp measures it: "60 %" becomes 0.6, and FormatValue
  // multiplies by 100 again. Shares above 100 % are allowed.
  return value / 100;
}

// "1.5 x", "2x": a finite number above 0, then an x.
double ReadFactor(const std::string& cell, int line, const char* role) {
  const std::size_t sign = cell.find_last_of("x");
  const std::string number = Trim(cell.substr(0, sign));
  double value = 0;
  if (sign == std::string::npos || !Trim(cell.substr(sign + 1)).empty() || number.empty() ||
      !game::NumberText::TryParseDouble(number, value) || !std::isfinite(value)) {
    throw game::SheetError(PacingGoals::SheetName, line, role, Quoted(cell) + " is not a factor (a number and x, for example \"1.5 x\")");
  }
  // Unlike the other readers this one refuses 0 as well as negative numbers.
  if (!(value > 0)) throw game::SheetError(PacingGoals::SheetName, line, role, Quoted(cell) + " must be above 0");
  return value;
}

// The cells are the goal, a period if the measure has one, the comparison, and one or two limits.
// "owned after,1 h,between,3,5" gives a period of 3600 seconds, the comparison Between, and the
// limits 3 and 5.
PacingGoal ParseGoal(const std::vector<std::string>& cells, int line) {
  PacingGoal goal;
  goal.Line = line;
  std::string measureText = cells[0];
  // Asks whether the text starts with the prefix. The rest must still be a known measure.
  if (measureText.rfind(GreedyPrefix, 0) == 0) {
    goal.Greedy = true;
    measureText = measureText.substr(std::string(GreedyPrefix).size());
  }
  const MeasureName* measure = nullptr;
  for (const MeasureName& name : MeasureNames) {
    if (measureText == name.Text) measure = &name;
  }
  if (!measure) {
    std::string known;
    for (const MeasureName& name : MeasureNames) known += (known.empty() ? "" : ", ") + std::string(name.Text);
    throw game::SheetError(PacingGoals::SheetName, line, "Goal", "unknown goal " + Quoted(cells[0]) + " (known: " + known + ")");
  }
  goal.Measure = measure->Measure;
  // `at` is the next cell to read. It moves past the period only for measures that have one, so
  // the later checks work for both shapes of row.
  std::size_t at = 1;
  if (measure->HasPeriod) {
    if (cells.size() <= at) throw game::SheetError(PacingGoals::SheetName, line, "Period", Quoted(cells[0]) + " needs a time after it, for example \"1 h\"");
    goal.PeriodText = cells[at];
    goal.PeriodSeconds = ReadDuration(cells[at++], line, "Period");
  }
  if (cells.size() <= at) {
    throw game::SheetError(PacingGoals::SheetName, line, "Comparison", "the goal needs a comparison: at most, within, at least or between");
  }
  const std::string& comparison = cells[at++];
  // The wording is kept beside the enum, because "within" and "at most" become the same comparison
  // and LimitText should show the one in the sheet.
  goal.ComparisonText = comparison;
  int limits = 1;
  if (comparison == "at most" || comparison == "within") {
    goal.Comparison = PacingComparison::AtMost;
  } else if (comparison == "at least") {
    goal.Comparison = PacingComparison::AtLeast;
  } else if (comparison == "between") {
    goal.Comparison = PacingComparison::Between;
    limits = 2;
  } else {
    throw game::SheetError(PacingGoals::SheetName, line, "Comparison",
                           "unknown comparison " + Quoted(comparison) + " (use at most, within, at least or between)");
  }
  // Here `at` is the index of the first limit. For "all owned,between,1 h" it is 2, so four cells
  // are needed and three are refused.
  if (cells.size() < at + limits) {
    throw game::SheetError(PacingGoals::SheetName, line, "Limit",
                           Quoted(comparison) + " needs " + (limits == 2 ? "two limits" : "a limit") + " after it");
  }
  // An empty cell counts as well, so a comma after the last limit is an error.
  if (cells.size() > at + limits) {
    throw game::SheetError(PacingGoals::SheetName, line, "Limit",
                           "too many cells: " + Quoted(cells[at + limits]) + " follows the goal's last limit");
  }
  // The measure's unit decides how a limit is read, so "60 %" is refused for a time. All the
  // readers return double, which the lambda's deduced return type depends on.
  auto read = [&](const std::string& cell, const char* role) {
    switch (measure->Unit) {
      case PacingUnit::Time:
        return ReadDuration(cell, line, role);
      case PacingUnit::Share:
        return ReadShare(cell, line, role);
      case PacingUnit::Factor:
        return ReadFactor(cell, line, role);
      case PacingUnit::Count:
        break;
    }
    return ReadCount(cell, line, role);
  };
  // The cell's own text is kept for display; formatting 5400 again would show "90.0 min" for a
  // limit written as "1.5h".
  goal.LimitCell = cells[at];
  goal.Limit = read(cells[at], "Limit");
  if (limits == 2) {
    goal.UpperLimitCell = cells[at + 1];
    goal.UpperLimit = read(cells[at + 1], "Upper limit");
    // Equal limits are allowed and ask for exactly that value.
    if (goal.UpperLimit < goal.Limit) {
      throw game::SheetError(PacingGoals::SheetName, line, "Upper limit",
                             Quoted(cells[at + 1]) + " is below the lower limit " + Quoted(cells[at]));
    }
  }
  return goal;
}

// Generators owned at a moment: the last change at or before it.
int OwnedAt(const PacingRecord& record, double seconds) {
  int owned = record.OwnedAtStart;
  for (const PacingRecord::OwnedChange& change : record.Owned) {
    // A change at the very moment still counts, and of several at one moment the last wins. With
    // changes at 10 s and 60 s, asking for 60 s gives the second one here, but the first one in
    // OwnedBefore.
    if (change.GameSeconds > seconds) break;
    owned = change.Owned;
  }
  return owned;
}

// Generators owned just before a moment: the last change before it, so that a prestige's
// own reset at that moment is not counted.
int OwnedBefore(const PacingRecord& record, double seconds) {
  int owned = record.OwnedAtStart;
  for (const PacingRecord::OwnedChange& change : record.Owned) {
    if (change.GameSeconds >= seconds) break;
    owned = change.Owned;
  }
  return owned;
}

// The slowest catch-up of the record: for every run that follows a prestige, the time it
// took to own as many generators as the run before owned when it prestiged, over that run's
// length. A run that has not caught up by the next prestige or the record's end counts with
// the time it has had: its share can only grow from there.
std::optional<double> SlowestCatchUp(const PacingRecord& record) {
  // Example: prestiges at 100 s and 250 s in a record of 300 s, with 5 generators owned before the
  // first. If the second run owns 5 again at 160 s, its share is (160 - 100) / 100 = 0.6. If the
  // third never catches up, it counts (300 - 250) / 150, about 0.33, and the result is 0.6.
  std::vector<double> prestiges;
  for (const PacingRecord::Purchase& purchase : record.Purchases) {
    if (purchase.Kind == "prestige") prestiges.push_back(purchase.GameSeconds);
  }
  std::optional<double> slowest;
  double runStart = 0;
  for (std::size_t i = 0; i < prestiges.size(); ++i) {
    const double previousLength = prestiges[i] - runStart;
    // Moved on before the check below, so that a skipped run still ends where the next one begins.
    runStart = prestiges[i];
    // A run of no length has nothing to divide by.
    if (!(previousLength > 0)) continue;
    const int point = OwnedBefore(record, prestiges[i]);
    const double runEnd = i + 1 < prestiges.size() ? prestiges[i + 1] : record.LengthSeconds;
    std::optional<double> caughtUpAt;
    for (const PacingRecord::OwnedChange& change : record.Owned) {
      // Leaves out the earlier runs and the prestige's own reset, which carries the same time as
      // the prestige.
      if (change.GameSeconds <= prestiges[i]) continue;
      // A change at the next prestige belongs to the run after it. In the last run there is no
      // such limit, so a change at the record's very end still counts.
      if (change.GameSeconds >= runEnd && i + 1 < prestiges.size()) break;
      if (change.Owned >= point) {
        caughtUpAt = change.GameSeconds;
        break;
      }
    }
    const double share = ((caughtUpAt ? *caughtUpAt : runEnd) - prestiges[i]) / previousLength;
    slowest = std::max(slowest.value_or(0.0), share);
  }
  // Empty when no prestige ended a run of some length; Judge then reports the goal as not reached.
  return slowest;
}

std::vector<double> PrestigeTimes(const PacingRecord& record) {
  std::vector<double> times;
  for (const PacingRecord::Purchase& purchase : record.Purchases) {
    if (purchase.Kind == "prestige") times.push_back(purchase.GameSeconds);
  }
  return times;
}

// The most events in one day of the run (days counted from its start).
double MostInADay(const std::vector<double>& times, double length) {
  // A day that was begun counts as a day, and there is at least one: 100000 seconds is about 1.16
  // days and gets two counters.
  const std::size_t days = static_cast<std::size_t>(std::max(1.0, std::ceil(length / 86400)));
  std::vector<int> counts(days, 0);
  // The clamp is for an event at the very end: in a run of exactly 86400 seconds, one at 86400
  // would fall in day 1, while only day 0 exists.
  for (double at : times) ++counts[std::min(days - 1, static_cast<std::size_t>(std::max(0.0, at) / 86400))];
  return *std::max_element(counts.begin(), counts.end());
}

// The fewest events in one whole day of the run; a day the run has not finished is not counted.
std::optional<double> FewestInADay(const std::vector<double>& times, double length) {
  // The small addition keeps a length that rounding left just under a whole day from losing that
  // day.
  const std::size_t days = static_cast<std::size_t>(std::floor(length / 86400 + 1e-9));
  if (days == 0) return std::nullopt;
  std::vector<int> counts(days, 0);
  for (double at : times) {
    const std::size_t day = static_cast<std::size_t>(std::max(0.0, at) / 86400);
    // In a run of 200000 seconds only two days are whole. Events at 1000, 90000, 95000 and 180000
    // seconds give the counts 1 and 2, the last event is dropped, and the result is 1. A whole day
    // without events gives 0.
    if (day < days) ++counts[day];
  }
  return *std::min_element(counts.begin(), counts.end());
}

// The slowest start of a session: the time from its beginning to its first purchase of any
// kind; a session without one counts with the whole time it had.
std::optional<double> SlowestFirstDecision(const PacingRecord& record) {
  std::optional<double> slowest;
  for (double start : record.SessionStarts) {
    // A session still open when the record ends has only had the time up to that end.
    const double end = std::min(start + record.SessionSeconds, record.LengthSeconds);
    // Skips sessions that start at or after the record's end, or that have no length.
    if (!(end > start)) continue;
    // Stands if no purchase is found. A session of 600 s starting at 1000 s with its first
    // purchase at 1045 s counts 45 s, and without a purchase the full 600 s. A purchase at the
    // session's end moment is outside it.
    double first = end;
    for (const PacingRecord::Purchase& purchase : record.Purchases) {
      if (purchase.GameSeconds >= start && purchase.GameSeconds < end) {
        first = purchase.GameSeconds;
        break;
      }
    }
    slowest = std::max(slowest.value_or(0.0), first - start);
  }
  return slowest;
}

// Money a second at a moment: the last sample before it.
std::optional<double> IncomeBefore(const PacingRecord& record, double seconds) {
  std::optional<double> income;
  for (const PacingRecord::IncomeSample& sample : record.Income) {
    // A sample taken at the moment itself is left out, so income recorded at a prestige does not
    // replace what the run had before it. The result is empty if no sample is earlier.
    if (sample.GameSeconds >= seconds) break;
    income = sample.PerSecond;
  }
  return income;
}

// The smallest gain of a prestige: the income of the next run, as long into it as the run
// before lasted, over the income the run before had at its prestige. A next run that
// prestiges sooner counts with its income at its own prestige; one still short of that
// point when the record ends is not judged yet.
std::optional<double> SmallestPrestigeGain(const PacingRecord& record) {
  // Example: prestiges at 100 s and 180 s. The first run lasted 100 s, so the second would be
  // looked at 200 s, but it ends at 180 s and is taken there. With an income of 4 before 100 s and
  // 6 before 180 s the gain is 1.5.
  const std::vector<double> prestiges = PrestigeTimes(record);
  std::optional<double> smallest;
  double start = 0;
  for (std::size_t i = 0; i < prestiges.size(); ++i) {
    const double length = prestiges[i] - start;
    const double nextEnd = i + 1 < prestiges.size() ? prestiges[i + 1] : record.LengthSeconds;
    const double point = prestiges[i] + length;
    start = prestiges[i];
    // Only the last run can be too young to judge; an earlier one has its own prestige as its end.
    if (point > nextEnd && i + 1 >= prestiges.size()) continue;
    const std::optional<double> before = IncomeBefore(record, prestiges[i]);
    const std::optional<double> after = IncomeBefore(record, std::min(point, nextEnd));
    // An income of 0 before the prestige gives no ratio, so that prestige is passed over.
    if (!before || !after || !(*before > 0)) continue;
    // The first gain stands in for the missing minimum, so it is compared with itself.
    smallest = std::min(smallest.value_or(*after / *before), *after / *before);
  }
  return smallest;
}

// Gives the value in the unit its limit was read in: seconds, a fraction, a factor or a count. An
// empty result means that the thing asked for did not happen in the record, and Judge decides what
// that is worth.
std::optional<double> Measure(const PacingGoal& goal, const PacingRecord& record) {
  switch (goal.Measure) {
    case PacingMeasure::FirstPurchase:
      if (record.Purchases.empty()) return std::nullopt;
      return record.Purchases.front().GameSeconds;
    case PacingMeasure::OwnedAfter:
      return OwnedAt(record, goal.PeriodSeconds);
    case PacingMeasure::LargestGap: {
      double largest = 0;
      // The wait from the start of the run to the first purchase is a gap too. Purchases at 10 s
      // and 70 s in a run of 200 s give gaps of 10 and 60, and 130 for the end if something was
      // left to buy.
      double previous = 0;
      for (const PacingRecord::Purchase& purchase : record.Purchases) {
        largest = std::max(largest, purchase.GameSeconds - previous);
        previous = purchase.GameSeconds;
      }
      // The wait since the last purchase is a gap too, at least as long as it has lasted,
      // unless nothing was left to buy.
      const int ownedAtEnd = record.Owned.empty() ? record.OwnedAtStart : record.Owned.back().Owned;
      // With GeneratorsToOwn at 0 the first test could not be true, so the second one keeps the
      // last wait counted in that case.
      if (ownedAtEnd < record.GeneratorsToOwn || record.GeneratorsToOwn == 0) {
        largest = std::max(largest, record.LengthSeconds - previous);
      }
      return largest;
    }
    case PacingMeasure::AllOwned:
      if (record.OwnedAtStart >= record.GeneratorsToOwn) return 0.0;
      for (const PacingRecord::OwnedChange& change : record.Owned) {
        // The first time the full number is reached is the answer, whatever a later prestige takes
        // away.
        if (change.Owned >= record.GeneratorsToOwn) return change.GameSeconds;
      }
      return std::nullopt;
    case PacingMeasure::FirstPrestige:
      for (const PacingRecord::Purchase& purchase : record.Purchases) {
        if (purchase.Kind == "prestige") return purchase.GameSeconds;
      }
      return std::nullopt;
    case PacingMeasure::PrestigesAfter:
    case PacingMeasure::PurchasesAfter: {
      const bool prestigesOnly = goal.Measure == PacingMeasure::PrestigesAfter;
      int count = 0;
      for (const PacingRecord::Purchase& purchase : record.Purchases) {
        // A purchase at exactly the end of the period is still counted.
        if (purchase.GameSeconds > goal.PeriodSeconds) break;
        if (!prestigesOnly || purchase.Kind == "prestige") ++count;
      }
      return count;
    }
    case PacingMeasure::CatchUp:
      return SlowestCatchUp(record);
    case PacingMeasure::SessionDecision:
      return SlowestFirstDecision(record);
    case PacingMeasure::IdleInSession:
      return record.LongestIdleInSession;
    case PacingMeasure::PrestigeGain:
      return SmallestPrestigeGain(record);
    case PacingMeasure::PrestigesPerDay: {
      // The busiest day is what counts. A run without prestiges measures 0 and not empty, so this
      // measure needs no event to be judged.
      std::vector<double> times = PrestigeTimes(record);
      return MostInADay(times, record.LengthSeconds);
    }
    case PacingMeasure::ShortestRun: {
      std::optional<double> shortest;
      double start = 0;
      // Only runs that ended in a prestige are compared: with prestiges at 300 s and 500 s the
      // runs are 300 and 200 long, and the unfinished one after them is ignored.
      for (double at : PrestigeTimes(record)) {
        shortest = std::min(shortest.value_or(at - start), at - start);
        start = at;
      }
      return shortest;
    }
    case PacingMeasure::FirstRunLevel: {
      int highest = 0;
      for (const PacingRecord::Purchase& purchase : record.Purchases) {
        // Later runs do not matter here. A first run without a level or generator purchase gives
        // 0.
        if (purchase.Kind == "prestige") break;
        if (purchase.Kind == "level" || purchase.Kind == "generator") highest = std::max(highest, purchase.Level);
      }
      return highest;
    }
    case PacingMeasure::AchievementsPerDay:
      // No list at all is different from an empty one: the first leaves the goal not reached,
      // while the second gives 0 for a run of at least one whole day.
      if (!record.Achievements) return std::nullopt;
      return FewestInADay(*record.Achievements, record.LengthSeconds);
  }
  return std::nullopt;
}

// Both limits are inclusive, so a purchase at exactly 90 s meets "within 90 s".
bool Holds(const PacingGoal& goal, double measured) {
  switch (goal.Comparison) {
    case PacingComparison::AtMost:
      return measured <= goal.Limit;
    case PacingComparison::AtLeast:
      return measured >= goal.Limit;
    case PacingComparison::Between:
      return measured >= goal.Limit && measured <= goal.UpperLimit;
  }
  return false;
}

std::string FormatValue(PacingUnit unit, double value) {
  switch (unit) {
    case PacingUnit::Time:
      return PacingGoals::FormatSpan(value);
    case PacingUnit::Share:
      return Printf("%.1f %%", value * 100);
    case PacingUnit::Factor:
      return Printf("%.2f x", value);
    case PacingUnit::Count:
      break;
  }
  return Printf("%.0f", value);
}

std::string Pad(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

}  // namespace

std::string PacingGoal::Name() const {
  const MeasureName& name = NameOf(Measure);
  std::string text = (Greedy ? std::string(GreedyPrefix) : std::string()) + name.Text;
  // The period as written in the sheet comes first. A goal that has only PeriodSeconds set shows
  // the formatted time, so 3600 becomes "60.0 min".
  if (name.HasPeriod) text += " " + (PeriodText.empty() ? PacingGoals::FormatSpan(PeriodSeconds) : PeriodText);
  return text;
}

bool PacingGoal::MeasuresTime() const { return NameOf(Measure).Unit == PacingUnit::Time; }

PacingUnit PacingGoal::Unit() const { return NameOf(Measure).Unit; }

std::string PacingGoal::LimitText() const {
  // Each limit falls back on its own, so a goal without cell text still shows a limit in the
  // measure's unit.
  auto value = [&](double limit, const std::string& written) {
    if (!written.empty()) return written;
    return FormatValue(Unit(), limit);
  };
  if (Comparison == PacingComparison::Between) return "between " + value(Limit, LimitCell) + " and " + value(UpperLimit, UpperLimitCell);
  return ComparisonText + " " + value(Limit, LimitCell);
}

// How long a run must last before this goal can be judged. The order of the checks matters: only
// first purchase, all owned and first prestige get past both, and their limits are seconds. The
// limit of a count or a share must not be returned as a length of time.
double PacingGoal::HorizonSeconds() const {
  if (NameOf(Measure).HasPeriod) return PeriodSeconds;
  // Judged over whatever the run lasts.
  if (OverTheWholeRun(Measure)) return 0;
  return Comparison == PacingComparison::Between ? UpperLimit : Limit;
}

std::string PacingResult::MeasuredText() const {
  // Also shown for a greedy goal that was judged without a greedy record, since nothing was
  // measured for it.
  if (!Measured) return "never";
  return FormatValue(Goal.Unit(), *Measured);
}

std::vector<PacingGoal> PacingGoals::Parse(const engine::TextAsset& sheet) { return ParseSheet(sheet).Goals; }

PacingGoals::Sheet PacingGoals::ParseSheet(const engine::TextAsset& sheet) {
  Sheet read;
  const std::vector<std::string> lines = game::Configurations::GetCsvLines(sheet);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string line = Trim(lines[i]);
    if (line.empty() || line.front() == '#') continue;
    // Counted from 1 over all lines, skipped ones included, so that an error names the line's
    // place in the list.
    const int number = static_cast<int>(i) + 1;
    const std::vector<std::string> cells = Cells(line);
    // The two kinds of settings rows are handled before ParseGoal, which would reject them as
    // unknown goals. If one appears twice, the later row wins.
    if (cells[0] == "sessions") {
      if (cells.size() != 3) {
        throw game::SheetError(SheetName, number, "Sessions", "\"sessions\" needs two cells: sessions a day and their length, for example \"sessions,8,10 min\"");
      }
      std::int32_t perDay = 0;
      const double length = ReadDuration(cells[2], number, "Length");
      // The count is parsed first because the tests after it use it. "sessions,8,10 min" asks for
      // 8 * 600 = 4800 seconds and passes; 150 such sessions would need 90000, more than the 86400
      // of a day.
      if (!game::NumberText::TryParseInt32(cells[1], perDay) || perDay < 1 || !(length > 0) || perDay * length > 86400) {
        throw game::SheetError(SheetName, number, "Sessions",
                               Quoted(cells[1]) + " sessions of " + Quoted(cells[2]) + " do not fit a day: at least one session, each longer than 0, at most a day in all");
      }
      read.Settings.SessionsPerDay = perDay;
      read.Settings.SessionSeconds = length;
      continue;
    }
    if (cells[0] == "prestige speed-up") {
      if (cells.size() != 2) throw game::SheetError(SheetName, number, "Speed-up", "\"prestige speed-up\" needs one cell, for example \"1.5 x\"");
      read.Settings.PrestigeSpeedUp = ReadFactor(cells[1], number, "Speed-up");
      continue;
    }
    read.Goals.push_back(ParseGoal(cells, number));
  }
  return read;
}

// When this is true, Judge needs a greedy record as well, or those goals stay unmeasured.
bool PacingGoals::NeedsGreedyRun(const std::vector<PacingGoal>& goals) {
  return std::any_of(goals.begin(), goals.end(), [](const PacingGoal& goal) { return goal.Greedy; });
}

double PacingGoals::Horizon(const std::vector<PacingGoal>& goals) {
  double horizon = 0;
  // Goals judged over the whole run each ask for 0 seconds, so a sheet with nothing else would ask
  // for no run at all; it gets the fixed length instead. An empty list starts as false and gives
  // 0.
  bool gapsOnly = !goals.empty();
  for (const PacingGoal& goal : goals) {
    // The most demanding goal decides: "first purchase" within 90 s beside "owned after" 1 h gives
    // 3600.
    horizon = std::max(horizon, goal.HorizonSeconds());
    if (!OverTheWholeRun(goal.Measure)) gapsOnly = false;
  }
  return gapsOnly ? GapOnlyHorizonSeconds : horizon;
}

std::vector<PacingResult> PacingGoals::Judge(const std::vector<PacingGoal>& goals, const PacingRecord& playerRecord,
                                             const PacingRecord* greedy) {
  std::vector<PacingResult> results;
  for (const PacingGoal& goal : goals) {
    PacingResult result;
    result.Goal = goal;
    // Without a greedy record the goal keeps its place in the results, with nothing measured and
    // the verdict a new PacingResult starts with.
    if (goal.Greedy && !greedy) {
      results.push_back(result);
      continue;
    }
    const PacingRecord& record = goal.Greedy ? *greedy : playerRecord;
    result.Measured = Measure(goal, record);
    // The tolerance absorbs rounding in the record's length. Goals with a horizon of 0 are always
    // in time.
    const bool judgedInTime = goal.HorizonSeconds() <= record.LengthSeconds + 1e-6;
    // A moment that has come is final however long the run goes on; a gap or a count may
    // still change, so a run too short for them leaves them unjudged.
    const bool settled = result.Measured && (goal.Measure == PacingMeasure::FirstPurchase ||
                                             goal.Measure == PacingMeasure::AllOwned ||
                                             goal.Measure == PacingMeasure::FirstPrestige);
    // Tested before the run's length: a first purchase at 40 s passes "within 90 s" even if the
    // run stopped at 60 s.
    if (settled) {
      result.Verdict = Holds(goal, *result.Measured) ? PacingVerdict::Pass : PacingVerdict::Fail;
    } else if (!judgedInTime || (!result.Measured && NeedsAnEvent(goal.Measure))) {
      // A count such as "owned after" 1 h has a value in a run of 30 minutes too, but it is not
      // the value at one hour, so it is not compared.
      result.Verdict = PacingVerdict::NotReached;
    } else if (!result.Measured) {
      // What never came within a run long enough meets only a lower bound.
      result.Verdict = goal.Comparison == PacingComparison::AtLeast ? PacingVerdict::Pass : PacingVerdict::Fail;
    } else {
      // Left for values from a run that was long enough, such as a count at its period or the
      // largest gap.
      result.Verdict = Holds(goal, *result.Measured) ? PacingVerdict::Pass : PacingVerdict::Fail;
    }
    results.push_back(result);
  }
  return results;
}

// A goal that was not reached is not a pass, so it makes this false. An empty list gives true.
bool PacingGoals::AllPass(const std::vector<PacingResult>& results) {
  return std::all_of(results.begin(), results.end(), [](const PacingResult& r) { return r.Verdict == PacingVerdict::Pass; });
}

int PacingGoals::Count(const std::vector<PacingResult>& results, PacingVerdict verdict) {
  return static_cast<int>(std::count_if(results.begin(), results.end(), [&](const PacingResult& r) { return r.Verdict == verdict; }));
}

std::string PacingGoals::FormatTable(const std::vector<PacingResult>& results) {
  // The widths start at the lengths of the headings "goal", "limit" and "measured", so that short
  // values cannot make a column narrower than its title. The result comes last and needs no
  // padding.
  std::size_t goalWidth = 4, limitWidth = 5, measuredWidth = 8;
  for (const PacingResult& result : results) {
    goalWidth = std::max(goalWidth, result.Goal.Name().size());
    limitWidth = std::max(limitWidth, result.Goal.LimitText().size());
    measuredWidth = std::max(measuredWidth, result.MeasuredText().size());
  }
  std::string table = "  " + Pad("goal", goalWidth) + "  " + Pad("limit", limitWidth) + "  " + Pad("measured", measuredWidth) + "  result\n";
  for (const PacingResult& result : results) {
    table += "  " + Pad(result.Goal.Name(), goalWidth) + "  " + Pad(result.Goal.LimitText(), limitWidth) + "  " +
             Pad(result.MeasuredText(), measuredWidth) + "  " + PacingVerdictName(result.Verdict) + "\n";
  }
  return table;
}

std::string PacingGoals::FormatSpan(double seconds) {
  // Each unit is kept until its number is easy to read in the next: 90 gives "90 s", 5400 gives
  // "90.0 min", 7200 gives "2.00 h", and four days give "4.00 d".
  if (seconds < 120) return Printf("%.0f s", seconds);
  if (seconds < 7200) return Printf("%.1f min", seconds / 60);
  if (seconds < 4 * 86400) return Printf("%.2f h", seconds / 3600);
  return Printf("%.2f d", seconds / 86400);
}

const char* PacingVerdictName(PacingVerdict verdict) {
  switch (verdict) {
    case PacingVerdict::Pass:
      return "pass";
    case PacingVerdict::Fail:
      return "FAIL";
    case PacingVerdict::NotReached:
      return "not reached";
  }
  return "?";
}

}  // namespace app

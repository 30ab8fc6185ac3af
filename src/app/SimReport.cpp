/*
 * Turns the figures of one or two finished runs into CSV, JSON and plain-text tables, returned as
 * strings for the caller to write or print. The comparison has two paths: the text table takes
 * rows that hold just the first purchases of generators, while the CSV and JSON forms both start
 * from CompareRows, so they list the same figures in the same order. CompareRows in turn builds on
 * CompareFirstPurchases. The BothRuns functions set the two runs' own output side by side without
 * working out differences. No state is kept between calls. A missing value travels as -1 in
 * first-purchase rows and as an empty optional in compared rows, and turns into text only at the
 * end.
 */
#include "app/SimReport.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

#include "engine/services/Analytics.h"
#include "game/support/NumberText.h"

namespace app {

namespace {

// The order here is the order in which kinds appear in the count text, the JSON object and the
// comparison rows. A kind left out of this list would be counted in none of them.
constexpr PurchaseKind Kinds[] = {PurchaseKind::Generator, PurchaseKind::Automation, PurchaseKind::Manager, PurchaseKind::Prestige,
                                  PurchaseKind::AutoSale};

// JSON has no place for the infinities or not-a-number: they are written as null.
std::string JsonNumber(double value) { return std::isfinite(value) ? game::NumberText::RoundTrip(value) : "null"; }

// The analytics file's own quoting: one JSON string form for every file the game writes.
std::string JsonString(const std::string& text) { return engine::Analytics::Quote(text); }

// Never cuts: text at or over the width comes back whole and pushes the rest of its line to the
// right. The test also keeps the unsigned subtraction from wrapping round. Width is counted in
// bytes.
std::string Pad(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// A negative time is the mark CompareFirstPurchases leaves for a generator that was not bought, so
// it must not reach FormatSpan as a real span.
std::string Span(double seconds) { return seconds < 0 ? "never" : PacingGoals::FormatSpan(seconds); }

}  // namespace

// Level columns are matched to ids by position alone, so levelIds must be in the same order as
// each sample's Levels.
std::string SimReport::MinutesCsv(const std::vector<ProgressSample>& samples, const std::vector<std::string>& levelIds) {
  std::string csv = "minute,game_seconds,balance,owned,income_per_second,prestige_level";
  for (const std::string& id : levelIds) csv += "," + id + "_level";
  csv += "\n";
  for (const ProgressSample& sample : samples) {
    // The small addition keeps a sample that falls a rounding error short of a whole minute in
    // that minute: 179.99999999 s gives 2.9999999998, which a bare floor would turn into 2 instead
    // of 3. The exact time stands in the next column.
    csv += std::to_string(static_cast<long long>(std::floor(sample.TimeSeconds / 60 + 1e-9))) + "," +
           game::NumberText::RoundTrip(sample.TimeSeconds) + "," + game::NumberText::RoundTrip(sample.Balance) + "," +
           std::to_string(sample.GeneratorCount) + "," + game::NumberText::RoundTrip(sample.IncomePerSecond) + "," +
           std::to_string(sample.PrestigeLevel);
    for (std::size_t i = 0; i < levelIds.size(); ++i) {
      // A sample with fewer levels than there are ids gets 0 in the remaining columns, so every
      // row keeps as many cells as the header.
      csv += "," + std::to_string(i < sample.Levels.size() ? sample.Levels[i] : 0);
    }
    csv += "\n";
  }
  return csv;
}

// Goes over the purchases once per kind and leaves out kinds with a count of zero; with no counted
// purchase the text is "none".
std::string SimReport::CountByKind(const std::vector<ProgressPurchase>& purchases) {
  std::string text;
  for (PurchaseKind kind : Kinds) {
    int count = 0;
    for (const ProgressPurchase& purchase : purchases) count += purchase.Kind == kind ? 1 : 0;
    if (count > 0) text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + PurchaseKindName(kind);
  }
  return text.empty() ? "none" : text;
}

// Built by hand in a fixed key order, so each piece writes its own comma and the last key,
// goals_not_reached, has none.
std::string SimReport::Json(const SimSummary& summary) {
  std::string json = "{\n";
  json += "  \"content\": " + JsonString(summary.ContentDirectory.empty() ? "shipped" : summary.ContentDirectory) + ",\n";
  json += "  \"cells\": {";
  for (std::size_t i = 0; i < summary.Cells.size(); ++i) {
    json += (i ? ", " : "") + JsonString(summary.Cells[i].first) + ": " + JsonString(summary.Cells[i].second);
  }
  json += "},\n";
  json += "  \"game_seconds\": " + JsonNumber(summary.GameSeconds) + ",\n";
  json += "  \"wall_seconds\": " + JsonNumber(summary.WallSeconds) + ",\n";
  json += "  \"frame_seconds\": " + JsonNumber(summary.FrameSeconds) + ",\n";
  json += "  \"seed\": " + std::to_string(summary.Seed) + ",\n";
  json += "  \"generators_owned\": " + std::to_string(summary.GeneratorsOwned) + ",\n";
  json += "  \"generator_count\": " + std::to_string(summary.GeneratorCount) + ",\n";
  json += "  \"money\": " + JsonNumber(summary.Money) + ",\n";
  json += "  \"prestige_level\": " + std::to_string(summary.PrestigeLevel) + ",\n";
  json += "  \"purchases\": {";
  // Unlike CountByKind, zero counts are written too, so a reader finds the same keys whatever the
  // run bought.
  for (std::size_t k = 0; k < std::size(Kinds); ++k) {
    int count = 0;
    for (const ProgressPurchase& purchase : summary.Purchases) count += purchase.Kind == Kinds[k] ? 1 : 0;
    json += std::string(k ? ", " : "") + JsonString(PurchaseKindName(Kinds[k])) + ": " + std::to_string(count);
  }
  json += "},\n";
  json += "  \"not_owned\": [";
  for (std::size_t i = 0; i < summary.NotOwned.size(); ++i) json += (i ? ", " : "") + JsonString(summary.NotOwned[i]);
  json += "],\n";
  json += "  \"goals\": [";
  for (std::size_t i = 0; i < summary.Goals.size(); ++i) {
    const PacingResult& result = summary.Goals[i];
    // The explicit std::string is needed because two plain literals can't be joined with +. Limit
    // and measurement are both written twice, as text for people and as a number for programs;
    // upper_limit_value appears only for a Between goal, and measured is null when the goal has no
    // measurement.
    json += std::string(i ? "," : "") + "\n    {\"goal\": " + JsonString(result.Goal.Name()) +
            ", \"line\": " + std::to_string(result.Goal.Line) + ", \"limit\": " + JsonString(result.Goal.LimitText()) +
            ", \"limit_value\": " + JsonNumber(result.Goal.Limit) +
            (result.Goal.Comparison == PacingComparison::Between ? ", \"upper_limit_value\": " + JsonNumber(result.Goal.UpperLimit) : std::string()) +
            ", \"unit\": " + JsonString(result.Goal.Unit() == PacingUnit::Time    ? "s"
                                             : result.Goal.Unit() == PacingUnit::Share ? "share"
                                                                                       : "count") +
            ", \"measured\": " + (result.Measured ? JsonNumber(*result.Measured) : "null") +
            ", \"measured_text\": " + JsonString(result.MeasuredText()) + ", \"result\": " +
            JsonString(result.Verdict == PacingVerdict::Pass   ? "pass"
                       : result.Verdict == PacingVerdict::Fail ? "fail"
                                                               : "not reached") +
            "}";
  }
  // With no goals the bracket closes on the line it was opened on, giving [].
  json += summary.Goals.empty() ? "],\n" : "\n  ],\n";
  // Three states: null says that no goals were read, which a reader must tell apart from goals
  // that were read and passed or did not.
  json += std::string("  \"goals_pass\": ") +
          (!summary.GoalsRead ? "null" : PacingGoals::AllPass(summary.Goals) ? "true" : "false") + ",\n";
  json += "  \"goals_failed\": " + std::to_string(PacingGoals::Count(summary.Goals, PacingVerdict::Fail)) + ",\n";
  json += "  \"goals_not_reached\": " + std::to_string(PacingGoals::Count(summary.Goals, PacingVerdict::NotReached)) + "\n";
  json += "}\n";
  return json;
}

// Rows come in order of first appearance: the first run's generators, then those only the second
// bought. If the first run buys A at 10 s, B at 50 s and A again at 90 s, and the second buys C at
// 5 s and A at 20 s, the rows are A (10, 20), B (50, -1) and C (-1, 5).
std::vector<SimReport::FirstPurchase> SimReport::CompareFirstPurchases(const std::vector<ProgressPurchase>& first,
                                                                       const std::vector<ProgressPurchase>& second) {
  std::vector<FirstPurchase> rows;
  // Finds the row of an id or adds one with both times unset. The reference holds only until the
  // next call, since push_back may move the rows; both loops below finish with it before asking
  // for another.
  auto row = [&](const std::string& id) -> FirstPurchase& {
    for (FirstPurchase& existing : rows) {
      if (existing.Id == id) return existing;
    }
    rows.push_back({id, -1, -1});
    return rows.back();
  };
  for (const ProgressPurchase& purchase : first) {
    if (purchase.Kind != PurchaseKind::Generator) continue;
    FirstPurchase& entry = row(purchase.Id);
    // Only an unset time is filled, so the entry listed first wins. That is the earliest purchase
    // as long as the list is in time order.
    if (entry.FirstSeconds < 0) entry.FirstSeconds = purchase.TimeSeconds;
  }
  for (const ProgressPurchase& purchase : second) {
    if (purchase.Kind != PurchaseKind::Generator) continue;
    FirstPurchase& entry = row(purchase.Id);
    if (entry.SecondSeconds < 0) entry.SecondSeconds = purchase.TimeSeconds;
  }
  return rows;
}

std::string SimReport::FormatComparison(const std::vector<FirstPurchase>& rows, const std::string& firstName,
                                        const std::string& secondName) {
  // Nine is the length of the heading "generator", so the column is never narrower than its title.
  std::size_t idWidth = 9;
  for (const FirstPurchase& row : rows) idWidth = std::max(idWidth, row.Id.size());
  const std::size_t columnWidth = std::max<std::size_t>({12, firstName.size(), secondName.size()});
  std::string table = "  " + Pad("generator", idWidth) + "  " + Pad(firstName, columnWidth) + "  " +
                      Pad(secondName, columnWidth) + "  difference\n";
  for (const FirstPurchase& row : rows) {
    std::string difference = "-";
    // A difference needs a time from both runs; otherwise the dash stays, as subtracting the -1
    // mark would give a false span.
    if (row.FirstSeconds >= 0 && row.SecondSeconds >= 0) {
      const double delta = row.SecondSeconds - row.FirstSeconds;
      // The sign is written separately and the span takes the absolute value: 120 s against 90 s
      // is a delta of -30, shown as "-" and the span of 30 s.
      difference = delta == 0 ? "same" : (delta > 0 ? "+" : "-") + PacingGoals::FormatSpan(std::fabs(delta));
    }
    table += "  " + Pad(row.Id, idWidth) + "  " + Pad(Span(row.FirstSeconds), columnWidth) + "  " +
             Pad(Span(row.SecondSeconds), columnWidth) + "  " + difference + "\n";
  }
  return table;
}

namespace {

// One line of the comparison. An empty optional means that run has no value for the figure; the
// two results stay empty except on goal rows.
struct ComparedRow {
  std::string Figure;
  std::optional<double> First;
  std::optional<double> Second;
  std::string FirstResult;
  std::string SecondResult;
};

// Rows come in four groups: overall figures, purchases per kind, first purchase of each generator,
// and goals.
std::vector<ComparedRow> CompareRows(const SimSummary& first, const SimSummary& second) {
  std::vector<ComparedRow> rows = {
      {"game seconds", first.GameSeconds, second.GameSeconds, "", ""},
      {"generators owned", first.GeneratorsOwned, second.GeneratorsOwned, "", ""},
      {"money", first.Money, second.Money, "", ""},
      {"prestige level", first.PrestigeLevel, second.PrestigeLevel, "", ""},
  };
  for (PurchaseKind kind : Kinds) {
    auto count = [&](const SimSummary& summary) {
      return static_cast<double>(std::count_if(summary.Purchases.begin(), summary.Purchases.end(),
                                               [&](const ProgressPurchase& p) { return p.Kind == kind; }));
    };
    rows.push_back({std::string("purchases: ") + PurchaseKindName(kind), count(first), count(second), "", ""});
  }
  for (const SimReport::FirstPurchase& bought : SimReport::CompareFirstPurchases(first.Purchases, second.Purchases)) {
    // Turns the -1 mark into an empty optional, so that Difference leaves it alone instead of
    // counting with it.
    auto seconds = [](double value) { return value < 0 ? std::optional<double>() : std::optional<double>(value); };
    rows.push_back({"first " + bought.Id + " (s)", seconds(bought.FirstSeconds), seconds(bought.SecondSeconds), "", ""});
  }
  auto resultOf = [](PacingVerdict verdict) { return std::string(verdict == PacingVerdict::Pass ? "pass" : verdict == PacingVerdict::Fail ? "fail" : "not reached"); };
  // Goal names of both runs without repeats, the first run's order leading, so a goal judged in
  // just one run still gets a row.
  std::vector<std::string> names;
  for (const auto* goals : {&first.Goals, &second.Goals}) {
    for (const PacingResult& result : *goals) {
      if (std::find(names.begin(), names.end(), result.Goal.Name()) == names.end()) names.push_back(result.Goal.Name());
    }
  }
  for (const std::string& name : names) {
    ComparedRow row{"goal: " + name, std::nullopt, std::nullopt, "", ""};
    for (const PacingResult& result : first.Goals) {
      // The comma operator puts both assignments under the one if. Goals are matched by name, and
      // if a run holds the same name twice the later result stands.
      if (result.Goal.Name() == name) row.First = result.Measured, row.FirstResult = resultOf(result.Verdict);
    }
    for (const PacingResult& result : second.Goals) {
      if (result.Goal.Name() == name) row.Second = result.Measured, row.SecondResult = resultOf(result.Verdict);
    }
    rows.push_back(row);
  }
  return rows;
}

// Missing and non-finite values both become an empty cell, where the JSON form writes null.
std::string CsvNumber(const std::optional<double>& value) { return value && std::isfinite(*value) ? game::NumberText::RoundTrip(*value) : ""; }

// Second minus first, so a positive number means the second run's figure is larger. Empty as soon
// as either side is missing.
std::optional<double> Difference(const ComparedRow& row) {
  if (!row.First || !row.Second) return std::nullopt;
  return *row.Second - *row.First;
}

// Quotes a cell only if it holds a comma or a quote, and doubles the quotes inside: a,"b" becomes
// "a,""b""".
std::string CsvText(const std::string& text) {
  if (text.find_first_of(",\"") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

std::string SimReport::ComparisonCsv(const SimSummary& first, const SimSummary& second, const std::string& firstName,
                                     const std::string& secondName) {
  // The compound headings are joined before they are quoted; quoting a name first would leave
  // quote marks in the middle of a cell.
  std::string csv = "figure," + CsvText(firstName) + "," + CsvText(secondName) + "," +
                    CsvText(secondName + " minus " + firstName) + "," + CsvText(firstName + " result") + "," +
                    CsvText(secondName + " result") + "\n";
  for (const ComparedRow& row : CompareRows(first, second)) {
    csv += CsvText(row.Figure) + "," + CsvNumber(row.First) + "," + CsvNumber(row.Second) + "," + CsvNumber(Difference(row)) +
           "," + row.FirstResult + "," + row.SecondResult + "\n";
  }
  return csv;
}

std::string SimReport::ComparisonJson(const SimSummary& first, const SimSummary& second, const std::string& firstName,
                                      const std::string& secondName) {
  auto number = [](const std::optional<double>& value) { return value ? JsonNumber(*value) : std::string("null"); };
  std::string json = "{\n  \"first\": " + JsonString(firstName) + ",\n  \"second\": " + JsonString(secondName) +
                     ",\n  \"difference\": \"second minus first\",\n  \"rows\": [";
  const std::vector<ComparedRow> rows = CompareRows(first, second);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ComparedRow& row = rows[i];
    json += std::string(i ? "," : "") + "\n    {\"figure\": " + JsonString(row.Figure) + ", \"first\": " + number(row.First) +
            ", \"second\": " + number(row.Second) + ", \"difference\": " + number(Difference(row));
    // Only goal rows carry results. When a goal was judged in one run alone, both keys are still
    // written and the other run's is an empty string.
    if (!row.FirstResult.empty() || !row.SecondResult.empty()) {
      json += ", \"first_result\": " + JsonString(row.FirstResult) + ", \"second_result\": " + JsonString(row.SecondResult);
    }
    json += "}";
  }
  json += "\n  ]\n}\n";
  return json;
}

// Puts the rows of both files under one header, with the run's name as a new first column. Files
// "a,b / 1,2" and "a,b / 3,4" named x and y give "run,a,b / x,1,2 / y,3,4", where the slash stands
// for a line end. The second header is dropped unread, so both files must have the same columns.
std::string SimReport::BothRunsCsv(const std::string& firstName, const std::string& firstCsv, const std::string& secondName,
                                   const std::string& secondCsv) {
  std::string both;
  // Shared by both files, while the header flag inside the loop starts afresh for each: every
  // file's first line is taken as a header, but one is written.
  bool headerDone = false;
  for (const auto& [name, csv] : {std::pair{&firstName, &firstCsv}, std::pair{&secondName, &secondCsv}}) {
    std::size_t start = 0;
    bool header = true;
    while (start < csv->size()) {
      std::size_t end = csv->find('\n', start);
      // A last line without a line end still counts; start then moves past the size and the loop
      // stops.
      if (end == std::string::npos) end = csv->size();
      const std::string line = csv->substr(start, end - start);
      if (header) {
        if (!headerDone) both += "run," + line + "\n";
        headerDone = true;
        header = false;
      } else {
        both += CsvText(*name) + "," + line + "\n";
      }
      start = end + 1;
    }
  }
  return both;
}

std::string SimReport::BothRunsJson(const std::string& firstName, const SimSummary& first, const std::string& secondName,
                                    const SimSummary& second) {
  // Shifts a finished document two spaces to the right so that it nests in the outer object. The
  // opening brace gets no indent because it follows its key, and the trailing line end is stripped
  // so that the comma comes straight after the closing brace.
  auto indented = [](const std::string& json) {
    std::string out;
    for (std::size_t i = 0; i < json.size(); ++i) {
      out += json[i];
      if (json[i] == '\n' && i + 1 < json.size()) out += "  ";
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
  };
  return "{\n  \"first_name\": " + JsonString(firstName) + ",\n  \"second_name\": " + JsonString(secondName) +
         ",\n  \"first\": " + indented(Json(first)) + ",\n  \"second\": " + indented(Json(second)) + "\n}\n";
}

}  // namespace app

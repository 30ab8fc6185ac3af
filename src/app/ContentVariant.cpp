/*
 * Applies cell overrides to the text of the CSV sheets and writes the result as a new content
 * folder. ParseOverride and ParseSweep turn command text into cells and values; Check and Write
 * both go through ApplyAll, which edits the sheets in memory and stops at the first error.
 * Functions that can fail return an error line, with an empty string meaning success. Write
 * touches the disk only after every override has been applied.
 */
#include "app/ContentVariant.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/support/NumberText.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// The sheets that may be overridden and that a variant folder receives. A sheet missing from this
// list is refused by name and not written.
constexpr const char* Sheets[] = {"generators", "currencies", "managers", "prestige", "renown", "shop"};

// Dropping the carriage return keeps it out of the last cell, where it would spoil the column name
// or the number test. Sheets are therefore written back with plain line feeds.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Splits at every comma, with no quoting, and keeps empty cells so that columns stay aligned:
// "a,,b" gives three cells and an empty line gives one empty cell.
std::vector<std::string> SplitCells(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    cells.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return cells;
    start = comma + 1;
  }
}

std::string JoinCells(const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "," : "") + cells[i];
  return line;
}

bool IsNumber(const std::string& text) {
  double value = 0;
  return !text.empty() && game::NumberText::TryParseDouble(text, value) && std::isfinite(value);
}

bool IsBoolean(const std::string& text) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "true" || lower == "false";
}

// Whether a new value reads as the column's present cell does: an amount cell takes a number
// (its currency kept) or a whole amount, a number a number, a boolean a boolean, and text any
// text without a comma.
std::string ValueFor(const std::string& present, const std::string& value, bool& fits) {
  // A comma would split into two cells when the row is joined and read again, shifting the columns
  // after it.
  fits = value.find(',') == std::string::npos && !value.empty();
  if (!fits) return value;
  // With "gold:10" present, "12" becomes "gold:12", "gems:12" is taken whole, and "lots" does not
  // fit.
  const std::size_t colon = present.find(':');
  if (colon != std::string::npos && IsNumber(present.substr(colon + 1))) {
    if (IsNumber(value)) return present.substr(0, colon + 1) + value;
    const std::size_t given = value.find(':');
    fits = given != std::string::npos && IsNumber(value.substr(given + 1));
    return value;
  }
  // An empty present cell is neither a number nor a boolean, so it accepts whatever passed the
  // comma test.
  if (IsNumber(present)) fits = IsNumber(value);
  if (IsBoolean(present)) fits = IsBoolean(value);
  return value;
}

std::string SheetPath(const std::string& contentDirectory, const std::string& sheet) {
  return (fs::path(contentDirectory) / "sheets" / (sheet + ".csv")).string();
}

// Applies the overrides of one sheet to its text. Returns an error line, or empty.
std::string ApplyToSheet(const std::string& sheet, std::string& text, const std::vector<CellOverride>& overrides) {
  std::vector<std::string> lines = SplitLines(text);
  if (lines.empty()) return sheet + ".csv is empty";
  const std::vector<std::string> header = SplitCells(lines[0]);
  // Overrides apply in the order given, each seeing the rows as the earlier ones left them, so the
  // last one for a cell wins.
  for (const CellOverride& cell : overrides) {
    if (cell.Sheet != sheet) continue;
    // The header's size stands for "not found", as no column can have that index.
    std::size_t column = header.size();
    for (std::size_t i = 0; i < header.size(); ++i) {
      if (header[i] == cell.Column) column = i;
    }
    if (column == header.size()) return cell.Cell() + ": " + sheet + ".csv has no column \"" + cell.Column + "\"";
    // Counts the rows with this id from 1, matched or skipped, so that RowOrdinal 2 picks the
    // second one. RowOrdinal 0 means all of them, apart from the empty later cells skipped below.
    int seen = 0;
    bool changed = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      std::vector<std::string> cells = SplitCells(lines[i]);
      if (cells.empty() || cells[0] != cell.Row) continue;
      ++seen;
      if (cell.RowOrdinal != 0 && seen != cell.RowOrdinal) continue;
      // A row may be shorter than the header; it is padded with empty cells up to the wanted
      // column.
      if (column >= cells.size()) cells.resize(column + 1);
      // A later stage row leaves the generator's own settings empty: those stay empty.
      if (cells[column].empty() && cell.RowOrdinal == 0 && seen > 1) continue;
      bool fits = false;
      const std::string value = ValueFor(cells[column], cell.Value, fits);
      if (!fits) return cell.Cell() + ": \"" + cell.Value + "\" does not read as this column's cells (\"" + cells[column] + "\")";
      cells[column] = value;
      lines[i] = JoinCells(cells);
      changed = true;
    }
    if (seen == 0) return cell.Cell() + ": " + sheet + ".csv has no row \"" + cell.Row + "\"";
    // The id exists but no row was altered, as with wood:5 when wood has only three rows.
    if (!changed) return cell.Cell() + ": " + sheet + ".csv has no such row of \"" + cell.Row + "\"";
  }
  // The caller's text is replaced only here, so an error above leaves it as it was.
  text.clear();
  for (const std::string& line : lines) text += line + "\n";
  return "";
}

std::string ApplyAll(const std::string& contentDirectory, const std::vector<CellOverride>& overrides,
                     std::vector<std::pair<std::string, std::string>>& texts) {
  // Unknown sheet names are refused first, because the loop over the known sheets would pass over
  // them without a word.
  for (const CellOverride& cell : overrides) {
    bool known = false;
    for (const char* sheet : Sheets) known = known || cell.Sheet == sheet;
    if (!known) return cell.Cell() + ": no sheet \"" + cell.Sheet + "\" (use generators, currencies, managers, prestige, renown or shop)";
  }
  for (const char* sheet : Sheets) {
    bool read = false;
    std::string text = ReadWholeFile(SheetPath(contentDirectory, sheet), read);
    bool wanted = false;
    for (const CellOverride& cell : overrides) wanted = wanted || cell.Sheet == sheet;
    // An unreadable sheet is an error only when an override names it; otherwise the variant simply
    // goes without it.
    if (!read) {
      if (wanted) return std::string("cannot read ") + SheetPath(contentDirectory, sheet);
      continue;
    }
    if (std::string error = ApplyToSheet(sheet, text, overrides); !error.empty()) return error;
    texts.emplace_back(sheet, text);
  }
  return "";
}

}  // namespace

// The read flag tells a file that could not be opened from an empty one, since both give an empty
// string.
std::string ReadWholeFile(const fs::path& path, bool& read) {
  std::ifstream file(path, std::ios::binary);
  read = static_cast<bool>(file);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The form ParseOverride reads, such as generators.wood:2.Coefficient; the ordinal is left out
// when it is 0.
std::string CellOverride::Cell() const {
  return Sheet + "." + Row + (RowOrdinal ? ":" + std::to_string(RowOrdinal) : "") + "." + Column;
}

std::string CellOverride::Text() const { return Cell() + "=" + Value; }

// For generators.wood.Coefficient=1.2 the dots are at 10 and 15 and the equals sign at 27, which
// gives the three names and the value. An empty value passes here and is refused later by
// ValueFor.
std::string ContentVariant::ParseOverride(const std::string& text, CellOverride& out) {
  const std::string wanted = "SHEET.ROW.COLUMN=VALUE, for example generators.wood.Coefficient=1.2";
  const std::size_t equals = text.find('=');
  const std::size_t first = text.find('.');
  // Both dots must come before the equals sign, so the decimal point in "wood.Coefficient=1.2" is
  // not mistaken for the second separator.
  const std::size_t second = first == std::string::npos ? std::string::npos : text.find('.', first + 1);
  if (equals == std::string::npos || first == std::string::npos || second == std::string::npos || second > equals ||
      first == 0 || second == first + 1 || equals == second + 1) {
    return "\"" + text + "\" is not a cell and a value (" + wanted + ")";
  }
  out.Sheet = text.substr(0, first);
  out.Row = text.substr(first + 1, second - first - 1);
  out.Column = text.substr(second + 1, equals - second - 1);
  out.Value = text.substr(equals + 1);
  out.RowOrdinal = 0;
  // The ordinal is cut off the row, so "wood:2" becomes Row "wood" with RowOrdinal 2, and Row can
  // be compared with the sheet's first cell.
  if (const std::size_t colon = out.Row.find(':'); colon != std::string::npos) {
    long long ordinal = 0;
    const std::string number = out.Row.substr(colon + 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || (ordinal = std::stoll(number)) < 1 ||
        ordinal > 1000) {
      return "\"" + out.Row + "\": a row's number after its id must be from 1 (wood:2 is the second row of wood)";
    }
    out.RowOrdinal = static_cast<int>(ordinal);
    out.Row.resize(colon);
  }
  return "";
}

std::string ContentVariant::ParseSweep(const std::string& text, CellSweep& out) {
  // The cell is parsed with the entire list or range as its value, which is then taken apart here.
  if (std::string error = ParseOverride(text, out.Cell); !error.empty()) return error;
  const std::string values = out.Cell.Value;
  out.Values.clear();
  out.IsRange = false;
  // Two dots anywhere make it a range: "1.1..1.3" splits into 1.1 and 1.3. Values stays empty
  // then, so readers must look at IsRange first.
  if (const std::size_t dots = values.find(".."); dots != std::string::npos) {
    const std::string from = values.substr(0, dots);
    const std::string to = values.substr(dots + 2);
    if (!IsNumber(from) || !IsNumber(to)) return out.Cell.Cell() + ": \"" + values + "\" is not a range of two numbers (1.1..1.3)";
    game::NumberText::TryParseDouble(from, out.From);
    game::NumberText::TryParseDouble(to, out.To);
    out.IsRange = true;
    return "";
  }
  for (const std::string& value : SplitCells(values)) {
    // Empty pieces are dropped, so "1,,2" gives two values.
    if (!value.empty()) out.Values.push_back(value);
  }
  if (out.Values.empty()) return out.Cell.Cell() + ": no values to try (give V1,V2,... or a range A..B)";
  return "";
}

// A dry run of Write's first step: the edited texts are thrown away and nothing is written.
std::string ContentVariant::Check(const std::string& contentDirectory, const std::vector<CellOverride>& overrides) {
  std::vector<std::pair<std::string, std::string>> texts;
  return ApplyAll(contentDirectory, overrides, texts);
}

std::string ContentVariant::Write(const std::string& contentDirectory, const std::vector<CellOverride>& overrides,
                                  const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> texts;
  if (std::string error = ApplyAll(contentDirectory, overrides, texts); !error.empty()) return error;
  std::error_code failed;
  // Whatever the target folder held is deleted, so it must not be the content folder itself, whose
  // sprites and sounds are linked below.
  fs::remove_all(folder, failed);
  fs::create_directories(fs::path(folder) / "sheets", failed);
  if (failed) return "cannot make " + folder + " (" + failed.message() + ")";
  for (const auto& [sheet, text] : texts) {
    std::ofstream file(SheetPath(folder, sheet), std::ios::binary);
    file << text;
    if (!file) return "cannot write " + SheetPath(folder, sheet);
  }
  // A relative link target would be resolved from the variant folder rather than the working
  // folder, so the source is made absolute.
  const fs::path source = fs::absolute(contentDirectory);
  for (const char* part : {"sprites", "sounds"}) {
    if (fs::exists(source / part)) fs::create_directory_symlink(source / part, fs::path(folder) / part, failed);
    if (failed) return "cannot link " + (source / part).string() + " (" + failed.message() + ")";
  }
  // Copied as it stands, since overrides cannot name it. When the source has none, the error code
  // is still clear and the variant goes without.
  if (fs::exists(source / "pacing.csv")) fs::copy_file(source / "pacing.csv", fs::path(folder) / "pacing.csv", failed);
  if (failed) return "cannot copy pacing.csv (" + failed.message() + ")";
  return "";
}

}  // namespace app

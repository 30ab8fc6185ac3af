/*
 * Cuts one line of a sheet into cells and turns them into typed values on request. The constructor
 * does the checks that concern the whole row, so the accessors can look a cell up by column name
 * and trust its position. Typed accessors go through Cell and then a NumberText parser: the strict
 * ones end in Fail when the text does not parse, the lenient ones return the caller's fallback.
 * Fail is the single place that throws, and it adds the sheet and line to the message.
 */
#include "game/config/SheetRow.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "game/support/NumberText.h"

namespace game {

namespace {

// True for an empty text as well, since all_of holds over no characters. The unsigned char
// parameter matters: isspace is undefined for the negative values that bytes of UTF-8 text can
// have as plain char.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// The text as an id is compared when a case slip is suspected: no white space around it,
// lower case.
std::string Folded(const std::string& text) {
  std::size_t first = 0, last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
  std::string folded = text.substr(first, last - first);
  std::transform(folded.begin(), folded.end(), folded.begin(), [](unsigned char c) { return std::tolower(c); });
  return folded;
}

std::string Count(std::size_t count, const char* what) {
  return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

}  // namespace

// The row keeps references to the sheet name and the header map, so both must outlive it. The
// members are set before the body runs, which lets the checks below call Fail.
SheetRow::SheetRow(const std::string& sheet, int line, const tsl::ordered_map<std::string, int>& header,
                   std::size_t headerCells, const std::string& text)
    : sheet(sheet), line(line), header(header) {
  // Checked before the split, so an overlong line is never copied into cells.
  if (text.size() > MaxLineBytes) {
    Fail("", "the line is " + std::to_string(text.size()) + " bytes long, more than the " +
                 std::to_string(MaxLineBytes) + " a line may hold");
  }
  cells = Split(text, ',');
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].size() > MaxCellBytes) {
      std::string column = "cell " + std::to_string(i + 1);
      // The header maps names to positions, so the name is found by searching the values. A
      // position no name maps to, such as the earlier of two columns with the same name, keeps the
      // "cell N" label.
      for (const auto& [name, position] : header) {
        if (position == static_cast<int>(i)) column = name;
      }
      Fail(column, "the cell is " + std::to_string(cells[i].size()) + " bytes long, more than the " +
                       std::to_string(MaxCellBytes) + " a cell may hold");
    }
  }
  // A row shorter than the header has lost a comma (or a cell): the cells after the loss sit
  // one column to the left, which would surface later as a different, misleading fault.
  if (cells.size() < headerCells) {
    std::string column;
    // The cell count is also the zero-based position of the first missing cell: with 3 cells under
    // a header of 5, the column named is the one at position 3, the fourth.
    for (const auto& [name, position] : header) {
      if (position == static_cast<int>(cells.size())) column = name;
    }
    Fail(column, "the row has only " + std::to_string(cells.size()) + " cells, too few to reach this column");
  }
  // A row longer than the header with something in the cells past its end has had a comma
  // added: every cell after it sits in the wrong column. Empty cells past the end are only
  // trailing commas.
  for (std::size_t i = headerCells; i < cells.size(); ++i) {
    if (!cells[i].empty()) {
      Fail("", "the row has " + Count(cells.size(), "cell") + " and the header " + std::to_string(headerCells) +
                   ", so a comma is one too many (cell " + std::to_string(i + 1) + " holds " + Quoted(cells[i]) + ")");
    }
  }
}

const std::string& SheetRow::Cell(const std::string& column) const {
  auto found = header.find(column);
  if (found == header.end()) Fail(column, "the header has no such column");
  int position = found->second;
  // Rows shorter than headerCells were refused at construction; this keeps the index in bounds
  // should the map hold a position beyond that count.
  if (position >= static_cast<int>(cells.size())) {
    Fail(column, "the row has only " + std::to_string(cells.size()) + " cells, too few to reach this column");
  }
  return cells[static_cast<std::size_t>(position)];
}

const std::string& SheetRow::DisplayName(const std::string& column) const {
  const std::string& name = Cell(column);
  if (name.size() > MaxDisplayNameBytes) {
    Fail(column, "the name is " + std::to_string(name.size()) + " bytes long, more than the " +
                     std::to_string(MaxDisplayNameBytes) + " a name may hold");
  }
  return name;
}

// The value is left unset until the parser succeeds; that is sound because Fail never returns.
double SheetRow::StrictDouble(const std::string& column) const {
  double value;
  if (!NumberText::TryParseDouble(Cell(column), value)) Fail(column, Quoted(Cell(column)) + " is not a number");
  return value;
}

double SheetRow::StrictNonNegativeDouble(const std::string& column) const {
  double value = StrictDouble(column);
  if (value < 0) Fail(column, Quoted(Cell(column)) + " is below 0");
  return value;
}

float SheetRow::StrictFloat(const std::string& column) const {
  float value;
  if (!NumberText::TryParseFloat(Cell(column), value)) Fail(column, Quoted(Cell(column)) + " is not a number");
  return value;
}

bool SheetRow::StrictBool(const std::string& column) const {
  bool value;
  if (!NumberText::TryParseBool(Cell(column), value)) Fail(column, Quoted(Cell(column)) + " is neither true nor false");
  return value;
}

// The fallback covers only text that does not parse. A column absent from the header still throws
// in Cell, so optional columns need HasColumn first.
std::int32_t SheetRow::LenientInt(const std::string& column, std::int32_t fallback) const {
  std::int32_t value;
  return NumberText::TryParseInt32(Cell(column), value) ? value : fallback;
}

float SheetRow::LenientFloat(const std::string& column, float fallback) const {
  float value;
  return NumberText::TryParseFloat(Cell(column), value) ? value : fallback;
}

bool SheetRow::LenientBool(const std::string& column, bool fallback) const {
  bool value;
  return NumberText::TryParseBool(Cell(column), value) ? value : fallback;
}

SharedCurrencyValue SheetRow::Amount(const std::string& column,
                                     const tsl::ordered_map<std::string, std::shared_ptr<Currency>>& currencies) const {
  const std::string& cell = Cell(column);
  if (IsBlank(cell)) return nullptr;
  // "wood" gives one part and "wood:2:3" three, both refused here; "wood:" gives two, and its
  // empty number is left to the parser.
  std::vector<std::string> pieces = Split(cell, ':');
  if (pieces.size() != 2) {
    Fail(column, Quoted(cell) + " has " + Count(pieces.size(), "part") +
                     " between ':', and an amount has two: a currency and a number, as in vimble:25");
  }
  const std::string& currencyText = pieces[0];
  auto currency = currencies.find(currencyText);
  if (currency == currencies.end()) {
    std::string detail = "unknown currency " + Quoted(currencyText);
    // The folded text serves only the hint: "Wood " suggests "wood", yet the load still fails. Ids
    // that contain capitals are never suggested, as they cannot equal a lower-case text.
    const std::string folded = Folded(currencyText);
    for (const auto& [id, known] : currencies) {
      if (id == folded) {
        detail += " (did you mean " + Quoted(id) + "?)";
        break;
      }
    }
    Fail(column, detail);
  }
  double value;
  if (!NumberText::TryParseDouble(pieces[1], value)) {
    Fail(column, Quoted(cell) + ": " + Quoted(pieces[1]) + " is not a number");
  }
  if (value < 0) Fail(column, Quoted(cell) + ": an amount cannot be below 0");
  // The amount shares the Currency object held in the map instead of copying it.
  return MakeCurrencyValue(currency->second, value);
}

std::vector<std::string> SheetRow::Split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    std::size_t at = text.find(separator, start);
    if (at == std::string::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    // After a trailing separator, start equals the text's length; find then finds nothing and
    // substr yields the last, empty piece, so "a," gives "a" and "".
    start = at + 1;
  }
}

void SheetRow::Fail(const std::string& column, const std::string& detail) const {
  throw SheetError(sheet, line, column, detail);
}

std::string SheetRow::Quoted(const std::string& cell) { return "\"" + engine::Log::Excerpt(cell, 40) + "\""; }

}  // namespace game

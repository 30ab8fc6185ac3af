// SheetRow: one data row of a sheet, read against the sheet's header. Every accessor that
// finds the row unreadable raises SheetError with the row's line and the column asked for,
// and says what is wrong with the cell itself rather than what it would later lead to.
//
// The row is checked as a whole when it is made: a line or a cell longer than any real sheet
// holds, and a row whose cells do not line up with the header (a comma dropped or added),
// are refused before any cell is read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "game/config/Currency.h"
#include "game/config/CurrencyValue.h"
#include "game/config/SheetError.h"

namespace game {

class SheetRow {
 public:
  // Bounds far beyond anything a designer writes; a file past them is damaged or hostile,
  // and reading it through would only cost memory and time.
  static constexpr std::size_t MaxLineBytes = 4096;
  static constexpr std::size_t MaxCellBytes = 256;
  static constexpr std::size_t MaxDisplayNameBytes = 100;

  // headerCells is the number of cells of the header line.
  SheetRow(const std::string& sheet, int line, const tsl::ordered_map<std::string, int>& header, std::size_t headerCells,
           const std::string& text);

  int Line() const { return line; }

  const std::string& Cell(const std::string& column) const;
  // Whether the header has the column: a column added to a sheet after it first shipped is
  // optional, and a sheet written before it still loads.
  bool HasColumn(const std::string& column) const { return header.find(column) != header.end(); }
  // A cell that is a name shown to the player: taken unchanged, within MaxDisplayNameBytes.
  const std::string& DisplayName(const std::string& column) const;

  double StrictDouble(const std::string& column) const;
  // A strict number that may not be below 0 (a price, a sale value, a balance).
  double StrictNonNegativeDouble(const std::string& column) const;
  float StrictFloat(const std::string& column) const;
  bool StrictBool(const std::string& column) const;
  std::int32_t LenientInt(const std::string& column, std::int32_t fallback) const;
  float LenientFloat(const std::string& column, float fallback) const;
  bool LenientBool(const std::string& column, bool fallback) const;

  // An amount cell, "currency:number". A blank cell is no amount; anything else must name a
  // known currency exactly, once, with a number of at least 0.
  SharedCurrencyValue Amount(const std::string& column,
                             const tsl::ordered_map<std::string, std::shared_ptr<Currency>>& currencies) const;

  [[noreturn]] void Fail(const std::string& column, const std::string& detail) const;

  // A cell's text for a message, in quotes, cut short when it is long.
  static std::string Quoted(const std::string& cell);
  // The text cut at every separator; empty pieces count, and no separator gives one piece.
  static std::vector<std::string> Split(const std::string& text, char separator);

 private:
  const std::string& sheet;
  int line;
  const tsl::ordered_map<std::string, int>& header;
  std::vector<std::string> cells;
};

}  // namespace game

// A variant of the content: the shipped (or given) content folder with some cells of its
// sheets changed, for the designer's sweeps. A cell is named SHEET.ROW.COLUMN: the sheet by
// its file name without .csv (generators, currencies, managers, prestige, renown, shop), the row by its
// first cell (wood; every row of that id, or wood:2 for its second), the column by its
// header name (Coefficient). A variant is written as a folder of its own: copies of the
// sheets and pacing.csv with the cells changed, and links to the sprites and sounds.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// The whole of a file as text; `read` says whether it could be opened. A sheet of a variant
// and a variant's outputs in a sweep are read this way.
std::string ReadWholeFile(const std::filesystem::path& path, bool& read);

struct CellOverride {
  std::string Sheet;
  std::string Row;
  int RowOrdinal = 0;  // 0: every row with that first cell; n: the n-th of them
  std::string Column;
  std::string Value;

  // SHEET.ROW.COLUMN=VALUE, as the command line writes it.
  std::string Text() const;
  // SHEET.ROW.COLUMN alone.
  std::string Cell() const;
};

// SHEET.ROW.COLUMN=V1,V2,... or SHEET.ROW.COLUMN=A..B (a range; a sweep takes `steps`
// evenly spaced values from it, or samples it), as the command line gives it.
struct CellSweep {
  CellOverride Cell;  // Value unused
  std::vector<std::string> Values;  // the listed values; empty for a range
  bool IsRange = false;
  double From = 0;
  double To = 0;
};

class ContentVariant {
 public:
  ContentVariant() = delete;

  // How many values a range gives in a product sweep.
  static constexpr int RangeSteps = 3;

  // Reads SHEET.ROW.COLUMN=VALUE. Returns an error line, or empty.
  static std::string ParseOverride(const std::string& text, CellOverride& out);
  static std::string ParseSweep(const std::string& text, CellSweep& out);
  // Checks every override against the content folder (the sheet, row and column exist and
  // the value reads as that column's cells do). Returns an error line naming the cell, or empty.
  static std::string Check(const std::string& contentDirectory, const std::vector<CellOverride>& overrides);
  // Writes the variant into `folder` (made, and emptied first). Returns an error line, or empty.
  static std::string Write(const std::string& contentDirectory, const std::vector<CellOverride>& overrides,
                           const std::string& folder);
};

}  // namespace app

// SheetError: the one error a sheet that cannot be loaded raises. Its message names the
// sheet, the line in the file and the column, so a designer can go straight to the cell:
//   generators.csv line 14, column ProductionSpeed: "0" must be greater than 0
#pragma once

#include <stdexcept>
#include <string>

namespace game {

class SheetError : public std::runtime_error {
 public:
  // line 0 and an empty column mean the fault is not in one cell (a missing sheet).
  SheetError(std::string sheet, int line, std::string column, const std::string& detail)
      : std::runtime_error(Describe(sheet, line, column, detail)),
        Sheet(std::move(sheet)),
        Line(line),
        Column(std::move(column)) {}

  std::string Sheet;
  int Line;
  std::string Column;

 private:
  static std::string Describe(const std::string& sheet, int line, const std::string& column,
                              const std::string& detail) {
    std::string text = sheet;
    if (line > 0) text += " line " + std::to_string(line);
    if (!column.empty()) text += (line > 0 ? ", column " : " column ") + column;
    return text + ": " + detail;
  }
};

}  // namespace game

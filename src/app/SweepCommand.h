// crafter sweep: the designer's sweep over variants of the content. Each --set names a cell
// and the values to try; the variants are their product (or --random samples). Every
// variant is one `crafter sim --check` in a process of its own, which writes its summary as
// JSON into the outputs folder; the table is built from those summaries alone, so a sweep
// run here, -j N at a time, and one run elsewhere from --print-commands (GNU parallel, a
// cluster's job array) and brought back with --collect give the same table.
#pragma once

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace app {

// One variant: its number (from 1) and the cells it changes, SHEET.ROW.COLUMN=VALUE.
struct SweepVariant {
  int Number = 0;
  std::vector<std::string> Sets;
};

// One row of the table: a variant's cells and what its check found.
struct SweepRow {
  int Variant = 0;
  std::vector<std::pair<std::string, std::string>> Cells;
  std::string Error;  // the variant's own failure (a sheet that does not load), or empty
  int Passed = 0;
  int Failed = 0;
  int NotReached = 0;
  struct Goal {
    std::string Name;
    std::string Measured;
    std::string Result;
  };
  std::vector<Goal> Goals;
};

class Sweep {
 public:
  Sweep() = delete;

  // The variants the command line asks for. Returns an error line, or empty.
  static std::string Variants(const CommandLine& line, std::vector<SweepVariant>& variants);
  // The arguments (after the program) of one variant's check.
  static std::vector<std::string> SimArguments(const CommandLine& line, const SweepVariant& variant, const std::string& outputs);
  // The table's rows from a folder of outputs, sorted by goals met; `problems` names every
  // variant whose output is missing or damaged.
  static std::vector<SweepRow> Collect(const std::string& outputs, const std::vector<SweepVariant>& expected,
                                       std::vector<std::string>& problems);
  static std::string TableCsv(const std::vector<SweepRow>& rows);
  static std::string TableJson(const std::vector<SweepRow>& rows);
};

int RunSweepCommand(const CommandLine& line);

}  // namespace app

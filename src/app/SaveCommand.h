// crafter save: what a player does with the saves in a data folder without starting the
// game. Each action is a row of SaveActions(): its word, its operand and the function that
// runs it. Whatever fails is one line on standard error naming the file and what is wrong,
// exit status 1, with the current save untouched; a usage error is found by the parser and
// exits 2.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace app {

struct SaveAction {
  std::string Name;         // the word after "save"
  std::string OperandName;  // how the help names its operand; empty: it takes none
  std::string Help;         // one line
  // Runs it on the data folder (the whole line gives the other options, such as --sheets);
  // returns the exit status.
  std::function<int(const std::string& dataDirectory, const std::string& operand, const CommandLine& line)> Run;
};

const std::vector<SaveAction>& SaveActions();
// "list | restore NAME", for the usage line.
std::string SaveActionUsage();
// Checks the operands of crafter save: an error line, or an empty string.
std::string CheckSaveOperands(const std::vector<std::string>& operands);

int RunSaveCommand(const CommandLine& line);

// An operand typed by the user, quoted back in a message, but never at any length.
std::string QuoteOperand(const std::string& text);

// The backups' actions (SaveBackups.cpp); the browser build, which keeps no data folder,
// has its own that refuse.
int ListBackups(const std::string& dataDirectory);
// With `quiet`, a success is not said; sheetsDirectory is --sheets (the content whose keys
// the backup's values are checked against).
int RestoreBackup(const std::string& dataDirectory, const std::string& name, const std::string& sheetsDirectory,
                  bool quiet);
// The export and import of the save as a text file (SaveTransfer.cpp); the browser build
// has its own that refuse.
int ExportSave(const std::string& dataDirectory, const std::string& file, bool quiet);
int ImportSave(const std::string& dataDirectory, const std::string& file, const std::string& sheetsDirectory, bool quiet,
               bool force);

}  // namespace app

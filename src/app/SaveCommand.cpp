/*
 * Serves the save command from one table: the usage text, the operand check and the dispatch all
 * walk SaveActions(), so a new row reaches all three. Operands hold the action's word first and
 * its operand, if it takes one, second. CheckSaveOperands has to accept them before RunSaveCommand
 * is called, because the run no longer tells a missing operand from an empty one.
 */
#include "app/SaveCommand.h"

#include "engine/base/Log.h"

namespace app {

std::string QuoteOperand(const std::string& given) {
  constexpr std::size_t Longest = 80;
  // The cut is made below, on the printable text, so both the limit and the reported size count
  // its bytes and not those of given. A printable text of 100 bytes comes out as its first 80,
  // then ...' (100 bytes).
  const std::string text = engine::Log::Printable(given, std::string::npos);
  if (text.size() <= Longest) return "'" + text + "'";
  return "'" + text.substr(0, Longest) + "...' (" + std::to_string(text.size()) + " bytes)";
}

const std::vector<SaveAction>& SaveActions() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The lambdas fit functions of different parameters to the one signature of Run. Row
  // order is the order shown in the usage text.
  static const std::vector<SaveAction> actions = {
      {"list", "", "prints the backups: when each was made, its money, generators owned and prestige level",
       [](const std::string& folder, const std::string&, const CommandLine&) { return ListBackups(folder); }},
      {"restore", "NAME",
       "checks the named backup whole (that it reads, and every value it holds), backs up the current save, then "
       "puts the backup in its place (not while the game runs)",
       [](const std::string& folder, const std::string& name, const CommandLine& line) {
         return RestoreBackup(folder, name, line.SheetsDirectory, line.Quiet);
       }},
      {"export", "FILE", "writes the save as a small JSON text with a SHA-256 checksum",
       [](const std::string& folder, const std::string& file, const CommandLine& line) {
         return ExportSave(folder, file, line.Quiet);
       }},
      {"import", "FILE",
       "checks an exported save whole (version, checksum, every key and value), backs up the current save, then "
       "puts the file's in its place (not while the game runs)",
       [](const std::string& folder, const std::string& file, const CommandLine& line) {
         return ImportSave(folder, file, line.SheetsDirectory, line.Quiet, line.Force);
       }},
  };
  return actions;
}

std::string SaveActionUsage() {
  std::string usage;
  for (const SaveAction& action : SaveActions()) {
    if (!usage.empty()) usage += " | ";
    usage += action.Name + (action.OperandName.empty() ? "" : " " + action.OperandName);
  }
  return usage;
}

std::string CheckSaveOperands(const std::vector<std::string>& operands) {
  if (operands.empty()) return "save needs what to do: " + SaveActionUsage();
  for (const SaveAction& action : SaveActions()) {
    if (action.Name != operands[0]) continue;
    // The count includes the action's own word, so operands[wanted] is the first one too many: for
    // "list x" wanted is 1 and x is named, for "restore a b" it is 2 and b is named.
    const std::size_t wanted = action.OperandName.empty() ? 1 : 2;
    if (operands.size() < wanted) return "save " + action.Name + " needs " + action.OperandName;
    if (operands.size() > wanted) return "save " + action.Name + " takes no argument " + QuoteOperand(operands[wanted]);
    // A quoted empty argument still counts as an operand and passes the size checks above.
    if (wanted == 2 && operands[1].empty()) return "save " + action.Name + " needs " + action.OperandName + ", not an empty name";
    return "";
  }
  return "save has no action " + QuoteOperand(operands[0]) + "; it takes " + SaveActionUsage();
}

int RunSaveCommand(const CommandLine& line) {
  // What goes wrong is said in one line of the command's own; the store's log lines would
  // repeat it in other words.
  engine::Log::SetTerminalEnabled(false);
  const std::string folder = line.DataDirectory.empty() ? DefaultDataDirectory() : line.DataDirectory;
  for (const SaveAction& action : SaveActions()) {
    // With no operands at all, at(0) throws std::out_of_range instead of reading past the end.
    if (action.Name == line.Operands.at(0)) {
      return action.Run(folder, line.Operands.size() > 1 ? line.Operands[1] : "", line);
    }
  }
  return 2;  // the parser lets no other action through
}

}  // namespace app

/*
 * Builds the whole manual page as one roff string, from the synopsis through commands and common
 * options to the help sections. Names and help texts of commands and options are escaped first and
 * the font and macro requests put around them afterwards, so that the requests keep their own
 * backslashes.
 */
#include "app/ManualPage.h"

#include <cctype>

#include "app/CommandHelp.h"
#include "app/OptionTable.h"
#include "app/SaveCommand.h"
#include "engine/BuildConfig.h"

namespace app {

namespace {

// Text as roff reads it: backslashes and dashes escaped, and no line that starts with a
// control character.
std::string Roff(const std::string& text) {
  // One pass over the characters, so the backslashes added here are not escaped again: a-b\c
  // becomes a\-b\ec.
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  // This guard goes on last, or its own backslash would become \e. It prints nothing, but keeps a
  // text such as .csv from being read as a request.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

std::string OptionEntry(const OptionSpec& option) {
  std::string label = option.Name == "help" ? "\\-h, \\-\\-help" : "\\-\\-" + Roff(option.Name);
  std::string text = ".TP\n\\fB" + label + "\\fR";
  if (option.TakesValue()) text += " \\fI" + Roff(option.ValueName) + "\\fR";
  return text + "\n" + Roff(option.Help) + "\n";
}

}  // namespace

std::string ManualPage(const std::string& date) {
  std::string page =
      ".TH CRAFTER 6 \"" + Roff(date) + "\" \"Idle Crafter " + std::string(engine::build::Version) + "\" \"Games\"\n";
  page += ".SH NAME\ncrafter \\- an idle crafting game\n.SH SYNOPSIS\n";
  bool first = true;
  for (const CommandSpec& spec : CommandTable()) {
    if (!first) page += ".br\n";
    first = false;
    if (spec.Which == Command::Play) {
      page += ".B crafter\n[\\fBplay\\fR] [\\fIOPTIONS\\fR]\n";
    } else if (spec.Which == Command::Save) {
      // One line for each of the save's actions, with its operand.
      for (const SaveAction& action : SaveActions()) {
        // The break before the first action is the one written at the top of the outer loop.
        // Comparing addresses needs SaveActions to give the same container at each call.
        if (&action != &SaveActions().front()) page += ".br\n";
        page += ".B crafter save " + Roff(action.Name) + "\n";
        if (!action.OperandName.empty()) page += "\\fI" + Roff(action.OperandName) + "\\fR ";
        page += "[\\fIOPTIONS\\fR]\n";
      }
    } else {
      page += ".B crafter " + Roff(spec.Name) + "\n[\\fIOPTIONS\\fR]\n";
    }
  }
  page += ".br\n.B crafter\n\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR | \\fICOMMAND\\fR \\fB\\-\\-help\\fR\n";
  page += ".SH DESCRIPTION\n" + Roff(ProgramSummary()) + "\n.PP\n" +
          Roff(OptionNotes() + " The common options may stand before or after the command.") +
          "\n.SH COMMANDS\n";
  for (const CommandSpec& spec : CommandTable()) {
    page += ".SS " + Roff(spec.Name) + "\n" + Roff(spec.Description) + "\n";
    for (const OptionSpec& option : OptionTable()) {
      // Common options wait for their own section, or they would be repeated under each command
      // that takes them.
      if (!option.IsCommon() && option.Commands.Contains(spec.Which)) page += OptionEntry(option);
    }
  }
  page += ".SH COMMON OPTIONS\n";
  for (const OptionSpec& option : OptionTable()) {
    if (option.IsCommon()) page += OptionEntry(option);
  }
  for (const HelpSection& section : HelpSections()) {
    std::string title = section.Title;
    // The cast comes first because toupper is undefined for a negative char.
    for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    page += ".SH " + title + "\n";
    for (const std::string& line : section.Lines) {
      // Only the first colon and space split a line: "A: b: c" gives the term A and the text "b:
      // c".
      std::size_t colon = line.find(": ");
      if (colon == std::string::npos) {
        page += ".PP\n" + Roff(line) + "\n";
      } else {
        page += ".TP\n\\fI" + Roff(line.substr(0, colon)) + "\\fR\n" + Roff(line.substr(colon + 2)) + "\n";
      }
    }
  }
  return page;
}

}  // namespace app

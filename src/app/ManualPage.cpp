/*
 * Writes the manual page as roff source from the command table, the option table and the help
 * sections, so a new row there appears on the page without a change here. The page is one string
 * built from top to bottom: synopsis, each command with its own options, the common options once,
 * then the help sections. Roff escapes help text before it is placed between the macros, which are
 * written as they are.
 */
#include "app/ManualPage.h"

#include <cctype>

#include "app/CommandHelp.h"
#include "app/OptionTable.h"
#include "engine/BuildConfig.h"

namespace app {

namespace {

// Text as roff reads it: backslashes and dashes escaped, and no line that starts with a
// control character.
std::string Roff(const std::string& text) {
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
  // The \& prints nothing but keeps the dot or quote from being read as a request: ".5 hours"
  // becomes "\&.5 hours". Just the start of the whole text is checked, so callers pass single
  // lines.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

// The line breaks matter: .TP takes the next line as the tag and what follows as its indented
// text. The help option alone also shows its short form.
std::string OptionEntry(const OptionSpec& option) {
  std::string label = option.Name == "help" ? "\\-h, \\-\\-help" : "\\-\\-" + Roff(option.Name);
  std::string text = ".TP\n\\fB" + label + "\\fR";
  if (option.TakesValue()) text += " \\fI" + Roff(option.ValueName) + "\\fR";
  return text + "\n" + Roff(option.Help) + "\n";
}

}  // namespace

std::string ManualPage() {
  std::string page = ".TH CRAFTER 6 \"\" \"Idle Crafter " + std::string(engine::build::Version) + "\" \"Games\"\n";
  page += ".SH NAME\ncrafter \\- an idle crafting game\n.SH SYNOPSIS\n";
  bool first = true;
  for (const CommandSpec& spec : CommandTable()) {
    if (!first) page += ".br\n";
    first = false;
    // The name play stands in brackets because the program runs play when no command is given.
    page += spec.Which == Command::Play ? ".B crafter\n[\\fBplay\\fR] [\\fIOPTIONS\\fR]\n"
                                        : ".B crafter " + Roff(spec.Name) + "\n[\\fIOPTIONS\\fR]\n";
  }
  page += ".br\n.B crafter\n\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR | \\fICOMMAND\\fR \\fB\\-\\-help\\fR\n";
  page += ".SH DESCRIPTION\n" + Roff(ProgramSummary()) + "\n.PP\n" +
          Roff("An option's value may follow it as the next argument or after '=' (--hours=2); '--' ends the "
               "options. The common options may stand before or after the command.") +
          "\n.SH COMMANDS\n";
  for (const CommandSpec& spec : CommandTable()) {
    page += ".SS " + Roff(spec.Name) + "\n" + Roff(spec.Description) + "\n";
    for (const OptionSpec& option : OptionTable()) {
      // Common options are left out here, or they would be repeated under each command that takes
      // them.
      if (!option.IsCommon() && option.Commands.Contains(spec.Which)) page += OptionEntry(option);
    }
  }
  page += ".SH COMMON OPTIONS\n";
  for (const OptionSpec& option : OptionTable()) {
    if (option.IsCommon()) page += OptionEntry(option);
  }
  for (const HelpSection& section : HelpSections()) {
    std::string title = section.Title;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold.
    for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    page += ".SH " + title + "\n";
    for (const std::string& line : section.Lines) {
      // The first ": " splits a line into a term and its text, so "a: b: c" gives "a" and "b: c".
      // A line without one becomes a plain paragraph.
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

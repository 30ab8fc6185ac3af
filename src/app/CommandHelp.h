// The words of the help that are not options: what the program is, where it keeps its files,
// what it reads from the environment, what its exit status means. The terminal's help and
// the manual page are both written from these and from the option table.
#pragma once

#include <string>
#include <vector>

namespace app {

struct HelpSection {
  // --help keeps to what a user needs at the terminal; the manual page has every section.
  enum Reach { Everywhere, ManualOnly };
  std::string Title;
  // Paragraphs; a line of the form "TERM: text" is a term and its meaning.
  std::vector<std::string> Lines;
  Reach Where = Everywhere;
};

// One line: what the program is.
const std::string& ProgramSummary();
const std::vector<HelpSection>& HelpSections();
// How option values are written, in a sentence or two.
const std::string& OptionNotes();
// What --version prints: the GNU form of name and version, copyright and licence.
std::string VersionText();
// Breaks text into lines of at most `width` columns, each after `indent` spaces.
std::string WrapText(const std::string& text, std::size_t indent, std::size_t width = 79);

}  // namespace app

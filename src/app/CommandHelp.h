// The words of the help that are not options: what the program is, where it keeps its files,
// what it reads from the environment, what its exit status means. The terminal's help and
// the manual page are both written from these and from the option table.
#pragma once

#include <string>
#include <vector>

namespace app {

struct HelpSection {
  std::string Title;
  // Paragraphs; a line of the form "TERM: text" is a term and its meaning.
  std::vector<std::string> Lines;
};

// One line: what the program is.
const std::string& ProgramSummary();
const std::vector<HelpSection>& HelpSections();
// Breaks text into lines of at most `width` columns, each after `indent` spaces.
std::string WrapText(const std::string& text, std::size_t indent, std::size_t width = 79);

}  // namespace app

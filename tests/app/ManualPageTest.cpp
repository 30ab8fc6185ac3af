#include "app/ManualPage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/CommandHelp.h"
#include "ShellCommand.h"
#include "app/OptionTable.h"

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The page's words as a reader sees them: fonts switched off and roff's escapes undone.
std::string PlainWords(std::string page) {
  for (const char* font : {"\\fB", "\\fI", "\\fR"}) ReplaceAll(page, font, "");
  ReplaceAll(page, "\\-", "-");
  ReplaceAll(page, "\\&", "");
  ReplaceAll(page, "\\e", "\\");
  return page;
}

// The manual page and --help come from the same tables: every command, every option and
// every note of the help is on the page in the same words.
TEST(ManualPageTest, SaysWhatTheHelpSays) {
  std::string page = app::ManualPage();
  ASSERT_EQ(page.rfind(".TH CRAFTER 6 ", 0), 0u) << "a page of the games section";
  std::string words = PlainWords(page);
  EXPECT_NE(words.find(app::ProgramSummary()), std::string::npos);
  for (const app::CommandSpec& command : app::CommandTable()) {
    EXPECT_NE(words.find(".SS " + command.Name + "\n" + command.Description), std::string::npos) << command.Name;
  }
  for (const app::OptionSpec& option : app::OptionTable()) {
    EXPECT_NE(words.find("--" + option.Name), std::string::npos) << option.Name;
    EXPECT_NE(words.find(option.Help), std::string::npos) << option.Name;
  }
  for (const app::HelpSection& section : app::HelpSections()) {
    for (const std::string& line : section.Lines) {
      std::size_t colon = line.find(": ");
      std::string tail = colon == std::string::npos ? line : line.substr(colon + 2);
      EXPECT_NE(words.find(tail), std::string::npos) << line;
    }
  }
}

// groff reads the page without a single warning, so `man crafter` shows it as written.
TEST(ManualPageTest, GroffReadsItWithoutWarnings) {
  if (access("/usr/bin/groff", X_OK) != 0) GTEST_SKIP() << "Skipped: no groff to read the page";
  std::string path = std::string(CRAFTER_TEST_OUTPUT_DIR) + "/crafter-" + std::to_string(::getpid()) + ".6";
  std::system(("mkdir -p " + std::string(CRAFTER_TEST_OUTPUT_DIR)).c_str());
  std::ofstream(path) << app::ManualPage();
  testing_shell::CommandOutput groff = testing_shell::RunShell("groff -man -Tutf8 -ww -z " + path + " 2>&1");
  EXPECT_EQ(groff.Status, 0);
  EXPECT_EQ(groff.Text, "");
  std::remove(path.c_str());
}

}  // namespace

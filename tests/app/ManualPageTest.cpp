#include "app/ManualPage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandHelp.h"
#include "ShellCommand.h"
#include "app/CommandLine.h"
#include "app/OptionTable.h"
#include "app/SaveCommand.h"
#include "engine/BuildConfig.h"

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
  std::string page = app::ManualPage("2027-01-04");
  ASSERT_EQ(page.rfind(".TH CRAFTER 6 \"2027\\-01\\-04\" ", 0), 0u) << "a page of the games section, with its date";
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

// The sections a reader of a manual page looks for, each once and in the usual order, and a
// synopsis line for each of the save's actions.
TEST(ManualPageTest, HasTheUsualSectionsAndEverySaveAction) {
  const std::string page = PlainWords(app::ManualPage("2027-01-04"));
  const char* sections[] = {"NAME", "SYNOPSIS", "DESCRIPTION", "COMMANDS", "COMMON OPTIONS", "FILES", "ENVIRONMENT",
                            "EXIT STATUS", "KEYS", "EXAMPLES", "SEE ALSO"};
  std::size_t previous = 0;
  for (const char* section : sections) {
    const std::string heading = std::string(".SH ") + section + "\n";
    const std::size_t at = page.find(heading);
    ASSERT_NE(at, std::string::npos) << section;
    EXPECT_EQ(page.find(heading, at + 1), std::string::npos) << section << " twice";
    EXPECT_GT(at, previous) << section << " out of order";
    previous = at;
  }
  for (const app::SaveAction& action : app::SaveActions()) {
    std::string line = ".B crafter save " + action.Name + "\n";
    if (!action.OperandName.empty()) line += action.OperandName + " ";
    EXPECT_NE(page.find(line + "[OPTIONS]"), std::string::npos) << action.Name;
  }
  EXPECT_NE(page.find(".TP\n3\ncrafter sim --check: a pacing goal"), std::string::npos) << "exit status 3 is explained";
}

// Every example on the page is a command line the program accepts as written.
TEST(ManualPageTest, EveryExampleParses) {
  for (const app::HelpSection& section : app::HelpSections()) {
    if (section.Title != "Examples") continue;
    ASSERT_FALSE(section.Lines.empty());
    for (const std::string& line : section.Lines) {
      std::string command = line.substr(0, line.find(": "));
      command = command.substr(0, command.find(" >"));
      std::istringstream words(command);
      std::vector<std::string> arguments;
      for (std::string word; words >> word;) arguments.push_back(word);
      ASSERT_FALSE(arguments.empty());
      EXPECT_EQ(arguments[0], "crafter") << line;
      const app::ParseResult parsed = app::ParseCommandLine({arguments.begin() + 1, arguments.end()});
      EXPECT_TRUE(parsed.Line) << line << ": " << parsed.Error;
    }
    return;
  }
  ADD_FAILURE() << "no Examples section";
}

// man renders the page as it is installed, compressed, with every section in its output.
TEST(ManualPageTest, ManRendersTheInstalledPage) {
  if (access("/usr/bin/man", X_OK) != 0) GTEST_SKIP() << "Skipped: no man to render the page";
  const std::string page = std::string(engine::build::BuildDirectory) + "/packaging/crafter.6.gz";
  ASSERT_EQ(access(page.c_str(), R_OK), 0) << page << " is made by the build";
  testing_shell::CommandOutput shown = testing_shell::RunShell("MANWIDTH=100 man -l " + page + " 2>&1 | col -b");
  EXPECT_EQ(shown.Status, 0) << shown.Text;
  for (const char* section : {"EXIT STATUS", "ENVIRONMENT", "FILES", "KEYS", "EXAMPLES", "SEE ALSO"}) {
    EXPECT_NE(shown.Text.find(std::string("\n") + section + "\n"), std::string::npos) << section << "\n" << shown.Text;
  }
}

// groff reads the page without a single warning, so `man crafter` shows it as written.
TEST(ManualPageTest, GroffReadsItWithoutWarnings) {
  if (access("/usr/bin/groff", X_OK) != 0) GTEST_SKIP() << "Skipped: no groff to read the page";
  std::string path = std::string(CRAFTER_TEST_OUTPUT_DIR) + "/crafter-" + std::to_string(::getpid()) + ".6";
  std::system(("mkdir -p " + std::string(CRAFTER_TEST_OUTPUT_DIR)).c_str());
  std::ofstream(path) << app::ManualPage("2027-01-04");
  testing_shell::CommandOutput groff = testing_shell::RunShell("groff -man -Tutf8 -ww -z " + path + " 2>&1");
  EXPECT_EQ(groff.Status, 0);
  EXPECT_EQ(groff.Text, "");
  std::remove(path.c_str());
}

}  // namespace

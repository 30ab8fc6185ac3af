// The bash completion as bash itself runs it: the script the build wrote is sourced, bash's
// `complete -p` must show it bound to crafter, and the completion function is called on the
// words of a half-typed command line, as bash does on Tab.
#include "app/ShellCompletion.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "../game/GameTestSupport.h"
#include "ShellCommand.h"
#include "engine/BuildConfig.h"

namespace {

namespace fs = std::filesystem;

// Single quotes keep the shell from expanding anything inside. A quote in the text closes the
// string, adds an escaped quote and opens it again, so a'b becomes 'a'\''b'. Calls may be nested,
// one level for each shell that will read the text.
std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Built on the first call and kept until the program ends, so callers may hold the reference.
const std::string& InstalledScript() {
  static const std::string path = std::string(engine::build::BuildDirectory) + "/packaging/completion/crafter";
  return path;
}

// What bash offers for the words typed so far; the last word is the one being completed.
std::set<std::string> Offered(const std::string& words, const fs::path& folder) {
  // The split is on whitespace alone, so a word here cannot hold a space, and an empty word has to
  // be spelled ''.
  std::istringstream split(words);
  std::string list;
  int count = 0;
  for (std::string word; split >> word; ++count) list += " " + Quote(word == "''" ? "" : word);
  // COMP_CWORD counts from 0: "crafter sim --h" has three words and gives 2, the index of --h. At
  // least one word is needed, or the index would be -1. The cd makes relative file names complete
  // from the test's folder.
  const std::string script = "source " + Quote(InstalledScript()) + "; cd " + Quote(folder.string()) +
                             "; COMP_WORDS=(" + list + "); COMP_CWORD=" + std::to_string(count - 1) +
                             "; _crafter; printf '%s\\n' \"${COMPREPLY[@]}\"";
  // Two shells read this line: the one popen starts strips the outer quotes, and bash then strips
  // the inner ones. Error messages join the output, so they turn up among the offered words.
  const testing_shell::CommandOutput out = testing_shell::RunShell("bash -c " + Quote(script) + " 2>&1");
  std::set<std::string> offered;
  std::istringstream lines(out.Text);
  for (std::string line; std::getline(lines, line);) {
    // With an empty COMPREPLY, printf still prints one blank line; skipping it leaves an empty set
    // when nothing is offered.
    if (!line.empty()) offered.insert(line);
  }
  return offered;
}

TEST(ShellCompletion, BashBindsItToCrafter) {
  ASSERT_EQ(access(InstalledScript().c_str(), R_OK), 0) << InstalledScript() << " is made by the build";
  std::ifstream file(InstalledScript());
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_EQ(text.str(), app::BashCompletion()) << "the build wrote what the table says";
  // The && lets `complete -p` run only if sourcing succeeded, so a status of 0 vouches for both.
  const testing_shell::CommandOutput bound =
      testing_shell::RunShell("bash -c " + Quote("source " + Quote(InstalledScript()) + " && complete -p crafter") + " 2>&1");
  EXPECT_EQ(bound.Status, 0) << bound.Text;
  EXPECT_EQ(bound.Text, "complete -F _crafter crafter\n");
}

TEST(ShellCompletion, CompletesCommandsOptionsChoicesAndFiles) {
  game::testing::TemporaryFolder folder;
  // Both names start with s, so "--data-dir s" shows whether files are filtered out.
  fs::create_directories(folder.Path() / "saves");
  std::ofstream(folder.Path() / "stats.csv") << "x";
  struct Case {
    const char* Words;
    std::set<std::string> Wanted;      // each of these is offered
    std::set<std::string> NotWanted;   // none of these is
    const char* Why;
  };
  // The words of "--out = st" stand apart because Offered does not split at '=' as bash does;
  // COMP_CWORD is then 4.
  const Case cases[] = {
      {"crafter s", {"sim", "shot", "save"}, {"play"}, "the commands"},
      {"crafter ''", {"play", "sim", "shot", "save"}, {}, "every command on an empty word"},
      {"crafter sim --h", {"--hours", "--help"}, {"--frames"}, "the command's own options and the common ones"},
      {"crafter shot --f", {"--frames"}, {"--frame"}, "shot's options, not sim's"},
      {"crafter --data-dir saves sim --q", {"--quiet"}, {}, "an option's value before the command is no command"},
      {"crafter sim --bot ''", {"classic", "loop"}, {}, "an option's choices"},
      {"crafter sim --plot-time l", {"log", "linear"}, {}, "choices that share a start"},
      {"crafter sim --out st", {"stats.csv"}, {}, "a file after an option that writes one"},
      {"crafter sim --out = st", {"stats.csv"}, {}, "a file after --out= (bash splits at the '=')"},
      {"crafter --data-dir s", {"saves"}, {"stats.csv"}, "only folders after --data-dir"},
      {"crafter sim --hours ''", {}, {"sim", "--hours"}, "nothing to offer for a number"},
      {"crafter save ''", {"list", "restore", "export", "import"}, {}, "the save's actions"},
      {"crafter save export st", {"stats.csv"}, {}, "a file after export"},
      {"crafter save list ''", {}, {"list", "export"}, "nothing after an action that takes no operand"},
  };
  // A word offered but named in neither set passes; it shows only in another check's failure
  // message.
  for (const Case& c : cases) {
    const std::set<std::string> offered = Offered(c.Words, folder.Path());
    std::string shown;
    for (const std::string& word : offered) shown += word + " ";
    for (const std::string& word : c.Wanted) EXPECT_TRUE(offered.count(word)) << c.Why << ": " << word << " in " << shown;
    for (const std::string& word : c.NotWanted) EXPECT_FALSE(offered.count(word)) << c.Why << ": " << word << " in " << shown;
  }
}

}  // namespace

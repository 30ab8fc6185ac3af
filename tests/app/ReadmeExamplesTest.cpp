// Every `crafter shot` example and every button id the README shows works as written: the
// README is where a new user copies commands from, so a renamed button must fail here first.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/BuildConfig.h"

namespace {

namespace fs = std::filesystem;

std::string ReadReadme() {
  // The content folder sits beside the README at the top of the source tree.
  const fs::path readme = fs::path(engine::build::ContentDirectory).parent_path() / "README.md";
  std::ifstream in(readme);
  EXPECT_TRUE(in) << readme;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The argument lists of the `crafter shot` lines inside the README's code blocks, without the
// synopsis lines (which show their options in brackets).
std::vector<std::string> ShotExamples(const std::string& readme) {
  std::vector<std::string> examples;
  std::istringstream lines(readme);
  bool inBlock = false;
  for (std::string line; std::getline(lines, line);) {
    const std::string trimmed = line.substr(std::min(line.find_first_not_of(' '), line.size()));
    if (trimmed.rfind("```", 0) == 0) {
      inBlock = !inBlock;
      continue;
    }
    if (inBlock && trimmed.rfind("crafter shot ", 0) == 0 && trimmed.find('[') == std::string::npos) {
      examples.push_back(trimmed.substr(std::string("crafter ").size()));
    }
  }
  return examples;
}

// The button ids the README's prose names in code spans, such as `MultiplierButton`.
std::set<std::string> NamedButtonIds(const std::string& readme) {
  std::set<std::string> ids;
  const std::regex span("`([A-Za-z_]+(/[A-Za-z_]+)*Button)`");
  for (auto it = std::sregex_iterator(readme.begin(), readme.end(), span); it != std::sregex_iterator(); ++it) {
    ids.insert((*it)[1].str());
  }
  return ids;
}

struct Outcome {
  int Status = -1;
  std::string Text;
};

Outcome RunCrafter(const std::string& arguments) {
  Outcome out;
  const std::string command = std::string(CRAFTER_BINARY) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) out.Text += buffer;
  out.Status = WEXITSTATUS(pclose(pipe));
  return out;
}

// The example with its picture sent into a scratch folder instead of the working folder.
std::string WithOutIn(const std::string& example, const fs::path& folder) {
  std::istringstream words(example);
  std::string rebuilt;
  bool nextIsOut = false;
  for (std::string word; words >> word;) {
    if (nextIsOut) word = (folder / fs::path(word).filename()).string();
    nextIsOut = word == "--out";
    rebuilt += (rebuilt.empty() ? "" : " ") + word;
  }
  return rebuilt;
}

// The same example without its presses and keys, its picture named apart: what the example
// must differ from to show what it says.
std::string WithoutPresses(const std::string& example) {
  std::istringstream words(example);
  std::string rebuilt;
  bool skipNext = false;
  for (std::string word; words >> word;) {
    if (skipNext) {
      skipNext = false;
      continue;
    }
    if (word == "--press" || word == "--key") {
      skipNext = true;
      continue;
    }
    if (word.size() > 4 && word.substr(word.size() - 4) == ".png") word = word.substr(0, word.size() - 4) + "-unpressed.png";
    rebuilt += (rebuilt.empty() ? "" : " ") + word;
  }
  return rebuilt;
}

std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

class ReadmeExamples : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("crafter-readme-" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
};

TEST_F(ReadmeExamples, EveryShotExampleRunsAndWritesItsPicture) {
  const std::vector<std::string> examples = ShotExamples(ReadReadme());
  ASSERT_FALSE(examples.empty()) << "the README shows how to drive the screen";
  for (const std::string& example : examples) {
    SCOPED_TRACE(example);
    const std::string arguments = WithOutIn(example, folder);
    Outcome out = RunCrafter(arguments);
    EXPECT_EQ(out.Status, 0) << out.Text;
    // An example shows what its presses do: its picture is not the one without them.
    const std::string unpressed = WithoutPresses(arguments);
    ASSERT_EQ(RunCrafter(unpressed).Status, 0) << unpressed;
    std::string picture;
    std::istringstream words(arguments);
    for (std::string word; words >> word;) {
      if (word.size() > 4 && word.substr(word.size() - 4) == ".png") picture = word;
    }
    const fs::path pressedFile = picture;
    const fs::path unpressedFile = picture.substr(0, picture.size() - 4) + "-unpressed.png";
    // The one example that shows a dialog opened and closed again: the screen as it was.
    if (pressedFile.filename() == "closed.png") {
      EXPECT_TRUE(FileText(pressedFile) == FileText(unpressedFile)) << "Escape leaves the screen as it was";
      continue;
    }
    EXPECT_TRUE(FileText(pressedFile) != FileText(unpressedFile)) << "the presses change nothing that is seen";
  }
}

TEST_F(ReadmeExamples, EveryButtonIdTheTextNamesCanBePressed) {
  const std::set<std::string> ids = NamedButtonIds(ReadReadme());
  ASSERT_FALSE(ids.empty());
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    Outcome out = RunCrafter("shot --out " + (folder / "pressed.png").string() + " --press " + id);
    EXPECT_EQ(out.Status, 0) << out.Text;
  }
}

}  // namespace

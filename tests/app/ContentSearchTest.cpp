#include "app/ContentSearch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ShellCommand.h"
#include "engine/BuildConfig.h"

namespace fs = std::filesystem;

namespace {

// A small tree with the places a program looks in: an installed prefix with its content, a
// program folder without any, a build folder with a source content beside it, and two data
// folders of which only one holds the game.
class ContentSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("crafter-content-search-" + std::to_string(::getpid()));
    fs::remove_all(root);
    for (const char* folder : {"prefix/bin", "prefix/share/idle-crafter/sheets", "bare/bin", "build",
                               "source/content/sheets", "data-a", "data-b/idle-crafter/sheets", "sheets-only"}) {
      fs::create_directories(root / folder);
    }
  }
  void TearDown() override { fs::remove_all(root); }

  std::string At(const std::string& relative) const { return (root / relative).lexically_normal().string(); }

  app::ContentSearchInputs Inputs(const std::string& program) const {
    app::ContentSearchInputs inputs;
    inputs.ExecutablePath = program.empty() ? "" : At(program);
    inputs.BuildDirectory = At("build");
    inputs.SourceContent = At("source/content");
    inputs.ContentFromBinary = "../share/idle-crafter";
    inputs.DataDirectories = At("data-a") + ":" + At("data-b");
    return inputs;
  }

  fs::path root;
};

TEST_F(ContentSearchTest, EachPlaceIsTriedInOrder) {
  struct Case {
    const char* Why;
    std::string Program;
    std::string Sheets;
    std::string DataDirectories;  // "-" keeps the fixture's two folders
    std::string Expected;         // relative to the fixture, or empty for "not found"
  };
  const std::vector<Case> cases = {
      {"--sheets wins over an install", "prefix/bin/crafter", "sheets-only", "-", "sheets-only"},
      {"an install finds share/idle-crafter beside its bin", "prefix/bin/crafter", "", "-",
       "prefix/share/idle-crafter"},
      {"a program in its build folder uses the source content", "build/crafter", "", "-", "source/content"},
      {"a program with no path of its own (the browser build) uses the build's content", "", "", "-",
       "source/content"},
      {"a program elsewhere falls back to $XDG_DATA_DIRS, skipping folders without the game", "bare/bin/crafter",
       "", "-", "data-b/idle-crafter"},
      {"relative entries of $XDG_DATA_DIRS are ignored, so the working folder never decides", "bare/bin/crafter", "",
       "data-b:" + At("nowhere"), ""},
  };
  for (const Case& entry : cases) {
    app::ContentSearchInputs inputs = Inputs(entry.Program);
    inputs.SheetsOption = entry.Sheets.empty() ? "" : At(entry.Sheets);
    if (entry.DataDirectories != "-") inputs.DataDirectories = entry.DataDirectories;
    // A relative entry would resolve against the fixture if the search used the working folder.
    fs::path previous = fs::current_path();
    fs::current_path(root);
    app::ContentSearchResult result = app::FindContentDirectory(inputs);
    fs::current_path(previous);
    if (entry.Expected.empty()) {
      EXPECT_EQ(result.Directory, "") << entry.Why;
      EXPECT_FALSE(result.Error.empty()) << entry.Why;
    } else {
      EXPECT_EQ(fs::path(result.Directory).lexically_normal(), fs::path(At(entry.Expected))) << entry.Why;
      EXPECT_EQ(result.Error, "") << entry.Why;
    }
  }
}

TEST_F(ContentSearchTest, NothingFoundIsOneLineNamingEveryPlace) {
  app::ContentSearchInputs inputs = Inputs("bare/bin/crafter");
  inputs.DataDirectories = "";  // unset: the standard list
  app::ContentSearchResult result = app::FindContentDirectory(inputs);
  ASSERT_EQ(result.Directory, "");
  EXPECT_EQ(result.Error.find('\n'), std::string::npos) << result.Error;
  for (const std::string& place : {At("bare/share/idle-crafter"), std::string("/usr/local/share/idle-crafter"),
                                   std::string("/usr/share/idle-crafter")}) {
    EXPECT_NE(result.Error.find(place), std::string::npos) << place << " in " << result.Error;
  }
  EXPECT_EQ(result.Looked.size(), 3u);
  EXPECT_NE(result.Error.find("--sheets"), std::string::npos) << "the line says how to name a folder";
}

TEST_F(ContentSearchTest, SheetsThatAreNoFolderAreRefused) {
  app::ContentSearchInputs inputs = Inputs("prefix/bin/crafter");
  inputs.SheetsOption = At("no-such-folder");
  app::ContentSearchResult result = app::FindContentDirectory(inputs);
  EXPECT_EQ(result.Directory, "");
  EXPECT_EQ(result.Error, "--sheets: " + At("no-such-folder") + " is not a folder");
}

// The program copied out of its build folder, with no install and no data folders, has no
// content: it says so in one line on standard error and stops with status 1.
TEST_F(ContentSearchTest, ProgramWithoutContentStopsWithStatusOne) {
  fs::copy_file(CRAFTER_BINARY, root / "bare/bin/crafter");
  for (const char* command : {"shot --out x.png", "sim --hours 1"}) {
    std::string line = "cd " + At("bare") + " && XDG_DATA_DIRS=" + At("data-a") + " ASAN_OPTIONS=detect_leaks=0 " +
                       At("bare/bin/crafter") + " " + command + " 2>&1 >/dev/null";
    testing_shell::CommandOutput run = testing_shell::RunShell(line);
    EXPECT_EQ(run.Status, 1) << command << "\n" << run.Text;
    EXPECT_EQ(run.Text, "crafter: cannot find the game's content (a folder with sheets/ and sprites/); looked in " +
                        At("bare/share/idle-crafter") + ", " + At("data-a") +
                        "/idle-crafter; --sheets DIR names another\n")
        << command;
  }
}

}  // namespace

// The inputs of this very process: a program in the build folder (as the tests are) learns
// the source content from the file the build left beside it, not from a path compiled in.
TEST(ContentSearchInputsTest, AProgramInItsBuildFolderReadsTheSourceContentFromTheFileBesideIt) {
  const app::ContentSearchInputs inputs = app::CurrentContentSearchInputs("");
  const fs::path folder = fs::path(inputs.ExecutablePath).parent_path();
  ASSERT_TRUE(fs::exists(folder / engine::build::SourceContentMarker)) << folder;
  EXPECT_EQ(inputs.BuildDirectory, folder.string());
  EXPECT_TRUE(fs::equivalent(inputs.SourceContent, engine::build::ContentDirectory)) << inputs.SourceContent;
  EXPECT_EQ(fs::path(app::FindContentDirectory(inputs).Directory), fs::path(inputs.SourceContent));
}


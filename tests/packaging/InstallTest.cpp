// The game as a user installs it: `cmake --install --strip` into a scratch DESTDIR, then the
// installed program run from elsewhere, and the desktop's own checkers on the installed
// desktop entry and AppStream metadata.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "../app/ShellCommand.h"
#include "engine/BuildConfig.h"

namespace fs = std::filesystem;

namespace {

using testing_shell::CommandOutput;

// Both output streams: a failing checker says why on either.
CommandOutput RunShell(const std::string& command) { return testing_shell::RunShell(command + " 2>&1"); }

std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

bool HaveProgram(const std::string& name) { return RunShell("command -v " + name + " >/dev/null").Status == 0; }

// Width and height from a PNG's header, or 0 x 0 when the file is no PNG.
std::pair<int, int> PngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
  auto read = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
  return {read(16), read(20)};
}

// One install for the whole suite: it is the slow part, and every test reads the same tree.
class InstallTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch = fs::temp_directory_path() / ("crafter-install-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch / "elsewhere");
    installed = RunShell("DESTDIR=" + Quote(scratch / "root") + " " + Quote(CRAFTER_CMAKE_COMMAND) +
                         " --install " + Quote(engine::build::BuildDirectory) + " --strip --prefix /usr");
  }
  static void TearDownTestSuite() { fs::remove_all(scratch); }

  static fs::path Root() { return scratch / "root"; }
  static fs::path Program() { return Root() / "usr/games/crafter"; }

  static fs::path scratch;
  static CommandOutput installed;
};

fs::path InstallTest::scratch;
CommandOutput InstallTest::installed;

TEST_F(InstallTest, InstallsEveryFileWhereTheDesktopLooks) {
  ASSERT_EQ(installed.Status, 0) << installed.Text;
  const std::string id = engine::build::AppPackageIdentifier;
  std::set<std::string> expected = {
      "usr/games/crafter",
      "usr/share/idle-crafter/screenshots/main.png",
      "usr/share/applications/" + id + ".desktop",
      "usr/share/metainfo/" + id + ".metainfo.xml",
      "usr/share/icons/hicolor/scalable/apps/" + id + ".svg",
      "usr/share/icons/hicolor/48x48/apps/" + id + ".png",
      "usr/share/icons/hicolor/128x128/apps/" + id + ".png",
      "usr/share/icons/hicolor/256x256/apps/" + id + ".png",
      "usr/share/man/man6/crafter.6.gz",
      "usr/share/bash-completion/completions/crafter",
      "usr/share/doc/idle-crafter/copyright",
      "usr/share/doc/idle-crafter/changelog.gz",
  };
  // Every content file but the designers' notes.
  const fs::path content = engine::build::ContentDirectory;
  for (const auto& entry : fs::recursive_directory_iterator(content)) {
    if (!entry.is_regular_file() || entry.path().filename() == "README.md") continue;
    expected.insert("usr/share/idle-crafter/" + fs::relative(entry.path(), content).string());
  }
  std::set<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(Root())) {
    if (!entry.is_directory()) found.insert(fs::relative(entry.path(), Root()).string());
  }
  EXPECT_EQ(found, expected);

  EXPECT_TRUE((fs::status(Program()).permissions() & fs::perms::others_exec) != fs::perms::none);
  for (int size : {48, 128, 256}) {
    std::string name = std::to_string(size) + "x" + std::to_string(size);
    EXPECT_EQ(PngSize(Root() / ("usr/share/icons/hicolor/" + name + "/apps/" + id + ".png")),
              std::make_pair(size, size));
  }
  EXPECT_EQ(PngSize(Root() / "usr/share/idle-crafter/screenshots/main.png"), std::make_pair(540, 960));

  CommandOutput manual = RunShell("gzip -dc " + Quote(Root() / "usr/share/man/man6/crafter.6.gz"));
  EXPECT_EQ(manual.Text.rfind(".TH CRAFTER 6", 0), 0u) << manual.Text.substr(0, 200);
}

TEST_F(InstallTest, InstalledProgramRunsFromAnotherFolder) {
  ASSERT_EQ(installed.Status, 0) << installed.Text;
  // No data folders: the program must find its content beside itself, in the DESTDIR tree.
  std::string run = "cd " + Quote(scratch / "elsewhere") + " && XDG_DATA_DIRS=" + Quote(scratch / "nowhere") +
                    " ASAN_OPTIONS=detect_leaks=0 " + Quote(Program());
  CommandOutput version = RunShell(run + " --version");
  EXPECT_EQ(version.Status, 0) << version.Text;
  EXPECT_EQ(version.Text.rfind("crafter ", 0), 0u) << version.Text;

  CommandOutput shot = RunShell(run + " shot --frames 3 --out shot.png");
  EXPECT_EQ(shot.Status, 0) << shot.Text;
  EXPECT_EQ(PngSize(scratch / "elsewhere/shot.png"), std::make_pair(540, 960)) << shot.Text;
}

// The installed program carries no debug information and no path of the machine it was
// built on: not the source tree, not the build folder.
TEST_F(InstallTest, TheInstalledProgramIsStrippedAndNamesNoBuildPath) {
  ASSERT_EQ(installed.Status, 0) << installed.Text;
  const CommandOutput sections = RunShell("readelf -S " + Quote(Program()));
  ASSERT_EQ(sections.Status, 0) << sections.Text;
  EXPECT_EQ(sections.Text.find(".debug_"), std::string::npos) << sections.Text;
  if (CRAFTER_SANITIZED_BUILD) GTEST_SKIP() << "Skipped: the sanitizers keep each global's source file for their reports";
  for (const std::string& path : {std::string(CRAFTER_SOURCE_DIR), std::string(engine::build::BuildDirectory)}) {
    const CommandOutput found = RunShell("strings -a " + Quote(Program()) + " | grep -F " + Quote(path));
    EXPECT_EQ(found.Text, "") << path;
  }
}

TEST_F(InstallTest, DesktopCheckersAcceptTheInstalledFiles) {
  ASSERT_EQ(installed.Status, 0) << installed.Text;
  const std::string id = engine::build::AppPackageIdentifier;
  // scripts/setup installs both (Debian desktop-file-utils and appstream).
  ASSERT_TRUE(HaveProgram("desktop-file-validate") && HaveProgram("appstreamcli"));
  CommandOutput desktop = RunShell("desktop-file-validate " + Quote(Root() / ("usr/share/applications/" + id + ".desktop")));
  EXPECT_EQ(desktop.Status, 0) << desktop.Text;
  EXPECT_EQ(desktop.Text, "") << "warnings count too";
  CommandOutput metainfo =
      RunShell("appstreamcli validate --no-net " + Quote(Root() / ("usr/share/metainfo/" + id + ".metainfo.xml")));
  EXPECT_EQ(metainfo.Status, 0) << metainfo.Text;
}

}  // namespace

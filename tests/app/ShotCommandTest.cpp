#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ShotCommand.h"
#include "engine/BuildConfig.h"
#include "engine/runtime/Log.h"
#include "engine/storage/SqlitePreferenceStore.h"

namespace fs = std::filesystem;

namespace {

struct CommandOutput {
  int Status = -1;
  std::string Text;
};

CommandOutput RunShell(const std::string& command) {
  CommandOutput out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) out.Text += buffer;
  out.Status = WEXITSTATUS(pclose(pipe));
  return out;
}

CommandOutput RunCrafter(const std::string& arguments, const std::string& environment = "") {
  return RunShell(environment + " " + CRAFTER_BINARY + " " + arguments + " 2>&1");
}

fs::path Scratch(const std::string& name) {
  fs::path folder = fs::temp_directory_path() / ("crafter-app-" + std::to_string(::getpid())) / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// A copy of the shipped content with one line of the generator sheet replaced.
fs::path BrokenContent(const fs::path& where) {
  fs::copy(engine::build::ContentDirectory, where, fs::copy_options::recursive);
  fs::path sheet = where / "sheets" / "generators.csv";
  std::ifstream in(sheet);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  size_t secondLine = text.find('\n') + 1;
  size_t end = text.find('\n', secondLine);
  std::ofstream(sheet) << text.substr(0, secondLine) << "wood,1,0,wood:1,,,,vimble:4,,,1.1,,wood,true,true,false"
                       << text.substr(end);
  return where;
}

bool IsPng(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  return in && std::string(signature + 1, 3) == "PNG";
}

}  // namespace

TEST(ShotCommandTest, WritesAPictureOfTheRealScene) {
  fs::path folder = Scratch("shot");
  engine::LogCapture quiet;
  app::ShotSettings settings;
  settings.OutPath = (folder / "start.png").string();
  settings.Frames = 3;
  app::ShotResult result = app::TakeShot(settings);
  EXPECT_EQ(result.Status, 0) << result.Error;
  EXPECT_TRUE(IsPng(settings.OutPath));
}

TEST(ShotCommandTest, APressOfAButtonThatDoesNotExistFails) {
  fs::path folder = Scratch("press");
  engine::LogCapture quiet;
  app::ShotSettings settings;
  settings.OutPath = (folder / "press.png").string();
  settings.Presses = {"NoSuchButtonAnywhere"};
  app::ShotResult result = app::TakeShot(settings);
  EXPECT_EQ(result.Status, 2) << "a name that is nowhere is a mistake in the command";
  EXPECT_NE(result.Error.find("no button is named 'NoSuchButtonAnywhere'"), std::string::npos);
  EXPECT_FALSE(fs::exists(settings.OutPath)) << "no picture of something other than was asked for";
}

// A shot that fails writes nothing: neither the picture nor the player's save, which a
// good shot before it has written.
TEST(ShotCommandTest, AShotThatFailsLeavesTheSaveAsItWas) {
  fs::path folder = Scratch("fails");
  fs::path data = folder / "data";
  std::ofstream(folder / "taken") << "a file where a folder should be";
  fs::create_directories(folder / "a-folder");
  ASSERT_EQ(RunCrafter("shot --data-dir " + data.string() + " --out " + (folder / "first.png").string()).Status, 0);
  const fs::path store = data / "preferences.sqlite";
  ASSERT_TRUE(fs::exists(store));
  auto bytes = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string saved = bytes(store);

  struct Case {
    std::string Arguments;
    int Status;
    const char* Says;
  };
  const Case cases[] = {
      {"--press Nope --out " + (folder / "nope.png").string(), 2, "no button is named 'Nope'"},
      {"--press MultiplierButton --press Nope --out " + (folder / "nope.png").string(), 2,
       "no button is named 'Nope'"},
      {"--out " + (folder / "taken" / "shot.png").string(), 1, "is not a folder"},
      {"--out " + (folder / "a-folder").string(), 1, "it is a folder"},
  };
  for (const Case& c : cases) {
    CommandOutput out = RunCrafter("shot --data-dir " + data.string() + " " + c.Arguments);
    EXPECT_EQ(out.Status, c.Status) << c.Arguments << "\n" << out.Text;
    EXPECT_NE(out.Text.find(c.Says), std::string::npos) << out.Text;
    EXPECT_EQ(bytes(store), saved) << c.Arguments;
    EXPECT_FALSE(fs::exists(folder / "nope.png")) << c.Arguments;
  }
}

TEST(ShotCommandTest, ABrokenSheetIsShownAndTheSaveIsLeftAlone) {
  fs::path folder = Scratch("broken");
  fs::path content = BrokenContent(folder / "content");
  fs::path data = folder / "data";
  fs::path picture = folder / "failed.png";
  CommandOutput out = RunCrafter("shot --sheets " + content.string() + " --data-dir " + data.string() + " --out " +
                                 picture.string());
  EXPECT_EQ(out.Status, 1);
  EXPECT_NE(out.Text.find("generators.csv line 2, column ProductionSpeed: \"0\" must be greater than 0"),
            std::string::npos)
      << out.Text;
  EXPECT_TRUE(IsPng(picture)) << "the message is drawn too";
  // The store may exist (opening makes it) but holds nothing: no save ran.
  CommandOutput again = RunCrafter("sim --hours 0.001 --data-dir " + data.string() + " --out " +
                                   (folder / "stats.csv").string());
  EXPECT_EQ(again.Text.find("simulating"), std::string::npos) << "no shutdown time was stored: " << again.Text;
}

TEST(PlayCommandTest, WithoutADisplayItSaysSoInOneLine) {
  fs::path data = Scratch("nodisplay");
  CommandOutput out = RunCrafter("play --data-dir " + data.string(), "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(out.Status, 1);
  EXPECT_EQ(std::count(out.Text.begin(), out.Text.end(), '\n'), 1) << out.Text;
  EXPECT_NE(out.Text.find("crafter shot"), std::string::npos);
  EXPECT_NE(out.Text.find("crafter sim"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(data)) << "nothing is touched without a window";
}

// The window's game, stopped each way a desktop or a terminal stops a program (the desktop's
// stop, the terminal closing, Ctrl+\): the exit entry runs and the store is written before
// the process ends. The games run side by side on one virtual display.
TEST(PlayCommandTest, EveryStopSignalInTheWindowSavesBeforeTheGameEnds) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "Skipped: no xvfb-run to give the window a display";
  const char* signals[] = {"TERM", "HUP", "QUIT"};
  fs::path root = Scratch("signals");
  // The display libraries keep allocations for the life of the process; under the address
  // sanitizer the child must not count them as leaks of ours.
  std::string script;
  for (const char* name : signals) {
    script += "ASAN_OPTIONS=detect_leaks=0 " + std::string(CRAFTER_BINARY) + " play --data-dir " +
              (root / name).string() + " & game" + name + "=$!; ";
  }
  script += "sleep 3; ";
  for (const char* name : signals) script += std::string("kill -") + name + " $game" + name + "; ";
  for (const char* name : signals) script += std::string("wait $game") + name + "; echo " + name + "=$?; ";
  CommandOutput out = RunShell("xvfb-run -a sh -c '" + script + "' 2>&1");
  for (const char* name : signals) {
    SCOPED_TRACE(name);
    EXPECT_NE(out.Text.find(std::string(name) + "=0"), std::string::npos) << out.Text;
    auto opened = engine::SqlitePreferenceStore::Open((root / name / "preferences.sqlite").string());
    ASSERT_TRUE(opened.Store) << opened.Error;
    EXPECT_TRUE(opened.Store->HasKey("TimeShutdown_DoubleAsString")) << out.Text;
    EXPECT_EQ(opened.Store->GetInt("wood_Level", -1), 1);
  }
}

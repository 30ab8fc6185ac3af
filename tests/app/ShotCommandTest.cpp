#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ShellCommand.h"
#include "app/ShotCommand.h"
#include "engine/BuildConfig.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/storage/SqlitePreferenceStore.h"

namespace fs = std::filesystem;

namespace {

using testing_shell::CommandOutput;
using testing_shell::RunShell;

// The environment text goes before the program's name, so it can be a list of assignments or an
// `env` command that removes variables.
CommandOutput RunCrafter(const std::string& arguments, const std::string& environment = "") {
  return RunShell(environment + " " + CRAFTER_BINARY + " " + arguments + " 2>&1");
}

fs::path Scratch(const std::string& name) {
  fs::path folder = fs::temp_directory_path() / ("crafter-app-" + std::to_string(::getpid())) / name;
  // Asking for the same name again in one process gives an empty folder, so a name shared by two
  // tests would wipe the first one's files.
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
  std::ofstream(sheet) << text.substr(0, secondLine) << "wood,1,0,wood:1,,,,vimble:4,,,1.1,,wood,true,true,false,"
                       << text.substr(end);
  return where;
}

bool IsPng(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  // A PNG file starts with eight bytes, the second to fourth of which spell "PNG". A missing file
  // or one shorter than eight bytes fails the read and so counts as no picture.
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
  // Status 2 stands for a mistake in the command itself; the output paths that cannot be written,
  // in the next test, give 1.
  EXPECT_EQ(result.Status, 2) << "a name that is nowhere is a mistake in the command";
  EXPECT_NE(result.Error.find("no button is named 'NoSuchButtonAnywhere'"), std::string::npos);
  EXPECT_FALSE(fs::exists(settings.OutPath)) << "no picture of something other than was asked for";
}

// A shot that fails writes nothing: neither the picture nor the player's save, which a
// good shot before it has written.
TEST(ShotCommandTest, AShotThatFailsLeavesTheSaveAsItWas) {
  fs::path folder = Scratch("fails");
  fs::path data = folder / "data";
  // With a regular file named `taken`, a path such as `taken/shot.png` has no folder it could be
  // created in.
  std::ofstream(folder / "taken") << "a file where a folder should be";
  fs::create_directories(folder / "a-folder");
  // This shot has to succeed first, because it writes the save that every failing shot below is
  // compared with.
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
  // In the second case a button that exists is pressed before the one that does not, so the game
  // has already taken an input when the shot fails. The store must still have its old bytes.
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
  // SDL_VIDEODRIVER goes as well as the two display variables, since it could choose a driver that
  // needs no display and the game would then start.
  CommandOutput out = RunCrafter("play --data-dir " + data.string(), "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(out.Status, 1);
  EXPECT_EQ(std::count(out.Text.begin(), out.Text.end(), '\n'), 1) << out.Text;
  EXPECT_NE(out.Text.find("crafter shot"), std::string::npos);
  EXPECT_NE(out.Text.find("crafter sim"), std::string::npos);
  // Scratch made this folder empty, so a store or any other file in it would have come from the
  // refused start.
  EXPECT_TRUE(fs::is_empty(data)) << "nothing is touched without a window";
}

// The window's game, stopped each way a desktop or a terminal stops a program (the desktop's
// stop, the terminal closing, Ctrl+\): the exit entry runs and the store is written before
// the process ends. The games run side by side on one virtual display.
TEST(PlayCommandTest, EveryStopSignalInTheWindowSavesBeforeTheGameEnds) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "Skipped: no xvfb-run to give the window a display";
  // Each name serves as the argument of `kill`, the data folder and part of a shell variable, so
  // it must be valid as all three.
  const char* signals[] = {"TERM", "HUP", "QUIT"};
  fs::path root = Scratch("signals");
  // The display libraries keep allocations for the life of the process; under the address
  // sanitizer the child must not count them as leaks of ours.
  std::string script;
  for (const char* name : signals) {
    // For TERM this adds a start in the background and then `gameTERM=$!`, which keeps the process
    // id for the `kill` and `wait` lines.
    script += "ASAN_OPTIONS=detect_leaks=0 " + std::string(CRAFTER_BINARY) + " play --data-dir " +
              (root / name).string() + " & game" + name + "=$!; ";
  }
  // One pause serves all three games: a signal sent before a game is up would not test how a
  // running one stops.
  script += "sleep 3; ";
  for (const char* name : signals) script += std::string("kill -") + name + " $game" + name + "; ";
  // `wait` gives the game's own exit status, so a clean end prints "TERM=0", while a process
  // killed by the signal itself would print "TERM=143", which is 128 + 15.
  for (const char* name : signals) script += std::string("wait $game") + name + "; echo " + name + "=$?; ";
  // The single quotes leave `$!` and `$gameTERM` for the inner shell, where the games are started,
  // so the script must not contain a single quote.
  CommandOutput out = RunShell("xvfb-run -a sh -c '" + script + "' 2>&1");
  for (const char* name : signals) {
    SCOPED_TRACE(name);
    EXPECT_NE(out.Text.find(std::string(name) + "=0"), std::string::npos) << out.Text;
    auto opened = engine::SqlitePreferenceStore::Open((root / name / "preferences.sqlite").string());
    ASSERT_TRUE(opened.Store) << opened.Error;
    EXPECT_TRUE(opened.Store->HasKey("TimeShutdown_DoubleAsString")) << out.Text;
    // The default of -1 tells a missing key from a stored one; a new game that was saved has level
    // 1.
    EXPECT_EQ(opened.Store->GetInt("wood_Level", -1), 1);
  }
}

// A player's first start with no options: the save goes under $XDG_DATA_HOME, the log under
// $XDG_STATE_HOME, and the window carries the app id as its class and the game's icon, so
// the desktop matches it with the installed desktop entry.
TEST(PlayCommandTest, FirstStartKeepsSaveAndLogApartAndNamesItsWindow) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "Skipped: no xvfb-run to give the window a display";
  // Checked only once a display is known to be available, and a missing xprop then fails the test
  // instead of skipping it.
  ASSERT_EQ(access("/usr/bin/xprop", X_OK), 0) << "scripts/setup installs x11-utils";
  fs::path folder = Scratch("first-start");
  // The game's standard output is dropped, so what is searched comes from xprop and the error
  // streams. In the icon's format the inner shell turns `\$0x\$1` into `$0x$1`, which xprop fills
  // in as 256x256. The closing `wait` makes the game's exit status that of the script.
  std::string script = "XDG_DATA_HOME=" + (folder / "data").string() + " XDG_STATE_HOME=" +
                       (folder / "state").string() + " ASAN_OPTIONS=detect_leaks=0 " + std::string(CRAFTER_BINARY) +
                       " play >/dev/null & game=$!; sleep 3; xprop -name \"Idle Crafter\" WM_CLASS; "
                       // The icon's first two numbers are its width and height.
                       "xprop -name \"Idle Crafter\" -f _NET_WM_ICON 32c \"=\\$0x\\$1\\n\" _NET_WM_ICON; "
                       "kill -TERM $game; wait $game";
  CommandOutput out = RunShell("xvfb-run -a sh -c '" + script + "' 2>&1");
  EXPECT_EQ(out.Status, 0) << out.Text;
  const std::string id = engine::build::AppPackageIdentifier;
  // WM_CLASS holds two strings, the instance and the class, and both must be the app id.
  EXPECT_NE(out.Text.find("WM_CLASS(STRING) = \"" + id + "\", \"" + id + "\""), std::string::npos) << out.Text;
  EXPECT_NE(out.Text.find("_NET_WM_ICON(CARDINAL)=256x256"), std::string::npos) << out.Text;

  EXPECT_TRUE(fs::exists(folder / "data/idle-crafter/preferences.sqlite"));
  EXPECT_FALSE(fs::exists(folder / "data/idle-crafter/crafter.log")) << "the log is no data";
  std::ifstream log(folder / "state/idle-crafter/crafter.log");
  std::string first;
  ASSERT_TRUE(std::getline(log, first)) << "the log is under $XDG_STATE_HOME";
  // 2026-12-23T16:55:07Z info: ...
  ASSERT_GE(first.size(), 21u) << first;
  // The date takes 10 characters, the T one and the time 8, so the Z stands at index 19 and a
  // space at 20. The length check above makes these reads valid.
  EXPECT_EQ(first[4], '-') << first;
  EXPECT_EQ(first[10], 'T') << first;
  EXPECT_EQ(first.substr(19, 2), "Z ") << first;
}

TEST(ShotCommandTest, KeysGoInTurnWithPresses) {
  using app::ShotInput;
  fs::path folder = Scratch("keys");
  // The notation a shot leaves in its data folder: the settings store each choice at once.
  auto notationAfter = [&](const std::string& name, std::vector<ShotInput> inputs) {
    app::ShotSettings settings;
    settings.ContentDirectory = engine::build::ContentDirectory;
    settings.DataDirectory = (folder / name).string();
    settings.OutPath = (folder / (name + ".png")).string();
    settings.Inputs = std::move(inputs);
    EXPECT_EQ(app::TakeShot(settings).Status, 0) << name;
    auto opened = engine::SqlitePreferenceStore::Open((folder / name / "preferences.sqlite").string());
    return opened.Store ? opened.Store->GetString("SettingNotation", "(none)") : "(no store)";
  };
  // The panel opened, then its notation row pressed.
  EXPECT_EQ(notationAfter("pressed", {{ShotInput::Kind::Press, "MainScreen/TopBar/SettingsButton"},
                                      {ShotInput::Kind::Press, "Setting_notation/Button"}}),
            "scientific");
  // The controller's Start opens the panel as the gear does.
  EXPECT_EQ(notationAfter("controller", {{ShotInput::Kind::Pad, "Start"}, {ShotInput::Kind::Press, "Setting_notation/Button"}}),
            "scientific");
  // Escape between the two closes the panel first, so the tap on the row finds no panel.
  engine::LogCapture capture;
  EXPECT_NE(notationAfter("escaped", {{ShotInput::Kind::Press, "MainScreen/TopBar/SettingsButton"},
                                      {ShotInput::Kind::Key, "Escape"},
                                      {ShotInput::Kind::Press, "Setting_notation/Button"}}),
            "scientific");
}

TEST(ShotCommandTest, TheStatisticsButtonOpensItsPanel) {
  fs::path folder = Scratch("statistics");
  // `presses` is joined directly to "shot", so it must be empty or begin with a space. Both the
  // clock and a new data folder for each name are needed for two runs to draw the same picture.
  auto shot = [&folder](const std::string& name, const std::string& presses) {
    const fs::path picture = folder / (name + ".png");
    CommandOutput out = RunCrafter("shot" + presses + " --clock 2026-12-23T12:00:00Z --out " + picture.string() +
                                   " --data-dir " + (folder / name).string());
    EXPECT_EQ(out.Status, 0) << out.Text;
    std::ifstream in(picture, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string plain = shot("plain", "");
  const std::string opened = shot("opened", " --press StatisticsButton");
  ASSERT_FALSE(plain.empty());
  // This has to hold for the next check to mean anything: if the same scene could differ from run
  // to run, a different picture would not show that the panel opened.
  EXPECT_EQ(shot("plain-again", ""), plain) << "the same scene draws the same picture";
  EXPECT_NE(opened, plain) << "the panel is over the screen";
}

TEST(ShotCommandTest, AKeyTheGameDoesNotKnowIsAUsageError) {
  fs::path folder = Scratch("unknown-key");
  CommandOutput out = RunCrafter("shot --out " + (folder / "x.png").string() + " --key Q");
  // The error has to name the option at fault, and the command must stop before it draws, so no
  // picture may exist afterwards.
  EXPECT_EQ(out.Status, 2) << out.Text;
  EXPECT_NE(out.Text.find("--key"), std::string::npos) << out.Text;
  EXPECT_FALSE(fs::exists(folder / "x.png"));
}

// Standard output is the command's own: a shot prints one line saying what it wrote (none
// with --quiet), and none of the services' start-up lines; with --out - it carries the PNG
// and nothing else.
TEST(ShotCommandTest, StandardOutputHoldsOnlyWhatWasAskedFor) {
  const fs::path folder = Scratch("streams");
  auto run = [&](const std::string& arguments) {
    const CommandOutput out = RunShell("cd " + folder.string() + " && " + CRAFTER_BINARY + " shot " + arguments + " 2>" +
                                       (folder / "err.txt").string());
    std::ifstream in(folder / "err.txt");
    std::string error((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return std::make_pair(out, error);
  };
  const auto [plain, plainError] = run("--out shot.png");
  EXPECT_EQ(plain.Status, 0) << plainError;
  EXPECT_EQ(plain.Text, "crafter: wrote shot.png (540x960)\n");
  EXPECT_EQ(plainError, "");

  const auto [quiet, quietError] = run("--out shot.png --quiet");
  EXPECT_EQ(quiet.Status, 0) << quietError;
  EXPECT_EQ(quiet.Text, "");
  EXPECT_EQ(quietError, "");

  const auto [piped, pipedError] = run("--out - > " + (folder / "piped.png").string());
  EXPECT_EQ(piped.Status, 0) << pipedError;
  EXPECT_EQ(pipedError, "");
  EXPECT_TRUE(IsPng(folder / "piped.png"));
  EXPECT_EQ(fs::file_size(folder / "piped.png"), fs::file_size(folder / "shot.png")) << "the same picture either way";
  EXPECT_FALSE(fs::exists(folder / "-"));
}

// The window's balance bot keeps its statistics in the data folder, never in the working
// folder, and the log names the file; the log has one line for the start of the process and
// none of the developers' measurements; the services' lines stay out of the terminal.
TEST(PlayCommandTest, TheWindowsBotKeepsItsStatisticsInTheDataFolderAndTheLogStaysThePlayers) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "Skipped: no xvfb-run to give the window a display";
  const fs::path folder = Scratch("window-bot");
  fs::create_directories(folder / "work");
  const std::string script = "cd " + (folder / "work").string() + " && ASAN_OPTIONS=detect_leaks=0 " +
                             std::string(CRAFTER_BINARY) + " play --autoplay --data-dir " + (folder / "data").string() +
                             " & game=$!; sleep 3; kill -TERM $game; wait $game";
  const CommandOutput out = RunShell("xvfb-run -a sh -c '" + script + "' 2>&1");
  EXPECT_EQ(out.Status, 0) << out.Text;
  EXPECT_EQ(out.Text.find("SDK"), std::string::npos) << out.Text;
  EXPECT_TRUE(fs::is_empty(folder / "work")) << "nothing in the working folder";
  std::ifstream stats(folder / "data/BotStats.csv");
  std::string header;
  ASSERT_TRUE(std::getline(stats, header));
  EXPECT_EQ(header, "Time,GeneratorCount,Balance");

  std::ifstream log(folder / "data/crafter.log");
  int starts = 0;
  bool named = false;
  for (std::string line; std::getline(log, line);) {
    starts += line.find(" starts, content from ") != std::string::npos ? 1 : 0;
    named = named || line.find("written to " + (folder / "data/BotStats.csv").string()) != std::string::npos;
    EXPECT_EQ(line.find(" debug: "), std::string::npos) << line;
    EXPECT_EQ(line.find("ms/sec"), std::string::npos) << line;
  }
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(named) << "the log names the statistics file";
}

// A reader that leaves early (`crafter play | head -n 2`) closes the pipe the game's log
// lines go to: the game plays on, and a stop signal later still ends it with its exit save.
TEST(PlayCommandTest, APipeClosedByItsReaderNeitherEndsPlayNorLosesTheExitSave) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "Skipped: no xvfb-run to give the window a display";
  const fs::path folder = Scratch("closed-pipe");
  const double started = engine::SystemClock().UtcSecondsNow();
  const std::string game = "ASAN_OPTIONS=detect_leaks=0 " + std::string(CRAFTER_BINARY) + " play --autoplay --data-dir " +
                           (folder / "data").string() + " & echo \\$! > " + (folder / "pid").string() +
                           "; wait \\$!; echo \\$? > " + (folder / "status").string();
  const std::string script = "(sh -c \"" + game + "\" 2>&1 | head -n 2 > " + (folder / "head.txt").string() +
                             ") & sleep 6; kill -TERM $(cat " + (folder / "pid").string() + "); wait";
  const CommandOutput out = RunShell("xvfb-run -a sh -c '" + script + "' 2>&1");
  std::ifstream status(folder / "status");
  int exitStatus = -1;
  ASSERT_TRUE(status >> exitStatus) << out.Text;
  EXPECT_EQ(exitStatus, 0) << "141 is the death by SIGPIPE";
  std::ifstream head(folder / "head.txt");
  int lines = 0;
  for (std::string line; std::getline(head, line);) ++lines;
  EXPECT_EQ(lines, 2) << "the reader left after two lines";
  auto store = engine::SqlitePreferenceStore::Open((folder / "data" / "preferences.sqlite").string(),
                                                   engine::SqlitePreferenceStore::Access::ReadOnly);
  ASSERT_TRUE(store.Store) << store.Error;
  const double shutdown = std::stod(store.Store->GetString("TimeShutdown_DoubleAsString", "0"));
  EXPECT_GE(shutdown, started + 5) << "the save is the one made at the exit, not the first autosave";
}

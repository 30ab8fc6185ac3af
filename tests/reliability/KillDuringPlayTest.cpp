// Kills the window's game with SIGKILL at random moments of play, on several virtual
// displays at once, and checks what the autosave kept: the store opens as it is, holds the
// last autosave the game logged (its shutdown time, its levels and its money), and the play
// lost since then is never longer than the autosave interval. The balance bot plays in the
// window, so purchases and their saves come as a player's would; one game more runs with the
// default interval and no purchases, for the interval alone.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Figures.h"
#include "engine/base/Clock.h"
#include "engine/storage/PlayerStore.h"
#include "game/core/Autosave.h"
#include "game/core/Game.h"
#include "game/economy/Economy.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// 54 kills, as many games at once as the machine takes without a frame stalling for longer
// than the slack: each game spends most of its time waiting for its next frame, so the test
// takes about three games' play instead of nine. The games play at the shortest interval
// the settings allow, and the longest play still spans three of its autosaves.
constexpr int Displays = 18;
constexpr int KillsPerDisplay = 3;
constexpr int ShortestPlayMilliseconds = 5000;
constexpr int LongestPlayMilliseconds = 30000;
// What a frame that stalls on a busy machine, and the save itself, may add to the interval.
constexpr double SlackSeconds = 5;

double RealNow() { return engine::SystemClock().UtcSecondsNow(); }

// A virtual display of its own: Xvfb picks a free number and tells it through a pipe.
struct VirtualDisplay {
  pid_t Server = -1;
  std::string Name;

  static VirtualDisplay Start() {
    VirtualDisplay display;
    int channel[2];
    if (::pipe(channel) != 0) return display;
    std::string fd = std::to_string(channel[1]);
    std::vector<std::string> arguments = {"/usr/bin/Xvfb", "-displayfd", fd, "-screen", "0", "640x1024x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    int spawned = posix_spawn(&display.Server, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(channel[1]);
    if (spawned != 0) {
      ::close(channel[0]);
      display.Server = -1;
      return display;
    }
    std::string number;
    char c = 0;
    while (::read(channel[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(channel[0]);
    if (!number.empty()) display.Name = ":" + number;
    return display;
  }
  void Stop() {
    if (Server <= 0) return;
    ::kill(Server, SIGTERM);
    ::waitpid(Server, nullptr, 0);
    Server = -1;
  }
};

pid_t SpawnGame(const std::vector<std::string>& arguments, const std::string& display, const fs::path& output) {
  std::vector<std::string> environment = {"DISPLAY=" + display, "ASAN_OPTIONS=detect_leaks=0"};
  for (char** entry = environ; *entry; ++entry) {
    std::string text = *entry;
    if (text.rfind("DISPLAY=", 0) != 0 && text.rfind("ASAN_OPTIONS=", 0) != 0) environment.push_back(text);
  }
  std::vector<std::string> words = arguments;
  std::vector<char*> argv, envp;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  pid_t child = -1;
  int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? child : -1;
}

struct LoggedAutosave {
  std::string ShutdownText;
  int Levels = 0;
  std::string Money;
};

// The autosaves the game logged, in order.
std::vector<LoggedAutosave> ReadAutosaves(const fs::path& log) {
  std::vector<LoggedAutosave> saves;
  std::ifstream in(log);
  std::string line;
  const std::string marker = "Autosave: saved at ";
  while (std::getline(in, line)) {
    size_t at = line.find(marker);
    if (at == std::string::npos) continue;
    std::istringstream words(line.substr(at + marker.size()));
    LoggedAutosave save;
    std::string with, levelsWord, andWord;
    if (words >> save.ShutdownText >> with >> save.Levels >> levelsWord >> andWord >> save.Money) saves.push_back(save);
  }
  return saves;
}

struct KillOutcome {
  std::string Fault;              // empty when everything held
  double LostSeconds = 0;         // play between the last save and the kill
  int Autosaves = 0;              // autosaves the game logged before it was killed
  bool BetweenCommitAndLog = false;
};

// One game: made, played for the given time, killed, and what it left checked.
KillOutcome PlayAndKill(const fs::path& folder, const std::string& display, int playMilliseconds, int interval,
                        bool bot) {
  KillOutcome outcome;
  fs::remove_all(folder);
  {
    auto made = engine::OpenPlayerStore(folder.string());
    if (!made.CanStart()) return {"cannot make the data folder: " + made.Message};
    if (interval != game::Autosave::DefaultIntervalSeconds) made.Store->SetInt(game::Autosave::IntervalKey, interval);
    made.Store->Save();
  }
  std::vector<std::string> command = {CRAFTER_BINARY, "play", "--data-dir", folder.string()};
  if (bot) command.push_back("--autoplay");
  const double startedAt = RealNow();
  pid_t game = SpawnGame(command, display, folder / "output.txt");
  if (game <= 0) return {"cannot start crafter"};
  std::this_thread::sleep_for(std::chrono::milliseconds(playMilliseconds));
  const double killedAt = RealNow();
  ::kill(game, SIGKILL);
  int status = 0;
  ::waitpid(game, &status, 0);
  if (!WIFSIGNALED(status)) {
    std::ifstream in(folder / "output.txt");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    return {"the game ended by itself before the kill: " + text};
  }

  std::vector<LoggedAutosave> logged = ReadAutosaves(folder / "crafter.log");
  outcome.Autosaves = static_cast<int>(logged.size());
  auto opened = engine::OpenPlayerStore(folder.string());
  if (opened.Status != engine::PlayerStoreStatus::Opened) return {"the store did not open as it was: " + opened.Message};
  const engine::PreferenceStore& store = *opened.Store;
  if (!store.HasKey(game::Game::ClosedGameTimeKey)) {
    // No autosave reached the disk: the game was killed within its first interval.
    outcome.LostSeconds = killedAt - startedAt;
    if (!logged.empty()) outcome.Fault = "an autosave was logged but the store holds none";
    return outcome;
  }
  const std::string shutdownText = store.GetString(game::Game::ClosedGameTimeKey);
  const double shutdown = std::stod(shutdownText);
  outcome.LostSeconds = killedAt - shutdown;
  if (logged.empty() || logged.back().ShutdownText != shutdownText) {
    // The kill fell between the commit and its log line: the store holds one save more.
    outcome.BetweenCommitAndLog = true;
    if (!logged.empty() && std::stod(logged.back().ShutdownText) >= shutdown) {
      outcome.Fault = "the store holds the save of " + shutdownText + ", older than the last one logged (" +
                      logged.back().ShutdownText + ")";
    }
  } else {
    int levels = 0;
    for (const auto& [key, value] : store.Values()) {
      if (key.size() > 6 && key.compare(key.size() - 6, 6, "_Level") == 0) levels += store.GetInt(key);
    }
    const std::string money = store.GetString(game::Economy::AmountKey(game::Economy::MoneyCurrency));
    if (levels != logged.back().Levels || money != logged.back().Money) {
      outcome.Fault = "the store's levels (" + std::to_string(levels) + ") and money (" + money +
                      ") are not those of its autosave (" + std::to_string(logged.back().Levels) + ", " +
                      logged.back().Money + ")";
    }
  }
  return outcome;
}

}  // namespace

TEST(KillDuringPlayTest, EveryKillKeepsTheLastAutosaveAndLosesAtMostAnInterval) {
  if (::access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Skipped: no Xvfb for the game's windows";
  // The bound on lost play is a bound in wall time; under the sanitizers many windows at once
  // run several times slower than any player's, so the figure is taken from the plain build.
  if (CRAFTER_SANITIZED_BUILD) GTEST_SKIP() << "Skipped: a timing figure of the plain build";
  const fs::path root = fs::path(CRAFTER_TEST_OUTPUT_DIR) / ("kill-during-play-" + std::to_string(::getpid()));
  fs::remove_all(root);
  std::random_device entropy;
  const unsigned seed = entropy();
  SCOPED_TRACE("random seed " + std::to_string(seed));

  std::vector<VirtualDisplay> displays;
  for (int index = 0; index <= Displays; ++index) {
    displays.push_back(VirtualDisplay::Start());
    if (displays.back().Name.empty()) {
      for (VirtualDisplay& display : displays) display.Stop();
      GTEST_SKIP() << "Skipped: Xvfb did not start";
    }
  }

  struct Result {
    int Display;
    int Round;
    int PlayMilliseconds;
    int Interval;
    KillOutcome Outcome;
  };
  std::mutex guard;
  std::vector<Result> results;
  std::vector<std::thread> workers;
  for (int index = 0; index < Displays; ++index) {
    workers.emplace_back([&, index] {
      std::mt19937 random(seed + static_cast<unsigned>(index));
      std::uniform_int_distribution<int> play(ShortestPlayMilliseconds, LongestPlayMilliseconds);
      for (int round = 0; round < KillsPerDisplay; ++round) {
        const int milliseconds = play(random);
        KillOutcome outcome = PlayAndKill(root / ("display" + std::to_string(index)), displays[index].Name, milliseconds,
                                          game::Autosave::MinimumIntervalSeconds, true);
        std::lock_guard<std::mutex> lock(guard);
        results.push_back({index, round, milliseconds, game::Autosave::MinimumIntervalSeconds, outcome});
      }
    });
  }
  // The default interval once, without purchases: only the interval saves.
  workers.emplace_back([&] {
    std::mt19937 random(seed + 1000);
    const int milliseconds = std::uniform_int_distribution<int>(35000, 55000)(random);
    KillOutcome outcome = PlayAndKill(root / "default-interval", displays[Displays].Name, milliseconds,
                                      game::Autosave::DefaultIntervalSeconds, false);
    std::lock_guard<std::mutex> lock(guard);
    results.push_back({Displays, 0, milliseconds, game::Autosave::DefaultIntervalSeconds, outcome});
  });
  for (std::thread& worker : workers) worker.join();
  for (VirtualDisplay& display : displays) display.Stop();

  int kept = 0, betweenCommitAndLog = 0;
  double longestLoss = 0, longestDefaultLoss = 0;
  for (const Result& result : results) {
    const std::string where = "display " + std::to_string(result.Display) + ", kill " + std::to_string(result.Round) +
                              " after " + std::to_string(result.PlayMilliseconds) + " ms";
    EXPECT_EQ(result.Outcome.Fault, "") << where;
    EXPECT_LE(result.Outcome.LostSeconds, result.Interval + SlackSeconds) << where;
    if (result.Interval == game::Autosave::DefaultIntervalSeconds) {
      EXPECT_GE(result.Outcome.Autosaves, 1) << where << ": the default interval passed at least once";
      longestDefaultLoss = result.Outcome.LostSeconds;
      continue;
    }
    if (result.Outcome.Fault.empty() && result.Outcome.LostSeconds <= result.Interval + SlackSeconds) ++kept;
    if (result.Outcome.BetweenCommitAndLog) ++betweenCommitAndLog;
    longestLoss = std::max(longestLoss, result.Outcome.LostSeconds);
  }
  fs::remove_all(root);
  char figure[1024];
  std::snprintf(figure, sizeof figure,
                "%d of %d kills of play (%d to %d s, interval %d s, the bot buying, %d displays at once) kept the "
                "last autosave; longest play lost %.1f s; %d kills between a commit and its log line; default "
                "interval (%d s, no purchases): %.1f s lost; random seed %u",
                kept, Displays * KillsPerDisplay, ShortestPlayMilliseconds / 1000, LongestPlayMilliseconds / 1000,
                game::Autosave::MinimumIntervalSeconds, Displays, longestLoss, betweenCommitAndLog,
                game::Autosave::DefaultIntervalSeconds, longestDefaultLoss, seed);
  reliability::ReportFigure("kill-during-play", figure);
}

// Start-up: the wall time from starting the built `crafter` program to the end of its
// first frame, headless, with the shipped content and a saved game. The program is started
// as a player's shell would start it, once per repetition, and timed until it has ended, so
// the figure also holds its exit (the save written on leaving) and is an upper bound of the
// time to the first frame.
//
// The quick return starts on a two-hour balance run, stored in a temporary data folder with
// the shutdown time set to the moment it was written, so each start simulates only the few
// seconds since the previous one. The return after six hours starts on a 24-hour balance
// run (every generator bought) whose shutdown time is set six hours back before each start,
// so every timed start runs the whole catch-up before its first frame.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/SimCommand.h"
#include "engine/base/Clock.h"
#include "engine/storage/PlayerStore.h"
#include "game/core/Game.h"
#include "game/support/NumberText.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr double TargetMilliseconds = 300;
// With the 21600 s catch-up of a late game included.
constexpr double TargetAwayMilliseconds = 150;

// Runs the program with its output thrown away and returns its exit status (-1 when it
// could not be started or did not end normally).
int RunQuietly(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// A data folder holding the store of a balance run of the given hours, removed at the end.
class SavedGame {
 public:
  explicit SavedGame(double hours, const char* name) {
    folder = fs::temp_directory_path() / ("crafter-bench-" + std::string(name) + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
      app::SimSettings settings;
      settings.DataDirectory = folder.string();
      app::Simulation run(settings);
      if (!run.Started()) {
        error = run.StartError();
        return;
      }
      run.RunUntil(hours * 3600.0);
      run.Finish();
    }
    // The run's clock is ahead of the real one by the two hours it ran; a player's save
    // carries the real time of leaving.
    engine::PlayerStoreResult store = engine::OpenPlayerStore(folder.string());
    if (!store.CanStart()) {
      error = store.Message;
      return;
    }
    store.Store->SetString(game::Game::ClosedGameTimeKey,
                           game::NumberText::RoundTrip(engine::SystemClock().UtcSecondsNow()));
    store.Store->Save();
  }

  // Makes the saved game look left the given seconds ago, so that the next start runs that
  // much offline progress. False with the error kept when the store cannot be opened.
  bool LeftSecondsAgo(double seconds) {
    engine::PlayerStoreResult store = engine::OpenPlayerStore(folder.string());
    if (!store.CanStart()) {
      error = store.Message;
      return false;
    }
    store.Store->SetString(game::Game::ClosedGameTimeKey,
                           game::NumberText::RoundTrip(engine::SystemClock().UtcSecondsNow() - seconds));
    store.Store->Save();
    return true;
  }
  ~SavedGame() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  std::string Folder() const { return folder.string(); }
  const std::string& Error() const { return error; }

 private:
  fs::path folder;
  std::string error;
};

// The command that starts the game and draws one frame, or an empty one when the program
// does not run. The picture command draws with the software renderer and ends; where it is
// not available, a balance run of a single frame is the nearest headless start.
std::vector<std::string> FirstFrameCommand(const SavedGame& saved, std::string& described) {
  const std::string binary = CRAFTER_BINARY;
  const std::string picture = (fs::path(saved.Folder()) / "frame.png").string();
  std::vector<std::string> command = {binary, "shot", "--frames", "1", "--out", picture, "--data-dir", saved.Folder()};
  described = "crafter shot --frames 1";
  if (RunQuietly(command) == 0) return command;
  const std::string stats = (fs::path(saved.Folder()) / "BotStats.csv").string();
  command = {binary, "sim", "--hours", "0.000001", "--out", stats, "--data-dir", saved.Folder()};
  described = "crafter sim of one frame";
  if (RunQuietly(command) == 0) return command;
  return {};
}

// awaySeconds 0 is a quick return (the few seconds since the previous start); otherwise each
// start finds the game left that long ago and runs the catch-up before its first frame, as
// the player meets it after a night away.
void Startup(benchmark::State& state, double savedHours, double awaySeconds, int order, const char* name,
             double targetMilliseconds, const char* target) {
  SavedGame saved(savedHours, awaySeconds > 0 ? "away" : "startup");
  if (!saved.Error().empty()) {
    state.SkipWithError(saved.Error().c_str());
    return;
  }
  std::string described;
  const std::vector<std::string> command = FirstFrameCommand(saved, described);
  if (command.empty()) {
    state.SkipWithError("crafter did not run");
    return;
  }

  bench::Fastest wall;
  for (auto _ : state) {
    if (awaySeconds > 0) {
      state.PauseTiming();
      if (!saved.LeftSecondsAgo(awaySeconds)) {
        state.SkipWithError(saved.Error().c_str());
        return;
      }
      state.ResumeTiming();
    }
    const double started = bench::WallSeconds();
    const int status = RunQuietly(command);
    wall.Add(bench::WallSeconds() - started);
    if (status != 0) {
      state.SkipWithError("crafter ended with an error");
      return;
    }
  }
  const double milliseconds = wall.Milliseconds();
  state.counters["fastest_ms"] = milliseconds;
  bench::Record({order, name,
                 bench::Format("%.1f ms wall, start to exit (%s, %.0f h balance run saved)", milliseconds,
                               described.c_str(), savedHours),
                 target, milliseconds <= targetMilliseconds});
}

}  // namespace

BENCHMARK_CAPTURE(Startup, QuickReturn, 2.0, 0.0, 50, "start-up to first frame", TargetMilliseconds, "<= 300 ms")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);
BENCHMARK_CAPTURE(Startup, SixHoursAway, 24.0, 21600.0, 52, "start-up after 6 h away", TargetAwayMilliseconds,
                  "<= 150 ms")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

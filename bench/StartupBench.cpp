// Start-up: the wall time from starting the built `crafter` program to the end of its
// first frame, headless, with the shipped content and a saved game. The program is started
// as a player's shell would start it, once per repetition, and timed until it has ended, so
// the figure also holds its exit (the save written on leaving) and is an upper bound of the
// time to the first frame.
//
// The saved game is a two-hour balance run, stored in a temporary data folder with the
// shutdown time set to the moment it was written, so each start simulates only the few
// seconds since the previous one, as a player's quick return does.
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
#include "engine/runtime/Clock.h"
#include "engine/storage/PlayerStore.h"
#include "game/core/Game.h"
#include "game/support/NumberText.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr double TargetMilliseconds = 300;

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

// A data folder holding the store of a two-hour balance run, removed at the end.
class SavedGame {
 public:
  SavedGame() {
    folder = fs::temp_directory_path() / ("crafter-bench-startup-" + std::to_string(::getpid()));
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
      run.RunUntil(2 * 3600.0);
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

void Startup(benchmark::State& state) {
  SavedGame saved;
  if (!saved.Error().empty()) {
    state.SkipWithError(saved.Error().c_str());
    return;
  }
  // The picture command draws its frames with the software renderer and ends; where it is
  // not available, a balance run of a single frame is the nearest headless start.
  const std::string binary = CRAFTER_BINARY;
  std::vector<std::string> command = {binary, "shot", "--frames", "1", "--out", "/dev/null", "--data-dir", saved.Folder()};
  std::string described = "crafter shot --frames 1";
  if (RunQuietly(command) != 0) {
    const std::string stats = (fs::path(saved.Folder()) / "BotStats.csv").string();
    command = {binary, "sim", "--hours", "0.000001", "--out", stats, "--data-dir", saved.Folder()};
    described = "crafter sim of one frame";
    if (RunQuietly(command) != 0) {
      state.SkipWithError("crafter did not run");
      return;
    }
  }

  bench::Fastest wall;
  for (auto _ : state) {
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
  bench::Record({50, "start-up to first frame",
                 bench::Format("%.1f ms wall, start to exit (%s, saved game)", milliseconds, described.c_str()),
                 "<= 300 ms", milliseconds <= TargetMilliseconds});
}

}  // namespace

BENCHMARK(Startup)->Unit(benchmark::kMillisecond)->Iterations(9);

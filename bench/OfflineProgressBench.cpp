// Offline progress over the longest absence the game simulates (21600 s, 1,350,000 steps)
// with the shipped content, for a new game and for a late game in which every generator is
// owned at level 50 and managed. Beside it, in the same run, the floor: a loop doing only
// the single-precision additions and comparisons that any fixed-step simulation of the same
// generators must do. The two are timed in turns, so a change in the machine's load falls
// on both, and the fastest of the turns is the figure. The steps' heap allocations are
// counted over one hour of simulation.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "engine/runtime/Engine.h"
#include "game/core/Game.h"
#include "game/economy/Economy.h"
#include "game/scene/GameScene.h"

namespace {

constexpr double OfflineSeconds = 21600.0;
constexpr double TargetMillisecondsPerSimulatedSecond = 0.01;
constexpr double TargetRatioToFloor = 3.0;

enum class GameState { New, Late };

// A started game on a fake clock, with the shipped content.
struct World {
  std::shared_ptr<engine::FakeClock> clock = std::make_shared<engine::FakeClock>();
  std::unique_ptr<engine::Engine> engine;
  engine::Ref<game::Game> game;

  explicit World(GameState state) {
    engine::EngineOptions options;
    options.TimeSource = clock;
    engine = std::make_unique<engine::Engine>(std::move(options));
    game = game::BuildGameScene(*engine);
    if (state == GameState::Late) {
      for (auto& generator : game->GeneratorsList) {
        generator->SetCurrentLevel(50);
        generator->Managed = true;
      }
      // Enough of everything that every cycle can start.
      auto& account = game->Economy->Account;
      for (auto it = account.begin(); it != account.end(); ++it) it.value() = 1e12;
    }
  }

  // The stored shutdown time one cap ago, so that the next offline catch-up runs the cap.
  void ArmOfflineSpan() {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", clock->UtcSecondsNow() - OfflineSeconds);
    engine->GetPreferences().SetString(game::Game::ClosedGameTimeKey, text);
  }
};

// The floor: the same generators, the same number of steps, nothing but an accumulator
// addition and a comparison per generator and step (and a subtraction on a finished cycle).
class Floor {
 public:
  explicit Floor(const game::Game& game) {
    for (const auto& generator : game.GeneratorsList) {
      if (generator->PlayerOwns) speeds.push_back(generator->CurrentStage.ProductionSpeed);
    }
    accumulated.assign(speeds.size(), 0.0f);
  }

  void Run() {
    const long long steps = static_cast<long long>(OfflineSeconds / static_cast<double>(game::Game::TickRate));
    long long cycles = 0;
    for (long long step = 0; step < steps; ++step) {
      for (size_t i = 0; i < speeds.size(); ++i) {
        accumulated[i] += game::Game::TickRate;
        if (accumulated[i] >= speeds[i]) {
          accumulated[i] -= speeds[i];
          ++cycles;
        }
      }
    }
    benchmark::DoNotOptimize(cycles);
    benchmark::DoNotOptimize(accumulated.data());
  }

  size_t Generators() const { return speeds.size(); }

 private:
  std::vector<float> speeds;
  std::vector<float> accumulated;
};

void OfflineProgress(benchmark::State& state, GameState which, int order, const char* name) {
  World world(which);
  Floor floor(*world.game);
  // One untimed turn of each first, so that no timed turn pays for cold caches.
  world.ArmOfflineSpan();
  world.game->SimulateIdleProgress();
  floor.Run();

  bench::Fastest progress;
  bench::Fastest floorTime;
  for (auto _ : state) {
    world.ArmOfflineSpan();
    double started = bench::ThreadCpuSeconds();
    world.game->SimulateIdleProgress();
    progress.Add(bench::ThreadCpuSeconds() - started);

    started = bench::ThreadCpuSeconds();
    floor.Run();
    floorTime.Add(bench::ThreadCpuSeconds() - started);
  }

  // The steps themselves must not allocate; the offline report around them may (its log lines).
  std::size_t allocations = 0;
  {
    bench::AllocationScope scope;
    world.game->Simulate(3600.0, game::Game::TickRate);
    allocations = scope.Allocations();
  }

  const double milliseconds = progress.Milliseconds();
  const double perSimulatedSecond = milliseconds / OfflineSeconds;
  const double ratio = milliseconds / floorTime.Milliseconds();
  state.counters["fastest_ms"] = milliseconds;
  state.counters["floor_ms"] = floorTime.Milliseconds();
  state.counters["ratio"] = ratio;
  state.counters["allocations"] = static_cast<double>(allocations);

  // Only the late game carries targets; the new game is there to show what a step costs
  // when almost nothing is owned.
  const bool late = which == GameState::Late;
  bench::Record({order, name,
                 bench::Format("%.1f ms for 21600 s = %.5f ms per simulated s", milliseconds, perSimulatedSecond),
                 late ? "<= 0.01 ms per simulated s" : "",
                 late ? std::optional<bool>(perSimulatedSecond <= TargetMillisecondsPerSimulatedSecond) : std::nullopt});
  bench::Record({order + 1, "",
                 bench::Format("floor %.1f ms (%zu generators), ratio %.2f", floorTime.Milliseconds(),
                               floor.Generators(), ratio),
                 late ? "ratio <= 3" : "", late ? std::optional<bool>(ratio <= TargetRatioToFloor) : std::nullopt});
  bench::Record({order + 2, "", bench::Format("%zu heap allocations in 1 h of steps", allocations), "0",
                 allocations == 0});
}

}  // namespace

BENCHMARK_CAPTURE(OfflineProgress, LateGame, GameState::Late, 10, "offline progress, late game")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);
BENCHMARK_CAPTURE(OfflineProgress, NewGame, GameState::New, 20, "offline progress, new game")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Offline progress over the longest absence the game simulates (21600 s, 1,350,000 steps)
// with the shipped content, for a new game and for a late game in which every generator is
// owned at level 50 and managed. Beside it, in the same run, the floor: a loop doing only
// the single-precision additions and comparisons that any fixed-step simulation of the same
// generators must do. Each figure is printed beside its target.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "AllocationCounter.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "game/core/Game.h"
#include "game/economy/Economy.h"
#include "game/scene/GameScene.h"

namespace {

constexpr double OfflineSeconds = 21600.0;
constexpr double TargetMillisecondsPerSimulatedSecond = 0.01;
constexpr double TargetRatioToFloor = 3.0;

enum class GameState { New, Late };

// A started game on a fake clock, with the shutdown time set one cap ago.
struct World {
  std::shared_ptr<engine::FakeClock> clock = std::make_shared<engine::FakeClock>();
  std::unique_ptr<engine::Engine> engine;
  engine::Ref<game::Game> game;

  explicit World(GameState state) {
    engine::Log::SetTerminalEnabled(false);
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

  void ArmOfflineSpan() {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", clock->UtcSecondsNow() - OfflineSeconds);
    engine->GetPreferences().SetString(game::Game::ClosedGameTimeKey, text);
  }
};

void ReportAgainstTargets(benchmark::State& state, double milliseconds, double allocations) {
  state.counters["ms_per_sim_s"] = milliseconds / OfflineSeconds;
  state.counters["target_ms_per_sim_s"] = TargetMillisecondsPerSimulatedSecond;
  state.counters["allocations"] = allocations;
}

void OfflineProgress(benchmark::State& state, GameState which) {
  World world(which);
  double totalMilliseconds = 0;
  std::size_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    world.ArmOfflineSpan();
    state.ResumeTiming();
    auto started = std::chrono::steady_clock::now();
    world.game->SimulateIdleProgress();
    totalMilliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  }
  double milliseconds = totalMilliseconds / static_cast<double>(state.iterations());
  // The steps themselves must not allocate; the offline report around them may (its log lines).
  {
    bench::AllocationScope scope;
    world.game->Simulate(3600.0, game::Game::TickRate);
    allocations = scope.Allocations();
  }
  ReportAgainstTargets(state, milliseconds, static_cast<double>(allocations));
}

// The floor: the same generators, the same number of steps, nothing but an accumulator
// addition and a comparison per generator and step (and a subtraction on a finished cycle).
void OfflineFloor(benchmark::State& state, GameState which) {
  World world(which);
  std::vector<float> speeds;
  for (auto& generator : world.game->GeneratorsList) {
    if (generator->PlayerOwns) speeds.push_back(generator->CurrentStage.ProductionSpeed);
  }
  std::vector<float> accumulated(speeds.size(), 0.0f);
  const long long steps = static_cast<long long>(OfflineSeconds / static_cast<double>(game::Game::TickRate));
  for (auto _ : state) {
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
  state.counters["generators"] = static_cast<double>(speeds.size());
}

}  // namespace

BENCHMARK_CAPTURE(OfflineProgress, NewGame, GameState::New)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(OfflineFloor, NewGame, GameState::New)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(OfflineProgress, LateGame, GameState::Late)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(OfflineFloor, LateGame, GameState::Late)->Unit(benchmark::kMillisecond)->Iterations(3);

// Offline progress over the longest absence the game simulates (21600 s, 1,350,000 steps)
// with the shipped content, for a new game and for a late game in which every generator is
// owned at level 50 and managed. Beside it, in the same run, the floor (StepFloor.h): the
// complete step on flat arrays, which must end equal to the bit to the game. The two are
// timed in turns, so a change in the machine's load falls on both, and the fastest of the
// turns is the figure; so is the step one generator at a time, as the game ran it before
// its steps moved onto flat arrays. The steps' heap allocations are counted over one hour
// of simulation.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "StepFloor.h"
#include "engine/BuildConfig.h"
#include "engine/runtime/Engine.h"
#include "game/core/Game.h"
#include "game/economy/Economy.h"
#include "game/scene/GameScene.h"

namespace {

constexpr double OfflineSeconds = 21600.0;
constexpr double TargetMillisecondsPerSimulatedSecond = 0.01;
constexpr double TargetRatioToFloor = 1.3;

enum class GameState { New, Late };

// A started game on a fake clock, with the shipped content.
struct World {
  std::shared_ptr<engine::FakeClock> clock = std::make_shared<engine::FakeClock>();
  std::unique_ptr<engine::Engine> engine;
  engine::Ref<game::Game> game;

  explicit World(GameState state) {
    engine::EngineOptions options;
    options.TimeSource = clock;
    options.ContentDirectory = engine::build::ContentDirectory;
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

// The step as the simulation defines it, one generator at a time through Generator::Update,
// as Simulate ran it before the steps moved onto flat arrays: the figure before the change.
void StepOneGeneratorAtATime(game::Game& game, double seconds) {
  const long long steps = static_cast<long long>(seconds / static_cast<double>(game::Game::TickRate));
  for (long long step = 0; step < steps; ++step) {
    for (const auto& generator : game.GeneratorsList) generator->Update(game::Game::TickRate);
  }
}

void OfflineProgress(benchmark::State& state, GameState which, int order, const char* name) {
  World world(which);
  game::Game& game = *world.game;
  bench::StepFloor floor;
  std::string difference;
  bool matches = true;
  auto turn = [&](bench::Fastest* progress, bench::Fastest* floorTime) {
    floor.Reset(game);
    const double accumulator = game.SimulationAccumulator + OfflineSeconds;
    world.ArmOfflineSpan();
    double started = bench::ThreadCpuSeconds();
    game.SimulateIdleProgress();
    if (progress) progress->Add(bench::ThreadCpuSeconds() - started);

    started = bench::ThreadCpuSeconds();
    floor.Run(accumulator, game::Game::TickRate);
    if (floorTime) floorTime->Add(bench::ThreadCpuSeconds() - started);
    if (matches && !floor.Matches(game, difference)) matches = false;
  };
  // One untimed turn of each first, so that no timed turn pays for cold caches.
  turn(nullptr, nullptr);
  StepOneGeneratorAtATime(game, OfflineSeconds);

  bench::Fastest progress;
  bench::Fastest floorTime;
  bench::Fastest oneAtATime;
  for (auto _ : state) {
    turn(&progress, &floorTime);
    const double started = bench::ThreadCpuSeconds();
    StepOneGeneratorAtATime(game, OfflineSeconds);
    oneAtATime.Add(bench::ThreadCpuSeconds() - started);
  }

  // The steps themselves must not allocate; the offline report around them may (its log lines).
  std::size_t allocations = 0;
  {
    bench::AllocationScope scope;
    game.Simulate(3600.0, game::Game::TickRate);
    allocations = scope.Allocations();
  }

  const double milliseconds = progress.Milliseconds();
  const double perSimulatedSecond = milliseconds / OfflineSeconds;
  const double ratio = milliseconds / floorTime.Milliseconds();
  state.counters["fastest_ms"] = milliseconds;
  state.counters["floor_ms"] = floorTime.Milliseconds();
  state.counters["ratio"] = ratio;
  state.counters["before_ms"] = oneAtATime.Milliseconds();
  state.counters["allocations"] = static_cast<double>(allocations);

  // Only the late game carries targets; the new game is there to show what a step costs
  // when almost nothing is owned.
  const bool late = which == GameState::Late;
  bench::Record({order, name,
                 bench::Format("%.1f ms for 21600 s = %.5f ms per simulated s", milliseconds, perSimulatedSecond),
                 late ? "<= 0.01 ms per simulated s" : "",
                 late ? std::optional<bool>(perSimulatedSecond <= TargetMillisecondsPerSimulatedSecond) : std::nullopt});
  bench::Record({order + 1, "",
                 bench::Format("floor %.1f ms (%zu generators, %zu accounts), ratio %.2f", floorTime.Milliseconds(),
                               floor.Generators(), floor.Accounts(), ratio),
                 late ? bench::Format("ratio <= %.1f", TargetRatioToFloor) : "",
                 late ? std::optional<bool>(ratio <= TargetRatioToFloor) : std::nullopt});
  bench::Record({order + 2, "",
                 matches ? std::string("floor and game equal to the bit (every balance, accumulated time, flag)")
                         : "floor and game differ: " + difference,
                 "equal", matches});
  bench::Record({order + 3, "",
                 bench::Format("one generator at a time (the step before flat arrays) %.1f ms, %.2f times the game",
                               oneAtATime.Milliseconds(), oneAtATime.Milliseconds() / milliseconds),
                 "", std::nullopt});
  bench::Record({order + 4, "", bench::Format("%zu heap allocations in 1 h of steps", allocations), "0",
                 allocations == 0});
}

}  // namespace

BENCHMARK_CAPTURE(OfflineProgress, LateGame, GameState::Late, 10, "offline progress, late game")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);
BENCHMARK_CAPTURE(OfflineProgress, NewGame, GameState::New, 20, "offline progress, new game")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

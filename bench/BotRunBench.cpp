// The balance run: game time per wall-clock second of `crafter sim` with the shipped content,
// the bot on and the default frame of 1/60 s, through the sim's own code (the real scene,
// headless, on a fake clock). A repetition is a whole 24-hour run on a fresh game, the
// balance run a designer waits for. Then, with every generator owned, the heap allocations of an hour of
// simulation steps with the bot acting in each of them, and again after a prestige with
// every manager hired.
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "app/SimCommand.h"
#include "game/config/Configurations.h"
#include "game/core/Game.h"
#include "game/economy/Economy.h"
#include "game/progression/Managers.h"
#include "game/progression/Prestige.h"

namespace {

constexpr double RunSeconds = 24 * 3600.0;
constexpr double TargetGameSecondsPerSecond = 20000;
// The fastest 24-hour run of the code before the rates and the bot's levelling pass ran
// only on change (commit 0899446), on the machine of the README's figures, pinned; the run
// now must take at most half of it there.
constexpr double EarlierRunSeconds = 2.24;
constexpr double TargetSpeedUp = 2.0;

void BotRun(benchmark::State& state) {
  bench::Fastest wall;
  bench::Fastest cpu;
  std::unique_ptr<app::Simulation> last;
  long long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    last.reset();
    auto run = std::make_unique<app::Simulation>(app::SimSettings{});
    if (!run->Started()) {
      state.SkipWithError(run->StartError().c_str());
      return;
    }
    state.ResumeTiming();
    const double wallStarted = bench::WallSeconds();
    const double cpuStarted = bench::ThreadCpuSeconds();
    run->RunUntil(RunSeconds);
    wall.Add(bench::WallSeconds() - wallStarted);
    cpu.Add(bench::ThreadCpuSeconds() - cpuStarted);
    frames = static_cast<long long>(run->GameSeconds() / app::SimSettings{}.FrameSeconds + 0.5);
    last = std::move(run);
  }
  if (!last) return;

  // An hour of steps straight through Simulate, as an offline catch-up runs them: the bot
  // looks for nothing to buy any more and levels what it can in every step.
  game::Game& game = last->TheGame();
  std::size_t allocations = 0;
  {
    bench::AllocationScope scope;
    game.Simulate(3600.0, game::Game::TickRate);
    allocations = scope.Allocations();
  }

  // The same hour once a prestige is taken and every manager of every list is hired: every
  // stage in force is then a boosted one, and each level the bot buys derives it again.
  std::size_t boostedAllocations = 0;
  int boostedGenerators = 0;
  long long boostedLevelsBought = 0;
  {
    game.Prestige->AttemptPurchasePrestige();
    for (const auto& [id, currency] : game.Configs->Currencies) game.Economy->Account.insert_or_assign(id, 1e15);
    for (const auto& [id, list] : game.Configs->Managers) {
      for (std::size_t hired = 0; hired < list.size() && game.Managers->PurchaseManager(id); ++hired) {
      }
    }
    for (auto& generator : game.GeneratorsList) {
      if (generator->CurrentLevel() == 0) generator->SetCurrentLevel(1);
      const auto& sheet = generator->Base.Stages->at(generator->CurrentStage.UpgradeLevel);
      if (generator->CurrentStage.CraftingOutput != sheet.CraftingOutput) ++boostedGenerators;
    }
    // Every product counts as used up as fast as it is made, so the bot levels every
    // generator it can pay for in each step.
    for (const auto& [id, currency] : game.Configs->Currencies) currency->Rate = 0;
    game.Simulate(60.0, game::Game::TickRate);  // the first derivation of each stage may allocate
    long long levelsBefore = 0;
    for (const auto& generator : game.GeneratorsList) levelsBefore += generator->CurrentLevel();
    {
      bench::AllocationScope scope;
      game.Simulate(3600.0, game::Game::TickRate);
      boostedAllocations = scope.Allocations();
    }
    for (const auto& generator : game.GeneratorsList) boostedLevelsBought += generator->CurrentLevel();
    boostedLevelsBought -= levelsBefore;
  }

  const double speed = RunSeconds / wall.Seconds();
  state.counters["game_s_per_s"] = speed;
  state.counters["allocations"] = static_cast<double>(allocations);
  bench::Record({30, "bot run (crafter sim, 24 h)",
                 bench::Format("%.0f s of game time per s (24 h in %.2f s, CPU %.2f s)", speed, wall.Seconds(),
                               cpu.Seconds()),
                 ">= 20000 s per s", speed >= TargetGameSecondsPerSecond});
  bench::Record({32, "", bench::Format("%.2f us per frame of 1/60 s", wall.Seconds() / static_cast<double>(frames) * 1e6),
                 "", std::nullopt});
  const double speedUp = EarlierRunSeconds / wall.Seconds();
  bench::Record({31, "",
                 bench::Format("%.2fx the earlier run of %.2f s (0899446, same machine)", speedUp, EarlierRunSeconds),
                 ">= 2x", speedUp >= TargetSpeedUp});
  bench::Record({33, "",
                 bench::Format("%zu heap allocations in 1 h of steps with the bot on, %d of %d owned", allocations,
                               last->GeneratorsOwned(), last->GeneratorCount()),
                 "0", allocations == 0});
  bench::Record({34, "",
                 bench::Format("%zu heap allocations in 1 h of steps after a prestige with every manager hired "
                               "(%d of %d stages boosted, %lld levels bought)",
                               boostedAllocations, boostedGenerators, last->GeneratorCount(), boostedLevelsBought),
                 "0", boostedAllocations == 0});
}

}  // namespace

BENCHMARK(BotRun)->Unit(benchmark::kMillisecond)->Iterations(3);

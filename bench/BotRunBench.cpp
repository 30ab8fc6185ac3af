// The balance run: game time per wall-clock second of `crafter sim` with the shipped content,
// the bot on and the default frame of 1/60 s, through the sim's own code (the real scene,
// headless, on a fake clock). A repetition is a whole 24-hour run on a fresh game, the
// balance run a designer waits for, played as the whole loop and, for the comparison with
// the code before, by the original bot alone. Then, with every generator owned, the heap
// allocations of an hour of simulation steps with the bot acting in each of them, and again
// after a prestige with every manager hired.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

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
constexpr double TargetSpeedUp = 2.0;
// CPU seconds of the fastest 24-hour run of this benchmark as the earlier code built it,
// pinned, run one after the other with the code now on the machine of the README's
// figures. The original bot alone, as the code before the rates and the bot's levelling
// pass ran only on change (commit 0899446) played it: the same purchases to the byte.
constexpr double EarlierClassicSeconds = 2.29;
// The whole loop (taps, automation, managers, prestige) as the code played it before its
// taps, income and boosted stages were made cheap (commit 9ede810).
constexpr double EarlierWholeLoopSeconds = 2.36;

struct TimedRun {
  bench::Fastest Wall;
  bench::Fastest Cpu;
  long long Frames = 0;
};

// Whole 24-hour runs on fresh games; the last one is kept for the steps measured after it.
std::unique_ptr<app::Simulation> RunDay(benchmark::State& state, game::BotPlay play, TimedRun& timed) {
  app::SimSettings settings;
  settings.Play = play;
  std::unique_ptr<app::Simulation> last;
  for (auto _ : state) {
    state.PauseTiming();
    last.reset();
    auto run = std::make_unique<app::Simulation>(settings);
    if (!run->Started()) {
      state.SkipWithError(run->StartError().c_str());
      return nullptr;
    }
    state.ResumeTiming();
    const double wallStarted = bench::WallSeconds();
    const double cpuStarted = bench::ThreadCpuSeconds();
    run->RunUntil(RunSeconds);
    timed.Wall.Add(bench::WallSeconds() - wallStarted);
    timed.Cpu.Add(bench::ThreadCpuSeconds() - cpuStarted);
    timed.Frames = static_cast<long long>(run->GameSeconds() / settings.FrameSeconds + 0.5);
    last = std::move(run);
  }
  return last;
}

// The heap allocations of simulation steps run one at a time, split by whether the bot
// made a spending decision in the step (bought a generator, an automation or a manager, or
// took a prestige, which builds a new roster) or only tapped, levelled and sold.
struct StepAllocations {
  std::size_t Ordinary = 0;
  std::size_t Spending = 0;
  long long OrdinarySteps = 0;
  long long SpendingSteps = 0;
};

StepAllocations CountStepAllocations(game::Game& game, double seconds) {
  StepAllocations counted;
  const std::vector<game::BotEvent>& events = game.Bot.Events();
  const double step = static_cast<double>(game::Game::TickRate);
  const auto steps = static_cast<long long>(seconds / step);
  for (long long i = 0; i < steps; ++i) {
    const std::size_t eventsBefore = events.size();
    bench::AllocationScope scope;
    game.Simulate(step, game::Game::TickRate, 1);
    const std::size_t made = scope.Allocations();
    if (events.size() != eventsBefore) {
      counted.Spending += made;
      ++counted.SpendingSteps;
    } else {
      counted.Ordinary += made;
      ++counted.OrdinarySteps;
    }
  }
  return counted;
}

void ClassicBotRun(benchmark::State& state) {
  TimedRun timed;
  if (!RunDay(state, game::BotPlay::Classic, timed)) return;
  const double speedUp = EarlierClassicSeconds / timed.Cpu.Seconds();
  bench::Record({32, "",
                 bench::Format("original bot alone: CPU %.2f s, %.2fx the %.2f s of 0899446 (same play, same machine)",
                               timed.Cpu.Seconds(), speedUp, EarlierClassicSeconds),
                 ">= 2x", speedUp >= TargetSpeedUp});
}

void BotRun(benchmark::State& state) {
  TimedRun timed;
  std::unique_ptr<app::Simulation> last = RunDay(state, game::BotPlay::WholeLoop, timed);
  if (!last) return;

  // An hour of steps as an offline catch-up runs them, one at a time: the bot taps, levels
  // and sells in each, and now and then hires a manager or takes a prestige.
  game::Game& game = last->TheGame();
  const StepAllocations hour = CountStepAllocations(game, 3600.0);

  // The same hour once a prestige is taken and every manager of every list is hired: every
  // stage in force is then a boosted one, and each level the bot buys puts another in force.
  StepAllocations boosted;
  int boostedGenerators = 0;
  long long boostedLevelsBought = 0;
  {
    // The prestige has a price in the shipped content: it is held first.
    for (const game::SharedCurrencyValue& cost : game.Prestige->GetPrestigeCosts()) {
      if (cost) game.Economy->Account.insert_or_assign(cost->Currency->ID, cost->Value);
    }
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
    long long levelsBefore = 0;
    for (const auto& generator : game.GeneratorsList) levelsBefore += generator->CurrentLevel();
    boosted = CountStepAllocations(game, 3600.0);
    for (const auto& generator : game.GeneratorsList) boostedLevelsBought += generator->CurrentLevel();
    boostedLevelsBought -= levelsBefore;
  }

  const double speed = RunSeconds / timed.Wall.Seconds();
  const double speedUp = EarlierWholeLoopSeconds / timed.Cpu.Seconds();
  state.counters["game_s_per_s"] = speed;
  state.counters["allocations"] = static_cast<double>(hour.Ordinary);
  bench::Record({30, "bot run (crafter sim, 24 h)",
                 bench::Format("%.0f s of game time per s (24 h in %.2f s, CPU %.2f s; %.2f us per frame of 1/60 s)",
                               speed, timed.Wall.Seconds(), timed.Cpu.Seconds(),
                               timed.Wall.Seconds() / static_cast<double>(timed.Frames) * 1e6),
                 ">= 20000 s per s", speed >= TargetGameSecondsPerSecond});
  bench::Record({31, "",
                 bench::Format("whole loop: %.2fx the CPU %.2f s of 9ede810 (same play, same machine)", speedUp,
                               EarlierWholeLoopSeconds),
                 ">= 2x", speedUp >= TargetSpeedUp});
  bench::Record({33, "",
                 bench::Format("%zu heap allocations in %lld steps of 1 h with the bot on (%d of %d owned), "
                               "%zu more in its %lld steps with a purchase or prestige",
                               hour.Ordinary, hour.OrdinarySteps, last->GeneratorsOwned(), last->GeneratorCount(),
                               hour.Spending, hour.SpendingSteps),
                 "0", hour.Ordinary == 0});
  bench::Record({34, "",
                 bench::Format("%zu heap allocations in %lld steps of 1 h after a prestige with every manager hired "
                               "(%d of %d stages boosted, %lld levels bought), %zu more in its %lld steps with a "
                               "purchase",
                               boosted.Ordinary, boosted.OrdinarySteps, boostedGenerators, last->GeneratorCount(),
                               boostedLevelsBought, boosted.Spending, boosted.SpendingSteps),
                 "0", boosted.Ordinary == 0});
}

}  // namespace

BENCHMARK(BotRun)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ClassicBotRun)->Unit(benchmark::kMillisecond)->Iterations(1);

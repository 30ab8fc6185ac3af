// Linear in generators: one hour of offline steps (225,000 of them, the bot off) with a
// generated content of 300 generators and again with 3000, every one owned at level 50 and
// managed, each making its own good from the one of the generator before it. The cost per
// generator-hour of the larger roster may be at most 1.2 times that of the smaller one: a
// step whose data falls out of the cache as the roster grows would miss it. Beside each, the
// step one generator at a time, as the game ran it before its steps moved onto flat arrays,
// timed over six minutes and scaled to the hour.
//
//
// Rates at scale: frames of play in which a level is bought in every frame, as the balance
// bot buys in a busy stretch, so that the economy sums every rate anew in each frame; what
// the rates cost of it with 300 generators against 10,000, per generator-hour, within the
// same 1.2.
//
// The content is written by this file into a folder of the system's temporary directory;
// its generators are named by number, so nothing outside can change what it holds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "engine/runtime/Engine.h"
#include "game/core/Game.h"
#include "game/economy/Economy.h"
#include "game/scene/GameScene.h"

namespace {

constexpr double RunSeconds = 3600.0;
constexpr double PlainRunSeconds = 360.0;
constexpr double TargetGrowth = 1.2;

// Writes a content folder with `generators` generators (wood and vimble, which every game
// needs, and numbered ones after them) and returns its path.
std::filesystem::path WriteGeneratedContent(int generators) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("crafter-bench-" + std::to_string(generators) + "-generators");
  std::filesystem::create_directories(folder / "sheets");
  std::ofstream currencies(folder / "sheets" / "currencies.csv", std::ios::trunc);
  std::ofstream sheet(folder / "sheets" / "generators.csv", std::ios::trunc);
  currencies << "ID,Display Name,Sell Value,Unlocked Tab,Starting Balance\n"
             << "wood,Wood,1,,0\nvimble,Vimble,1,,25\n";
  sheet << "ID,UpgradeLevel,ProductionSpeed,Generates,Cost1,Cost2,Cost3,UpgradeCost1,UpgradeCost2,UpgradeCost3,"
           "Coefficient,ManagerCost,Tab,AutoManaged,DoSpawnGenerator,HiddenInTutorial\n"
        << "wood,1,1,wood:1,,,,vimble:4,,,1.1,vimble:40,wood,true,true,false\n"
        << "vimble,1,2,vimble:1,,,,vimble:50,,,1.2,vimble:500,wood,true,false,false\n";
  std::string previous = "wood";
  for (int number = 2; number < generators; ++number) {
    char id[16];
    std::snprintf(id, sizeof id, "g%04d", number);
    // Cycles of 1 to 4 s in steps of half a second, as the shipped generators have them.
    const double cycle = 1.0 + 0.5 * (number % 7);
    currencies << id << ",Good " << number << ",1,,0\n";
    sheet << id << ",1," << cycle << "," << id << ":1," << previous << ":1,,,vimble:10,,,1.1,,wood,true,false,false\n";
    previous = id;
  }
  std::ofstream(folder / "sheets" / "managers.csv", std::ios::trunc)
      << "ID,SpeedBoost,CostReduction,ProductionBoost,GeneratorId,Name,Icon,Cost1,Cost2,Cost3\n";
  std::ofstream(folder / "sheets" / "prestige.csv", std::ios::trunc) << "Level,Cost1,Cost2,Cost3,Coefficient\n";
  return folder;
}

struct Roster {
  std::unique_ptr<engine::Engine> engine;
  engine::Ref<game::Game> game;

  explicit Roster(int generators) {
    engine::EngineOptions options;
    options.TimeSource = std::make_shared<engine::FakeClock>();
    engine = std::make_unique<engine::Engine>(std::move(options));
    game::GameSceneOptions scene;
    scene.ContentDirectory = WriteGeneratedContent(generators).string();
    game = game::BuildGameScene(*engine, scene);
    if (!game || game->StartupFailed()) {
      std::fprintf(stderr, "%s\n", game ? game->StartupError().c_str() : "no game");
      return;
    }
    for (auto& generator : game->GeneratorsList) {
      generator->SetCurrentLevel(50);
      generator->Managed = true;
    }
    auto& account = game->Economy->Account;
    for (auto it = account.begin(); it != account.end(); ++it) it.value() = 1e12;
  }
  bool Started() const { return game && !game->StartupFailed(); }
};

struct Timing {
  std::size_t Generators = 0;  // in the roster the content gave
  double Hour = 0;             // seconds of CPU for the hour, the fastest repetition
  double PlainHour = 0;  // the same one generator at a time, scaled from six minutes
};

Timing TimeRoster(benchmark::State& state, int generators, int repetitions) {
  Roster roster(generators);
  if (!roster.Started()) {
    state.SkipWithError("the generated content did not start");
    return {};
  }
  game::Game& game = *roster.game;
  game.Simulate(RunSeconds, game::Game::TickRate);
  bench::Fastest hour;
  bench::Fastest plain;
  const auto plainSteps = static_cast<long long>(PlainRunSeconds / static_cast<double>(game::Game::TickRate));
  for (int repetition = 0; repetition < repetitions; ++repetition) {
    double started = bench::ThreadCpuSeconds();
    game.Simulate(RunSeconds, game::Game::TickRate);
    hour.Add(bench::ThreadCpuSeconds() - started);
    started = bench::ThreadCpuSeconds();
    for (long long step = 0; step < plainSteps; ++step) {
      for (const auto& generator : game.GeneratorsList) generator->Update(game::Game::TickRate);
    }
    plain.Add(bench::ThreadCpuSeconds() - started);
  }
  return {game.GeneratorsList.size(), hour.Seconds(), plain.Seconds() * (RunSeconds / PlainRunSeconds)};
}

void ManyGenerators(benchmark::State& state) {
  Timing small;
  Timing large;
  for (auto _ : state) {
    small = TimeRoster(state, 300, 5);
    large = TimeRoster(state, 3000, 3);
  }
  auto perGeneratorHour = [](double seconds, int generators) { return seconds * 1000.0 / generators; };
  if (small.Generators != 300 || large.Generators != 3000) {
    state.SkipWithError("the generated content gave a roster of another size");
    return;
  }
  const double smallCost = perGeneratorHour(small.Hour, 300);
  const double largeCost = perGeneratorHour(large.Hour, 3000);
  const double growth = largeCost / smallCost;
  state.counters["ms_per_generator_hour_300"] = smallCost;
  state.counters["ms_per_generator_hour_3000"] = largeCost;
  state.counters["growth"] = growth;
  bench::Record({40, "1 h offline, 300 and 3000 generators",
                 bench::Format("%.0f ms and %.0f ms: %.3f and %.3f ms per generator-hour", small.Hour * 1000.0,
                               large.Hour * 1000.0, smallCost, largeCost),
                 "", std::nullopt});
  bench::Record({41, "", bench::Format("3000 generators cost %.2f times as much per generator-hour", growth),
                 bench::Format("ratio <= %.1f", TargetGrowth), growth <= TargetGrowth});
  bench::Record({42, "",
                 bench::Format("one generator at a time (before flat arrays): %.3f and %.3f ms per generator-hour",
                               perGeneratorHour(small.PlainHour, 300), perGeneratorHour(large.PlainHour, 3000)),
                 "", std::nullopt});
}

// Frames of play in which a level is bought in every frame; timed is what the rates cost
// in them: the purchase's note to the economy and the frame's sum and write of every rate.
// The steps themselves are the other benchmark's. CPU seconds of RatesRunSeconds of frames,
// scaled to the hour.
constexpr double RatesRunSeconds = 60.0;
constexpr double FrameSeconds = 1.0 / 60;

double TimeRatesOfFramesWithPurchases(benchmark::State& state, int generators, int repetitions) {
  Roster roster(generators);
  if (!roster.Started()) {
    state.SkipWithError("the generated content did not start");
    return 0;
  }
  game::Game& game = *roster.game;
  const auto frames = static_cast<long long>(RatesRunSeconds / FrameSeconds);
  std::size_t next = 0;
  auto play = [&] {
    const double started = bench::ThreadCpuSeconds();
    for (long long frame = 0; frame < frames; ++frame) {
      game::Generator& bought = *game.GeneratorsList[next];
      next = (next + 1) % game.GeneratorsList.size();
      bought.Economy->NoteGeneratorChanged(bought);
      game.Economy->GameUpdate();
    }
    return bench::ThreadCpuSeconds() - started;
  };
  play();
  bench::Fastest run;
  for (int repetition = 0; repetition < repetitions; ++repetition) run.Add(play());
  return run.Seconds() * (3600.0 / RatesRunSeconds);
}

void RatesAtScale(benchmark::State& state) {
  double small = 0;
  double large = 0;
  for (auto _ : state) {
    small = TimeRatesOfFramesWithPurchases(state, 300, 3);
    large = TimeRatesOfFramesWithPurchases(state, 10000, 2);
  }
  const double smallCost = small * 1000.0 / 300;
  const double largeCost = large * 1000.0 / 10000;
  const double growth = largeCost / smallCost;
  state.counters["ms_per_generator_hour_300"] = smallCost;
  state.counters["ms_per_generator_hour_10000"] = largeCost;
  state.counters["growth"] = growth;
  bench::Record({43, "rates at scale: the rates of play with a level bought every frame",
                 bench::Format("%.3f and %.3f ms per generator-hour with 300 and 10,000 generators", smallCost, largeCost),
                 "", std::nullopt});
  bench::Record({44, "", bench::Format("10,000 generators cost %.2f times as much per generator-hour", growth),
                 bench::Format("ratio <= %.1f", TargetGrowth), growth <= TargetGrowth});
}

}  // namespace

BENCHMARK(RatesAtScale)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ManyGenerators)->Unit(benchmark::kMillisecond)->Iterations(1);

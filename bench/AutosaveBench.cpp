// One autosave of a late game: the whole save chain (every generator's level, progress and
// automation, the managers, the prestige, every balance, the shutdown time) and the store
// written in one transaction with full syncs, into a data folder on the machine's
// temporary disk. The game and the store are the ones the window runs; the figures are the
// fastest of the repetitions: the whole save, and the part of it that the frame does before
// the worker thread takes over.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "LateGameOnDisk.h"
#include "engine/runtime/Engine.h"
#include "game/core/Game.h"

namespace {

constexpr double TargetMilliseconds = 5;

void AutosaveLateGame(benchmark::State& state) {
  bench::LateGameOnDisk late("autosave");
  if (!late.Ready()) {
    state.SkipWithError(late.Error().c_str());
    return;
  }
  game::Game& game = late.GetGame();
  engine::Engine& engine = late.GetEngine();
  {
    // The game saved once already, which made the table's pages; every save here replaces them.
    // In turns: the frame's share (the save chain and the copy handed to the worker), then
    // the whole save as the worker writes it, which the frame never waits for.
    engine::PreferenceStore& store = engine.GetPreferences();
    bench::Fastest frame, whole;
    double wholeSum = 0;
    for (auto _ : state) {
      double started = bench::WallSeconds();
      game.SaveAndWriteInBackground();
      frame.Add(bench::WallSeconds() - started);
      store.WaitForBackgroundSave();
      started = bench::WallSeconds();
      game.SaveAndWrite();
      const double seconds = bench::WallSeconds() - started;
      whole.Add(seconds);
      wholeSum += seconds;
    }
    const double milliseconds = whole.Milliseconds();
    state.counters["fastest_ms"] = milliseconds;
    bench::Record({60, "autosave, late game",
                   bench::Format("%.2f ms wall for one save of %zu keys in one transaction (mean %.2f ms)", milliseconds,
                                 store.Values().size(), wholeSum * 1000.0 / whole.Count()),
                   "<= 5 ms", milliseconds <= TargetMilliseconds});
    bench::Record({61, "", bench::Format("%.3f ms of it in the frame; the rest on the worker thread", frame.Milliseconds()),
                   "", std::nullopt});
  }
}

}  // namespace

BENCHMARK(AutosaveLateGame)->Unit(benchmark::kMillisecond)->Iterations(50);

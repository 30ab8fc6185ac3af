// One autosave of a late game: the whole save chain (every generator's level, progress and
// automation, the managers, the prestige, every balance, the shutdown time) and the store
// written in one transaction with full syncs, into a data folder on the machine's
// temporary disk. The game and the store are the ones the window runs; the figures are the
// fastest of the repetitions: the whole save, and the part of it that the frame does before
// the worker thread takes over.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/PlayerStore.h"
#include "game/core/Game.h"
#include "game/economy/Economy.h"
#include "game/scene/GameScene.h"

namespace {

namespace fs = std::filesystem;

constexpr double TargetMilliseconds = 5;

void AutosaveLateGame(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / ("crafter-bench-autosave-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  engine::PlayerStoreResult opened = engine::OpenPlayerStore(folder.string());
  if (!opened.CanStart()) {
    state.SkipWithError(opened.Message.c_str());
    return;
  }
  {
    engine::EngineOptions options;
    options.TimeSource = std::make_shared<engine::FakeClock>();
    options.Preferences = std::move(opened.Store);
    engine::Engine engine(std::move(options));
    game::GameSceneOptions scene;
    scene.Presentation = game::ScenePresentation::None;
    engine::Ref<game::Game> game = game::BuildGameScene(engine, scene);
    for (auto& generator : game->GeneratorsList) {
      generator->SetCurrentLevel(50);
      generator->SetManaged(true);
    }
    auto& account = game->Economy->Account;
    for (auto it = account.begin(); it != account.end(); ++it) it.value() = 1e12;
    engine.RunFrame(1.0 / 60);
    game->SaveAndWrite();  // the first save makes the table's pages; the rest replace them

    // In turns: the frame's share (the save chain and the copy handed to the worker), then
    // the whole save as the worker writes it, which the frame never waits for.
    engine::PreferenceStore& store = engine.GetPreferences();
    bench::Fastest frame, whole;
    double wholeSum = 0;
    for (auto _ : state) {
      double started = bench::WallSeconds();
      game->SaveAndWriteInBackground();
      frame.Add(bench::WallSeconds() - started);
      store.WaitForBackgroundSave();
      started = bench::WallSeconds();
      game->SaveAndWrite();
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
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace

BENCHMARK(AutosaveLateGame)->Unit(benchmark::kMillisecond)->Iterations(50);

// One rolling backup of a late game's store: SQLite's online backup of every page into a new
// file in backups/, synced and renamed, then the rule that keeps the last eight and one a day
// applied to a folder that holds a week of them. The game's window runs it on a worker
// thread, so the figure is time that no frame waits for; beside it, the part of it that the
// frame does (starting the worker and taking in its outcome).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "BenchSupport.h"
#include "LateGameOnDisk.h"
#include "engine/storage/BackupSet.h"

namespace {

namespace fs = std::filesystem;

constexpr double TargetMilliseconds = 5;

void BackupLateGame(benchmark::State& state) {
  bench::LateGameOnDisk late("backup");
  if (!late.Ready()) {
    state.SkipWithError(late.Error().c_str());
    return;
  }
  const fs::path& folder = late.Folder();
  const std::string& storeFile = late.StoreFile();
  {
    // A week of hourly backups already in the folder, so each run also prunes a full set.
    engine::BackupSet backups(folder.string());
    double now = 1'800'000'000.0;
    for (int hour = 0; hour < 7 * 24; ++hour, now += 3600) backups.BackUp(storeFile, now);
    bench::Fastest whole, frame;
    double wholeSum = 0;
    for (auto _ : state) {
      now += 3600;
      double started = bench::WallSeconds();
      backups.BackUpInBackground(storeFile, now);
      double inFrame = bench::WallSeconds() - started;
      backups.WaitForBackground();
      started = bench::WallSeconds();
      std::optional<engine::BackupSet::Made> collected = backups.CollectBackground();
      inFrame += bench::WallSeconds() - started;
      frame.Add(inFrame);
      if (!collected || !collected->Ok) state.SkipWithError("a backup failed");
      now += 3600;
      started = bench::WallSeconds();
      engine::BackupSet::Made made = backups.BackUp(storeFile, now);
      const double seconds = bench::WallSeconds() - started;
      if (!made.Ok) state.SkipWithError(made.Error.c_str());
      whole.Add(seconds);
      wholeSum += seconds;
    }
    std::error_code ignored;
    const auto bytes = fs::file_size(storeFile, ignored);
    const double milliseconds = whole.Milliseconds();
    state.counters["fastest_ms"] = milliseconds;
    bench::Record({62, "backup, late game",
                   bench::Format("%.2f ms wall for one backup of a %ju-byte store, pruned to %zu copies (mean %.2f ms)",
                                 milliseconds, static_cast<std::uintmax_t>(bytes), backups.List().size(),
                                 wholeSum * 1000.0 / whole.Count()),
                   "<= 5 ms", milliseconds <= TargetMilliseconds});
    bench::Record({63, "", bench::Format("%.3f ms of it in the frame; the rest on the worker thread", frame.Milliseconds()),
                   "", std::nullopt});
  }
}

}  // namespace

BENCHMARK(BackupLateGame)->Unit(benchmark::kMillisecond)->Iterations(20);

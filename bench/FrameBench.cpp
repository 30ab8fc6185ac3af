// One frame of the main screen: the CPU time of Engine::RunFrame for the game as `play`
// runs it (the simulation step, the rates, layout, the refresh of rows and tabs, tweens),
// with ten rows, as many of them as it holds in the shown tab, once headless and drawn by
// the software renderer at 540 x 960 and at a phone's 1080 x 2340. A repetition is a batch of frames on a fake clock that moves one
// frame's length per frame; the figure is the fastest batch's time per frame. Beside it, the
// heap allocations of a batch of steady frames (no purchase in them: the rows' crafters are
// automated and the bot is off), per frame, whose target is none at all.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <tsl/ordered_map.h>

#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "app/GameSession.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/PngRenderer.h"
#include "game/core/Game.h"
#include "game/ui/GameUI.h"

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;
constexpr int FramesPerBatch = 120;
constexpr int RowsShown = 10;

enum class Drawing { Headless, Software };

// Ten rows on the main screen: every generator of the tab that holds the most (shown), then
// the next ones in roster order until ten are owned, each managed so that its progress bar
// moves. Returns the number of rows in the shown tab.
int ShowRows(game::Game& game, int rows) {
  game::GameUI* ui = game.UI.Get();
  if (!ui || game.GeneratorsList.empty()) return 0;
  tsl::ordered_map<std::string, int> perTab;
  for (const auto& generator : game.GeneratorsList) ++perTab[generator->Base.Tab];
  std::string fullest;
  int most = 0;
  for (const auto& [tab, count] : perTab) {
    if (count > most) {
      most = count;
      fullest = tab;
    }
  }
  auto own = [&](game::Generator& generator) {
    generator.Managed = true;
    if (generator.CurrentLevel() == 0) generator.SetCurrentLevel(1);
    if (ui->AllGenerators.count(generator.Id()) == 0) ui->SpawnGenerator(generator);
  };
  for (auto& generator : game.GeneratorsList) {
    if (generator->Base.Tab == fullest && static_cast<int>(ui->AllGenerators.size()) < rows) own(*generator);
  }
  for (auto& generator : game.GeneratorsList) {
    if (static_cast<int>(ui->AllGenerators.size()) < rows) own(*generator);
  }
  ui->SwitchToTab(fullest);
  int shown = 0;
  for (const auto& [id, row] : ui->AllGenerators) {
    if (row && game.Generators.at(id)->Base.Tab == fullest) ++shown;
  }
  return shown;
}

struct ScreenSize {
  int Width = 540;
  int Height = 960;
};

void Frame(benchmark::State& state, Drawing drawing, ScreenSize size, int order, const char* name,
           double targetMilliseconds, int allocationOrder) {
  auto clock = std::make_shared<engine::FakeClock>();
  app::SessionSetup setup;
  setup.TimeSource = clock;
  setup.ScreenWidth = size.Width;
  setup.ScreenHeight = size.Height;
  app::GameSession::OpenResult opened = app::GameSession::Open(setup);
  if (!opened.Session || !opened.Session->Start()) {
    state.SkipWithError("the game did not start");
    return;
  }
  app::GameSession& session = *opened.Session;
  engine::Engine& engine = session.Engine();
  std::unique_ptr<engine::Renderer> renderer;
  if (drawing == Drawing::Headless) {
    renderer = std::make_unique<engine::HeadlessRenderer>();
  } else {
    renderer = std::make_unique<engine::PngRenderer>();
  }
  renderer->AttachTo(engine);
  const int shown = ShowRows(*session.GetGame(), RowsShown);
  const int rows = session.GetGame()->UI ? static_cast<int>(session.GetGame()->UI->AllGenerators.size()) : 0;

  auto runFrames = [&](int count) {
    for (int i = 0; i < count; ++i) {
      clock->Advance(FrameSeconds);
      engine.RunFrame(FrameSeconds);
    }
  };
  // The first frames build layouts, caches and glyphs; they are not what a frame costs.
  runFrames(FramesPerBatch);

  double allocationsPerFrame = 0;
  {
    const bench::AllocationScope counted;
    runFrames(FramesPerBatch);
    allocationsPerFrame = static_cast<double>(counted.Allocations()) / FramesPerBatch;
  }
  bench::Fastest batch;
  for (auto _ : state) {
    const double started = bench::ThreadCpuSeconds();
    runFrames(FramesPerBatch);
    batch.Add(bench::ThreadCpuSeconds() - started);
  }
  const double milliseconds = batch.Milliseconds() / FramesPerBatch;
  state.counters["ms_per_frame"] = milliseconds;
  bench::Record({order, name, bench::Format("%.4f ms CPU per frame (%d rows, %d in the shown tab)", milliseconds, rows, shown),
                 bench::Format("<= %g ms", targetMilliseconds), milliseconds <= targetMilliseconds});
  state.counters["allocations_per_frame"] = allocationsPerFrame;
  bench::Record({allocationOrder, std::string("allocations, ") + name,
                 bench::Format("%.2f heap allocations per steady frame (%d frames without a purchase)", allocationsPerFrame,
                               FramesPerBatch),
                 "0", allocationsPerFrame == 0});
  session.Quit();
}

}  // namespace

BENCHMARK_CAPTURE(Frame, Headless, Drawing::Headless, ScreenSize{}, 45, "frame, headless", 0.5, 48)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK_CAPTURE(Frame, Software540x960, Drawing::Software, ScreenSize{}, 46, "frame, software 540 x 960", 8.0, 49)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
// A tall phone's full resolution, where every sprite is drawn at twice the size.
BENCHMARK_CAPTURE(Frame, Software1080x2340, Drawing::Software, (ScreenSize{1080, 2340}), 47,
                  "frame, software 1080 x 2340", 8.0, 50)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// One frame of the main screen: the CPU time of Engine::RunFrame for the game as `play`
// runs it (the simulation step, the rates, layout, the refresh of rows and tabs, tweens),
// with ten generators of the shown tab owned, once headless and once drawn by the software
// renderer at 540 x 960. A repetition is a batch of frames on a fake clock that moves one
// frame's length per frame; the figure is the fastest batch's time per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchSupport.h"
#include "app/GameSession.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/PngRenderer.h"
#include "game/core/Game.h"

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;
constexpr int FramesPerBatch = 120;
constexpr int RowsShown = 10;

enum class Drawing { Headless, Software };

// Owns the first generators of the first generator's tab, so that the screen shows that
// many rows.
void OwnRows(game::Game& game, int rows) {
  if (game.GeneratorsList.empty()) return;
  const std::string tab = game.GeneratorsList.front()->Base.Tab;
  int owned = 0;
  for (auto& generator : game.GeneratorsList) {
    if (owned == rows) break;
    if (generator->Base.Tab != tab) continue;
    if (generator->CurrentLevel() == 0) generator->SetCurrentLevel(1);
    generator->Managed = true;
    ++owned;
  }
}

void Frame(benchmark::State& state, Drawing drawing, int order, const char* name, double targetMilliseconds) {
  auto clock = std::make_shared<engine::FakeClock>();
  app::SessionSetup setup;
  setup.TimeSource = clock;
  setup.ScreenWidth = 540;
  setup.ScreenHeight = 960;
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
  OwnRows(*session.GetGame(), RowsShown);

  auto runFrames = [&](int count) {
    for (int i = 0; i < count; ++i) {
      clock->Advance(FrameSeconds);
      engine.RunFrame(FrameSeconds);
    }
  };
  // The first frames build layouts, caches and glyphs; they are not what a frame costs.
  runFrames(FramesPerBatch);

  bench::Fastest batch;
  for (auto _ : state) {
    const double started = bench::ThreadCpuSeconds();
    runFrames(FramesPerBatch);
    batch.Add(bench::ThreadCpuSeconds() - started);
  }
  const double milliseconds = batch.Milliseconds() / FramesPerBatch;
  state.counters["ms_per_frame"] = milliseconds;
  bench::Record({order, name, bench::Format("%.4f ms CPU per frame", milliseconds),
                 bench::Format("<= %g ms", targetMilliseconds), milliseconds <= targetMilliseconds});
  session.Quit();
}

}  // namespace

BENCHMARK_CAPTURE(Frame, Headless, Drawing::Headless, 40, "frame, headless, 10 rows", 0.5)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK_CAPTURE(Frame, Software540x960, Drawing::Software, 41, "frame, software 540 x 960, 10 rows", 8.0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

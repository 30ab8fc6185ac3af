#include "app/SimCommand.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/OutputFile.h"
#include "engine/runtime/Log.h"
#include "game/economy/Economy.h"
#include "game/scene/GameScene.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// How many frames run between two calls of the progress callback; reading the wall clock
// in every frame would cost more than the frame itself.
constexpr long long FramesPerProgressCall = 4096;

std::string Printf(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string FormatWallSpan(double seconds) {
  if (!(seconds >= 0) || !std::isfinite(seconds)) return "?";
  long long whole = std::llround(seconds);
  if (whole < 60) return std::to_string(whole) + " s";
  return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
}

bool WriteTextFile(const std::string& path, const std::string& text, std::string& error) {
  const fs::path folder = fs::path(path).parent_path();
  if (!folder.empty()) {
    std::error_code made;
    fs::create_directories(folder, made);
    if (made) {
      error = "cannot make the folder " + folder.string() + " (" + made.message() + ")";
      return false;
    }
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file << text;
  file.flush();
  if (!file) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace

Simulation::Simulation(const SimSettings& givenSettings) : settings(givenSettings) {
  // A saved game's shutdown time is real time, so a run on a data folder starts now.
  double startUtc = settings.DataDirectory.empty() ? MemoryRunStartUtc : engine::SystemClock().UtcSecondsNow();
  clock = std::make_shared<engine::FakeClock>(startUtc);
  SessionSetup setup;
  setup.DataDirectory = settings.DataDirectory;
  setup.ContentDirectory = settings.ContentDirectory;
  setup.TimeSource = clock;
  setup.RandomSeed = settings.Seed;
  setup.Presentation = settings.Presentation;
  GameSession::OpenResult opened = GameSession::Open(setup);
  if (!opened.Session) {
    startError = opened.Error;
    return;
  }
  session = std::move(opened.Session);
  if (!session->Start()) {
    startError = session->StartupError();
    return;
  }
  game = session->GetGame();
  game->Bot.Enabled = true;
  ownedBefore.assign(game->GeneratorsList.size(), false);
  for (std::size_t i = 0; i < game->GeneratorsList.size(); ++i) ownedBefore[i] = game->GeneratorsList[i]->PlayerOwns;
  samples.reserve(1024);
  Sample();
}

Simulation::~Simulation() = default;

void Simulation::RunFrame() {
  if (firstFrameDone) {
    clock->Advance(settings.FrameSeconds);
    ++frames;
    gameSeconds = static_cast<double>(frames) * settings.FrameSeconds;
  }
  session->Engine().RunFrame(settings.FrameSeconds);
  firstFrameDone = true;
  if (game->Bot.PurchasePlayTimes().size() != purchasesSeen) Record();
  if (gameSeconds >= nextSampleAt) Sample();
}

void Simulation::RunUntil(double targetSeconds, const std::function<void(double)>& progress) {
  if (!Started() || finished) return;
  // The frame count is a whole number, so the run's length is checked before it is turned
  // into one: a double beyond the counter's range has no defined conversion.
  const double frameCount = std::ceil(targetSeconds / settings.FrameSeconds - 1e-9);
  if (!(frameCount <= SimLimits::MaxHours * 3600 / SimLimits::MinFrameSeconds)) {
    engine::Log::Error("Simulation.RunUntil: " + std::to_string(targetSeconds) + " s in frames of " +
                       std::to_string(settings.FrameSeconds) + " s is beyond the bounds of a run");
    return;
  }
  if (!firstFrameDone) RunFrame();
  // Whole frames, counted, so that a long run does not drift from the frames it promised.
  const long long target = static_cast<long long>(frameCount);
  while (frames < target) {
    RunFrame();
    if (progress && frames % FramesPerProgressCall == 0) progress(gameSeconds);
  }
  if (progress) progress(gameSeconds);
}

void Simulation::Record() {
  const auto& events = game->Bot.PurchasePlayTimes();
  // The bot buys in roster order, so the generators that became owned since the last frame
  // are its purchases, in the order it made them.
  std::size_t next = purchasesSeen;
  for (std::size_t i = 0; i < game->GeneratorsList.size() && i < ownedBefore.size(); ++i) {
    const game::Generator& generator = *game->GeneratorsList[i];
    if (!generator.PlayerOwns || ownedBefore[i]) continue;
    ownedBefore[i] = true;
    SimPurchase purchase;
    purchase.GeneratorId = generator.Id();
    purchase.GameSeconds = gameSeconds;
    if (next < events.size()) {
      purchase.Balance = events[next].Balance;
      purchase.GeneratorCount = events[next].generators;
      ++next;
    }
    purchases.push_back(purchase);
  }
  purchasesSeen = events.size();
}

void Simulation::Sample() {
  samples.push_back({gameSeconds, Money(), GeneratorsOwned()});
  while (nextSampleAt <= gameSeconds) nextSampleAt += SampleInterval;
}

void Simulation::SampleTheEnd() {
  if (!Started()) return;
  if (samples.empty() || samples.back().TimeSeconds != gameSeconds) samples.push_back({gameSeconds, Money(), GeneratorsOwned()});
}

bool Simulation::Finish(Ending ending) {
  if (!Started() || finished) return true;
  SampleTheEnd();
  finished = true;
  if (ending == Ending::WriteNothing || session->Quit()) return true;
  saveError = session->SaveError();
  return false;
}

std::vector<ProgressPurchase> Simulation::PlotPurchases() const {
  std::vector<ProgressPurchase> marks;
  marks.reserve(purchases.size());
  for (const SimPurchase& purchase : purchases) marks.push_back({purchase.GameSeconds, purchase.Balance, purchase.GeneratorCount});
  return marks;
}

int Simulation::GeneratorsOwned() const {
  int owned = 0;
  for (const auto& generator : game->GeneratorsList) owned += generator->PlayerOwns ? 1 : 0;
  return owned;
}

int Simulation::GeneratorCount() const { return static_cast<int>(game->GeneratorsList.size()); }

std::vector<std::string> Simulation::NotOwned() const {
  std::vector<std::string> ids;
  for (const auto& generator : game->GeneratorsList) {
    if (!generator->PlayerOwns && generator->Id() != game::Economy::MoneyCurrency) ids.push_back(generator->Id());
  }
  return ids;
}

double Simulation::Money() const { return game->Economy ? game->Economy->Get(game::Economy::MoneyCurrency) : 0; }

std::string FormatGameTime(double seconds) {
  if (seconds < 120) return Printf("%.0f s", seconds);
  if (seconds < 7200) return Printf("%.1f min", seconds / 60);
  return Printf("%.2f h", seconds / 3600);
}

std::string FormatSimProgress(double done, double total, double wallSeconds, int width) {
  const double share = total > 0 ? std::clamp(done / total, 0.0, 1.0) : 1.0;
  const int filled = static_cast<int>(share * width);
  std::string bar = "[" + std::string(static_cast<size_t>(filled), '#') + std::string(static_cast<size_t>(width - filled), '-') + "]";
  const bool inHours = total >= 3600;
  const double unit = inHours ? 3600 : 60;
  const char* unitName = inHours ? " h" : " min";
  std::string text = bar + " " + Printf("%.1f", done / unit) + " / " + Printf("%.1f", total / unit) + unitName + " game time";
  if (wallSeconds > 0 && done > 0) {
    const double speed = done / wallSeconds;
    text += "  " + Printf("%.0f", speed) + "x";
    text += "  " + FormatWallSpan((total - done) / speed) + " left";
  }
  return text;
}

int RunSimCommand(const CommandLine& line) {
  if (!(line.Hours > 0 && line.Hours <= SimLimits::MaxHours)) {
    std::fprintf(stderr, "crafter: --hours needs a number of hours above 0 and at most %.0f\n", SimLimits::MaxHours);
    return 2;
  }
  if (!(line.FrameSeconds >= SimLimits::MinFrameSeconds && line.FrameSeconds <= SimLimits::MaxFrameSeconds)) {
    std::fprintf(stderr, "crafter: --frame needs a number of seconds from %g to %g\n", SimLimits::MinFrameSeconds,
                 SimLimits::MaxFrameSeconds);
    return 2;
  }
  if (!line.SheetsDirectory.empty() && !fs::is_directory(line.SheetsDirectory)) {
    std::fprintf(stderr, "crafter: --sheets: %s is not a folder\n", line.SheetsDirectory.c_str());
    return 1;
  }
  // The files are written at the end of the run: they are checked first, so a run whose
  // results could not be kept neither starts nor touches the player's store.
  for (const std::string* path : {&line.OutPath, &line.PlotPath}) {
    if (path->empty()) continue;
    if (std::string why = WhyCannotWrite(*path); !why.empty()) {
      std::fprintf(stderr, "crafter: cannot write %s: %s\n", path->c_str(), why.c_str());
      return 1;
    }
  }

  SimSettings settings;
  settings.ContentDirectory = line.SheetsDirectory;
  settings.FrameSeconds = line.FrameSeconds;
  if (line.Seed) settings.Seed = *line.Seed;
  settings.DataDirectory = line.DataDirectory;

  // Start-up speaks through the log; a failure is said once, below, and warnings (a missing
  // icon in an edited copy, say) are passed on after a start that worked.
  std::unique_ptr<Simulation> run;
  std::vector<engine::LogLine> startupLines;
  // What start-up warned about is passed on either way: after a failure it is often the
  // first sign of the cause (an icon missing for a misspelt currency id, say).
  auto passOnStartupLines = [&](const std::string& failure) {
    for (const engine::LogLine& logged : startupLines) {
      if (logged.Level != engine::LogLevel::Information && logged.Message != failure) {
        std::fprintf(stderr, "crafter: %s: %s\n", engine::LogLevelName(logged.Level), logged.Message.c_str());
      }
    }
  };
  {
    engine::LogCapture capture;
    if (!settings.DataDirectory.empty()) {
      // Content that does not load must not leave a store behind in the data folder, so it
      // is tried in memory first.
      SimSettings trial = settings;
      trial.DataDirectory.clear();
      Simulation check(trial);
      if (!check.Started()) {
        startupLines = capture.Lines();
        std::fprintf(stderr, "crafter: %s\n", check.StartError().c_str());
        passOnStartupLines(check.StartError());
        return 1;
      }
      capture.Clear();
    }
    run = std::make_unique<Simulation>(settings);
    startupLines = capture.Lines();
  }
  if (!run->Started()) {
    std::fprintf(stderr, "crafter: %s\n", run->StartError().c_str());
    passOnStartupLines(run->StartError());
    return 1;
  }
  passOnStartupLines("");

  // The run itself shows only what went wrong; information lines would bury the bar.
  engine::Log::SetTerminalLevel(engine::LogLevel::Warning);
  const double total = line.Hours * 3600;
  const bool showProgress = ::isatty(::fileno(stderr)) == 1;
  engine::SystemClock wall;
  const double startedAt = wall.MonotonicSeconds();
  double lastDrawn = -1;
  run->RunUntil(total, [&](double done) {
    if (!showProgress) return;
    const double now = wall.MonotonicSeconds();
    if (now - lastDrawn < 0.1 && done < total) return;
    lastDrawn = now;
    std::fprintf(stderr, "\r%s\033[K", FormatSimProgress(done, total, now - startedAt).c_str());
    std::fflush(stderr);
  });
  const double wallSeconds = wall.MonotonicSeconds() - startedAt;
  if (showProgress) std::fputs("\r\033[K", stderr);
  run->SampleTheEnd();

  // The results are written before the store: a run whose results were lost must not have
  // moved the player's save on.
  const bool statsWritten = run->TheBot().Save(line.OutPath);
  engine::Log::SetTerminalLevel(engine::LogLevel::Information);
  if (!statsWritten) {
    run->Finish(Simulation::Ending::WriteNothing);
    return 1;
  }
  if (!line.PlotPath.empty()) {
    const std::string title = "Balance run, " + FormatGameTime(run->GameSeconds()) + " of game time";
    std::string error;
    if (!WriteTextFile(line.PlotPath, MakeProgressPlot(run->Samples(), run->PlotPurchases(), title), error)) {
      std::fprintf(stderr, "crafter: cannot write the plot %s: %s\n", line.PlotPath.c_str(), error.c_str());
      run->Finish(Simulation::Ending::WriteNothing);
      return 1;
    }
  }
  if (!run->Finish()) {
    std::fprintf(stderr, "crafter: %s\n", run->SaveError().c_str());
    return 1;
  }

  const auto& purchases = run->Purchases();
  std::printf("crafter sim: %s of game time in %.1f s (%.0f times real time)\n", FormatGameTime(run->GameSeconds()).c_str(),
              wallSeconds, wallSeconds > 0 ? run->GameSeconds() / wallSeconds : 0.0);
  std::printf("  generators owned: %d of %d\n", run->GeneratorsOwned(), run->GeneratorCount());
  std::printf("  money: %s vimble\n", game::Game::FormatCurrency(run->Money()).c_str());
  if (purchases.empty()) {
    std::printf("  purchases: none\n");
  } else {
    const auto& events = run->TheBot().PurchasePlayTimes();
    std::printf("  purchases: %zu, the last (%s) at %s of game time (%.0f s on the bot's clock)\n", purchases.size(),
                purchases.back().GeneratorId.c_str(), FormatGameTime(purchases.back().GameSeconds).c_str(),
                events.empty() ? 0.0 : events.back().PurchaseTime);
  }
  const std::vector<std::string> notOwned = run->NotOwned();
  if (!notOwned.empty()) {
    std::string list;
    for (const std::string& id : notOwned) list += (list.empty() ? "" : ", ") + id;
    std::printf("  not bought: %s\n", list.c_str());
  }
  std::printf("  statistics: %s\n", line.OutPath.c_str());
  if (!line.PlotPath.empty()) std::printf("  plot: %s\n", line.PlotPath.c_str());
  return 0;
}

}  // namespace app

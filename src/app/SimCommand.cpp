#include "app/SimCommand.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/ContentSearch.h"
#include "app/ContentVariant.h"
#include "app/OutputFile.h"
#include "app/SimReport.h"
#include "app/Terminal.h"
#include "engine/base/Log.h"
#include "engine/base/NumberChars.h"
#include "engine/storage/TextAsset.h"
#include "game/config/Configurations.h"
#include "game/config/SheetError.h"
#include "game/economy/Economy.h"
#include "game/progression/Achievements.h"
#include "game/progression/Prestige.h"
#include "game/scene/GameScene.h"
#include "game/ui/CurrencyText.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// How many frames run between two calls of the progress callback; reading the wall clock
// in every frame would cost more than the frame itself.
constexpr long long FramesPerProgressCall = 4096;

// The format must take exactly one double. Output longer than 63 characters is cut off by snprintf
// rather than overflowing the buffer.
std::string Printf(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A double in the fewest digits that read back as the same value.
std::string ShortestNumber(double value) {
  char text[64];
  auto [end, error] = engine::NumberChars::Write(text, text + sizeof text, value);
  // The string is built from the pointer pair, so its length comes from where the writer stopped
  // and not from a terminating zero.
  return error == std::errc() ? std::string(text, end) : std::string("nan");
}

// Rounds to whole seconds before choosing the unit, so 59.6 becomes "1 min 0 s" and not "60 s";
// 125.4 becomes "2 min 5 s". A negative, infinite or NaN span, such as an estimate from a useless
// speed, gives "?".
std::string FormatWallSpan(double seconds) {
  if (!(seconds >= 0) || !std::isfinite(seconds)) return "?";
  long long whole = std::llround(seconds);
  if (whole < 60) return std::to_string(whole) + " s";
  return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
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
  game->Bot.Play = settings.Play;
  game->Bot.PrestigeSpeedUp = settings.PrestigeSpeedUp;
  if (settings.Play == game::BotPlay::Player || settings.Play == game::BotPlay::Greedy) {
    game->Bot.Shop = game->Shop;
    game->Bot.Sales = game->AutoSale;
  }
  if (PlaysInSessions()) sessionStarts.push_back(0);
  if (game->Achievements && game->Configs && !game->Configs->Achievements.empty()) {
    hasAchievements = true;
    achievementReached = game->Achievements->Unlocked.Connect([this](const game::Achievement&) { achievementTimes.push_back(gameSeconds); });
  }
  samples.reserve(1024);
  ownedAtStart = GeneratorsOwned();
  Sample();
}

Simulation::~Simulation() = default;

void Simulation::RunFrame() {
  if (firstFrameDone) {
    clock->Advance(settings.FrameSeconds);
    ++frames;
    gameSeconds = static_cast<double>(frames) * settings.FrameSeconds + awaySeconds;
  }
  session->Engine().RunFrame(settings.FrameSeconds);
  firstFrameDone = true;
  if (game->Bot.Events().size() != eventsSeen) Record();
  if (gameSeconds >= nextSampleAt) Sample();
  if (game->Bot.NothingAffordable()) {
    idleStretch += settings.FrameSeconds;
    longestIdle = std::max(longestIdle, idleStretch);
  } else {
    idleStretch = 0;
  }
}

bool Simulation::PlaysInSessions() const {
  return settings.SessionsPerDay > 0 && settings.SessionsPerDay * settings.SessionSeconds < 86400;
}

double Simulation::SessionStartAfter(double seconds) const {
  const double every = 86400.0 / settings.SessionsPerDay;
  return std::floor(seconds / every + 1e-9) * every + every;
}

void Simulation::GoAway(double seconds) {
  // The player leaves as a player does (the game saves), is away, and comes back: the time
  // away runs through the game's own offline progress, with its cap, while the bot rests.
  Sample();
  engine::Engine& engine = session->Engine();
  engine.SendPause(true);
  game->Bot.Enabled = false;
  clock->Advance(seconds);
  awaySeconds += seconds;
  gameSeconds = static_cast<double>(frames) * settings.FrameSeconds + awaySeconds;
  game->Bot.NoteTimeAway(seconds);
  engine.SendPause(false);
  game->Bot.Enabled = true;
  idleStretch = 0;
  sessionStarts.push_back(gameSeconds);
  Sample();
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
  if (!PlaysInSessions()) {
    // Whole frames, counted, so that a long run does not drift from the frames it promised.
    const long long target = static_cast<long long>(frameCount);
    while (frames < target) {
      RunFrame();
      if (progress && frames % FramesPerProgressCall == 0) progress(gameSeconds);
    }
    if (progress) progress(gameSeconds);
    return;
  }
  const double end = targetSeconds - 1e-9;
  while (gameSeconds < end) {
    const double sessionStart = sessionStarts.back();
    if (gameSeconds < sessionStart + settings.SessionSeconds - 1e-9) {
      RunFrame();
      if (progress && frames % FramesPerProgressCall == 0) progress(gameSeconds);
      continue;
    }
    const double back = std::min(SessionStartAfter(sessionStart), targetSeconds);
    if (back > gameSeconds) GoAway(back - gameSeconds);
    // A session begins only where the run goes on.
    if (gameSeconds >= end) {
      sessionStarts.pop_back();
      break;
    }
  }
  if (progress) progress(gameSeconds);
}

void Simulation::Record() {
  const std::vector<game::BotEvent>& events = game->Bot.Events();
  for (; eventsSeen < events.size(); ++eventsSeen) {
    const game::BotEvent& event = events[eventsSeen];
    ProgressPurchase mark(EventSeconds(event), event.BalanceBefore, GeneratorsOwned(), static_cast<PurchaseKind>(event.Kind),
                          event.Id);
    const engine::Ref<game::Generator> generator = game->FindGenerator(event.Id);
    const std::string name = generator ? generator->Name() : event.Id;
    switch (event.Kind) {
      case game::BotEventKind::Generator:
        mark.Label = name;
        break;
      case game::BotEventKind::Automation:
        mark.Label = name + " automated";
        break;
      case game::BotEventKind::Manager:
        mark.Label = name + " manager " + std::to_string(event.Level);
        break;
      case game::BotEventKind::Prestige:
        mark.Label = "prestige " + std::to_string(event.Level);
        break;
      case game::BotEventKind::AutoSale:
        mark.Label = name + " sold automatically";
        break;
      case game::BotEventKind::Level:
        // Levels come by the thousand: they count for the goals but are never named.
        break;
    }
    mark.Level = event.Level;
    marks.push_back(mark);
    if (event.Kind != game::BotEventKind::Generator) continue;
    SimPurchase purchase;
    purchase.GeneratorId = event.Id;
    purchase.DisplayName = name;
    purchase.GameSeconds = EventSeconds(event);
    purchase.Balance = event.BalanceBefore;
    purchase.GeneratorCount = GeneratorsOwned();
    purchases.push_back(purchase);
  }
  ownedChanges.push_back({gameSeconds, GeneratorsOwned()});
}

double Simulation::EventSeconds(const game::BotEvent& event) {
  // The step count times the step's exact length (and the time away before it): the game
  // time at which the step began, free of the rounding that a single-precision clock
  // gathers over a long run.
  return event.GameSeconds;
}

// Writes one CSV row per event in the bot's order. The gap is measured from the event before, and
// from 0 for the first: events at 12 s and 30 s get gaps of 12 and 18.
std::string Simulation::FormatEvents() const {
  std::string text = "time_seconds,gap_seconds,kind,id,level,price,balance_before\n";
  double previous = 0;
  for (const game::BotEvent& event : Events()) {
    const double at = EventSeconds(event);
    text += ShortestNumber(at) + "," + ShortestNumber(at - previous) + "," + game::BotEvent::KindName(event.Kind) + "," +
            event.Id + "," + std::to_string(event.Level) + "," + ShortestNumber(event.Price) + "," +
            ShortestNumber(event.BalanceBefore) + "\n";
    previous = at;
  }
  return text;
}

ProgressSample Simulation::TakeSample() const {
  ProgressSample sample{gameSeconds, Money(), GeneratorsOwned()};
  sample.IncomePerSecond = game->Economy ? game->Economy->IncomePerSecond() : 0;
  sample.PrestigeLevel = game->Prestige ? game->Prestige->PrestigeLevel : 0;
  sample.Levels.reserve(game->GeneratorsList.size());
  for (const auto& generator : game->GeneratorsList) sample.Levels.push_back(generator->CurrentLevel());
  return sample;
}

std::vector<std::string> Simulation::GeneratorIds() const {
  std::vector<std::string> ids;
  if (!Started()) return ids;
  for (const auto& generator : game->GeneratorsList) ids.push_back(generator->Id());
  return ids;
}

void Simulation::Sample() {
  samples.push_back(TakeSample());
  while (nextSampleAt <= gameSeconds) nextSampleAt += SampleInterval;
}

void Simulation::SampleTheEnd() {
  if (!Started()) return;
  if (samples.empty() || samples.back().TimeSeconds != gameSeconds) samples.push_back(TakeSample());
}

// Ends the run once: after it RunUntil does nothing, and a further call returns true without
// trying to save again. A failed save is therefore reported by the first call only, while its text
// stays in saveError.
bool Simulation::Finish(Ending ending) {
  if (!Started() || finished) return true;
  SampleTheEnd();
  finished = true;
  // WriteNothing is tested first, so Quit, which does the saving, is not reached when the store
  // must stay as it was.
  if (ending == Ending::WriteNothing || session->Quit()) return true;
  saveError = session->SaveError();
  return false;
}

std::vector<ProgressPurchase> Simulation::PlotPurchases() const { return marks; }

PacingRecord Simulation::MakePacingRecord() const {
  PacingRecord record;
  record.LengthSeconds = gameSeconds;
  record.OwnedAtStart = ownedAtStart;
  record.GeneratorsToOwn = static_cast<int>(game->GeneratorsList.size());
  for (const ProgressPurchase& purchase : PlotPurchases()) {
    record.Purchases.push_back({purchase.TimeSeconds, PurchaseKindName(purchase.Kind), purchase.Id, purchase.Level});
  }
  record.Owned = ownedChanges;
  // The samples come once a minute; a prestige adds the income the run had at its very
  // moment, so that one made early in a session is not judged by the session before.
  std::vector<PacingRecord::IncomeSample> atPrestiges;
  for (const game::BotEvent& event : Events()) {
    if (event.Kind == game::BotEventKind::Prestige) atPrestiges.push_back({std::nextafter(event.GameSeconds, -1.0), event.IncomeBefore});
  }
  std::size_t next = 0;
  for (const ProgressSample& sample : samples) {
    for (; next < atPrestiges.size() && atPrestiges[next].GameSeconds < sample.TimeSeconds; ++next) record.Income.push_back(atPrestiges[next]);
    record.Income.push_back({sample.TimeSeconds, sample.IncomePerSecond});
  }
  for (; next < atPrestiges.size(); ++next) record.Income.push_back(atPrestiges[next]);
  record.SessionStarts = sessionStarts;
  record.SessionSeconds = settings.SessionSeconds;
  if (hasAchievements) record.Achievements = achievementTimes;
  if (settings.Play == game::BotPlay::Player || settings.Play == game::BotPlay::Greedy) record.LongestIdleInSession = longestIdle;
  return record;
}

// The session knows the folder actually in use even when the setting is empty. Without a session
// the setting is returned as given.
std::string Simulation::ContentDirectory() const {
  return session ? session->Engine().GetResources().ContentDirectory() : settings.ContentDirectory;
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

// Switches to minutes at 120 s and to hours at 7200 s: 90 gives "90 s", 5400 gives "90.0 min" and
// 9000 gives "2.50 h".
std::string FormatGameTime(double seconds) {
  if (seconds < 120) return Printf("%.0f s", seconds);
  if (seconds < 7200) return Printf("%.1f min", seconds / 60);
  return Printf("%.2f h", seconds / 3600);
}

// With 1800 of 3600 s done in 20 s of wall time and a width of 30, half the bar (15 marks) is
// filled and the text reads "0.5 / 1.0 h game time  90x  20 s left".
std::string FormatSimProgress(double done, double total, double wallSeconds, int width) {
  // The last frame may run past the total, so the share is clamped: above 1 it would make width -
  // filled negative, which turns into a huge string length. A total of 0 shows a full bar.
  const double share = total > 0 ? std::clamp(done / total, 0.0, 1.0) : 1.0;
  const int filled = static_cast<int>(share * width);
  std::string bar = "[" + std::string(static_cast<size_t>(filled), '#') + std::string(static_cast<size_t>(width - filled), '-') + "]";
  const bool inHours = total >= 3600;
  const double unit = inHours ? 3600 : 60;
  const char* unitName = inHours ? " h" : " min";
  std::string text = bar + " " + Printf("%.1f", done / unit) + " / " + Printf("%.1f", total / unit) + unitName + " game time";
  // Both values must be above 0: one is the divisor of the speed, and a speed of 0 would then
  // divide the time left.
  if (wallSeconds > 0 && done > 0) {
    const double speed = done / wallSeconds;
    text += "  " + Printf("%.0f", speed) + "x";
    text += "  " + FormatWallSpan((total - done) / speed) + " left";
  }
  return text;
}

ProgressStyle ChooseProgressStyle(bool quiet, bool terminal, const char* term, const char* noColor) {
  if (quiet || !terminal) return ProgressStyle::None;
  const bool dumb = term && std::string_view(term) == "dumb";
  return dumb || (noColor && *noColor) ? ProgressStyle::Lines : ProgressStyle::Bar;
}

namespace {

// Everything a finished run leaves for the report, kept after its scene is gone so that a
// second run can follow in the same process.
struct RunOutcome {
  std::string ContentDirectory;
  std::vector<ProgressSample> Samples;
  std::vector<ProgressPurchase> Purchases;
  PacingRecord Record;
  SimSummary Summary;
  std::vector<std::string> LevelIds;
  std::string EventsCsv;
  double LastBotClock = 0;  // exact game time of the bot's last generator purchase
  bool GoalsRead = false;
  std::vector<PacingGoal> Goals;
  PacingSettings Settings;
  std::optional<PacingRecord> GreedyRecord;  // the greedy player's run, for its goals
};

// The goals of a content folder; no file means no goals. Throws SheetError.
std::optional<PacingGoals::Sheet> ReadGoals(const std::string& contentDirectory) {
  const std::string path = (fs::path(contentDirectory) / PacingGoals::SheetName).string();
  if (!fs::exists(path)) return std::nullopt;
  std::optional<engine::TextAsset> sheet = engine::LoadTextAsset(path);
  if (!sheet) throw game::SheetError(PacingGoals::SheetName, 0, "", "cannot read " + path);
  return PacingGoals::ParseSheet(*sheet);
}

void JudgeGoals(RunOutcome& outcome) {
  if (!outcome.GoalsRead) return;
  outcome.Summary.Goals =
      PacingGoals::Judge(outcome.Goals, outcome.Record, outcome.GreedyRecord ? &*outcome.GreedyRecord : nullptr);
}

// Starts a run; a failure is said once. What start-up warned about is passed on either
// way: after a failure it is often the first sign of the cause (an icon missing for a
// misspelt currency id, say).
std::unique_ptr<Simulation> StartRun(const SimSettings& settings) {
  std::unique_ptr<Simulation> run;
  std::vector<engine::LogLine> startupLines;
  auto passOnStartupLines = [&](const std::string& failure) {
    for (const engine::LogLine& logged : startupLines) {
      // The failure itself has already been printed by the caller, so a log line with the same
      // text is left out.
      if (logged.Level != engine::LogLevel::Information && logged.Message != failure) {
        std::fprintf(stderr, "crafter: %s: %s\n", engine::LogLevelName(logged.Level), logged.Message.c_str());
      }
    }
  };
  {
    // The capture ends with this block, so its lines are copied to startupLines before that and
    // printed afterwards.
    engine::LogCapture capture;
    if (!settings.DataDirectory.empty()) {
      // Content that does not load must not leave a store behind in the data folder, so it
      // is tried in memory first.
      SimSettings trial = settings;
      // With no data folder the constructor picks a store in memory and the fixed start time. The
      // trial is destroyed at the end of this branch, before the real run is built.
      trial.DataDirectory.clear();
      Simulation check(trial);
      if (!check.Started()) {
        startupLines = capture.Lines();
        std::fprintf(stderr, "crafter: %s\n", check.StartError().c_str());
        passOnStartupLines(check.StartError());
        return nullptr;
      }
      // The trial's lines are said by the real start if they matter; not twice.
      capture.Clear();
    }
    run = std::make_unique<Simulation>(settings);
    startupLines = capture.Lines();
  }
  if (!run->Started()) {
    std::fprintf(stderr, "crafter: %s\n", run->StartError().c_str());
    passOnStartupLines(run->StartError());
    return nullptr;
  }
  passOnStartupLines("");
  return run;
}

// Runs for the given game time with its progress shown and collects what the report needs.
void RunAndCollect(Simulation& run, double totalSeconds, const std::string& barName, ProgressStyle style,
                   RunOutcome& outcome) {
  engine::SystemClock wall;
  const double startedAt = wall.MonotonicSeconds();
  double lastDrawn = -1;
  // Plain lines come at each tenth of the run, so that a long run's log stays short.
  int tenthsShown = 0;
  run.RunUntil(totalSeconds, [&](double done) {
    if (style == ProgressStyle::None) return;
    const double now = wall.MonotonicSeconds();
    const std::string text = barName + FormatSimProgress(done, totalSeconds, now - startedAt);
    if (style == ProgressStyle::Lines) {
      const int tenths = totalSeconds > 0 ? static_cast<int>(std::floor(10 * done / totalSeconds + 1e-9)) : 10;
      if (tenths <= tenthsShown) return;
      tenthsShown = tenths;
      std::fprintf(stderr, "%s\n", text.c_str());
      return;
    }
    if (now - lastDrawn < 0.1 && done < totalSeconds) return;
    lastDrawn = now;
    std::fprintf(stderr, "\r%s\033[K", text.c_str());
    std::fflush(stderr);
  });
  outcome.Summary.WallSeconds = wall.MonotonicSeconds() - startedAt;
  if (style == ProgressStyle::Bar) std::fputs("\r\033[K", stderr);
  run.SampleTheEnd();
  outcome.ContentDirectory = run.ContentDirectory();
  outcome.Samples = run.Samples();
  outcome.LevelIds = run.GeneratorIds();
  outcome.Purchases = run.PlotPurchases();
  outcome.Record = run.MakePacingRecord();
  outcome.EventsCsv = run.FormatEvents();
  const auto& events = run.TheBot().PurchasePlayTimes();
  outcome.LastBotClock = events.empty() ? 0.0 : events.back().GameSeconds;
  SimSummary& summary = outcome.Summary;
  summary.GameSeconds = run.GameSeconds();
  summary.GeneratorsOwned = run.GeneratorsOwned();
  summary.GeneratorCount = run.GeneratorCount();
  summary.Money = run.Money();
  summary.PrestigeLevel = run.TheGame().Prestige ? run.TheGame().Prestige->PrestigeLevel : 0;
  summary.Purchases = outcome.Purchases;
  summary.NotOwned = run.NotOwned();
  summary.GoalsRead = outcome.GoalsRead;
  JudgeGoals(outcome);
}

void PrintSummary(std::FILE* out, const RunOutcome& outcome) {
  const SimSummary& summary = outcome.Summary;
  std::vector<ProgressPurchase> purchases;
  for (const ProgressPurchase& purchase : summary.Purchases) {
    if (purchase.Kind == PurchaseKind::Generator) purchases.push_back(purchase);
  }
  std::fprintf(out, "crafter sim: %s of game time in %.1f s (%.0f times real time)\n", FormatGameTime(summary.GameSeconds).c_str(),
              summary.WallSeconds, summary.WallSeconds > 0 ? summary.GameSeconds / summary.WallSeconds : 0.0);
  std::fprintf(out, "  generators owned: %d of %d\n", summary.GeneratorsOwned, summary.GeneratorCount);
  std::fprintf(out, "  money: %s vimble\n", game::CurrencyText::FormatCurrency(summary.Money).c_str());
  if (purchases.empty()) {
    std::fprintf(out, "  purchases: none\n");
  } else {
    std::fprintf(out, "  purchases: %zu, the last (%s) at %s of game time (%.0f s)\n", purchases.size(),
                purchases.back().Id.c_str(), FormatGameTime(purchases.back().TimeSeconds).c_str(), outcome.LastBotClock);
  }
  if (!summary.NotOwned.empty()) {
    std::string list;
    for (const std::string& id : summary.NotOwned) list += (list.empty() ? "" : ", ") + id;
    std::fprintf(out, "  not bought: %s\n", list.c_str());
  }
  int kinds[6] = {0, 0, 0, 0, 0, 0};
  for (const ProgressPurchase& purchase : summary.Purchases) ++kinds[static_cast<int>(purchase.Kind)];
  std::fprintf(out, "  events: %d generator, %d automation, %d manager, %d prestige", kinds[0], kinds[1], kinds[2], kinds[3]);
  if (kinds[5] > 0) std::fprintf(out, ", %d sale", kinds[5]);
  std::fprintf(out, kinds[4] > 0 ? ", %d level\n" : "\n", kinds[4]);
  if (kinds[3] > 0) {
    std::fprintf(out, "  last prestige: level %d\n", summary.PrestigeLevel);
  } else {
    std::fprintf(out, "  last prestige: none\n");
  }
}

void PrintGoals(std::FILE* out, const RunOutcome& outcome, const std::string& heading) {
  if (!outcome.GoalsRead) return;
  const auto& results = outcome.Summary.Goals;
  std::fprintf(out, "%s\n%s", heading.c_str(), PacingGoals::FormatTable(results).c_str());
  const int failed = PacingGoals::Count(results, PacingVerdict::Fail);
  const int notReached = PacingGoals::Count(results, PacingVerdict::NotReached);
  if (failed == 0 && notReached == 0) {
    std::fprintf(out, "  every goal holds\n");
  } else {
    std::fprintf(out, "  %d of %zu goals fail, %d not reached\n", failed, results.size(), notReached);
  }
}

}  // namespace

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
  for (const std::string* folder : {&line.SheetsDirectory, &line.CompareDirectory}) {
    if (!folder->empty() && !fs::is_directory(*folder)) {
      std::fprintf(stderr, "crafter: %s: %s is not a folder\n", folder == &line.SheetsDirectory ? "--sheets" : "--compare",
                   folder->c_str());
      return 1;
    }
  }
  // The files are written at the end of the run: they are checked first, so a run whose
  // results could not be kept neither starts nor touches the player's store.
  if (!line.TablePath.empty() && line.CompareDirectory.empty()) {
    std::fprintf(stderr, "crafter: --table needs --compare DIR: it sets two runs side by side\n");
    return 2;
  }
  const std::string tableJsonPath = line.TablePath.empty() ? "" : fs::path(line.TablePath).replace_extension(".json").string();
  for (const std::string* path : {&line.OutPath, &line.PlotPath, &line.EventsPath, &line.MinutesPath, &line.JsonPath,
                                  &line.TablePath, &tableJsonPath}) {
    if (path->empty()) continue;
    if (OutputCheck output = CheckOutputFile(*path, line.DataDirectory); !output.Ok()) {
      std::fprintf(stderr, "crafter: %s\n", output.Message.c_str());
      return output.ExitStatus;
    }
  }

  SimSettings settings;
  settings.ContentDirectory = line.SheetsDirectory;
  // Cells changed on the command line: the run plays a copy of the content with them, made
  // for the run and removed after it.
  struct FolderRemover {
    std::string Path;
    ~FolderRemover() {
      std::error_code ignored;
      if (!Path.empty()) fs::remove_all(Path, ignored);
    }
  } variantFolder;
  std::vector<std::pair<std::string, std::string>> changedCells;
  if (!line.Sets.empty()) {
    std::vector<CellOverride> overrides;
    for (const std::string& text : line.Sets) {
      CellOverride cell;
      if (std::string error = ContentVariant::ParseOverride(text, cell); !error.empty()) {
        std::fprintf(stderr, "crafter: --set: %s\n", error.c_str());
        return 2;
      }
      overrides.push_back(cell);
      changedCells.emplace_back(cell.Cell(), cell.Value);
    }
    const std::string base = FindContentDirectory(CurrentContentSearchInputs(settings.ContentDirectory)).Directory;
    if (std::string error = ContentVariant::Check(base, overrides); !error.empty()) {
      std::fprintf(stderr, "crafter: --set %s\n", error.c_str());
      return 2;
    }
    std::string folder = (fs::temp_directory_path() / "crafter-variant-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
      std::fprintf(stderr, "crafter: cannot make a folder for the variant in %s\n", fs::temp_directory_path().c_str());
      return 1;
    }
    variantFolder.Path = folder;
    if (std::string error = ContentVariant::Write(base, overrides, folder); !error.empty()) {
      std::fprintf(stderr, "crafter: %s\n", error.c_str());
      return 1;
    }
    settings.ContentDirectory = folder;
  }
  settings.FrameSeconds = line.FrameSeconds;
  if (line.Seed) settings.Seed = *line.Seed;
  settings.DataDirectory = line.DataDirectory;
  const std::string botName = !line.BotName.empty() ? line.BotName : line.Check ? "player" : "loop";
  settings.Play = botName == "classic"  ? game::BotPlay::Classic
                  : botName == "player" ? game::BotPlay::Player
                  : botName == "greedy" ? game::BotPlay::Greedy
                                        : game::BotPlay::WholeLoop;

  // The goals (and the player's settings) are read from the folder the run plays, so an
  // edited copy brings its own. Without --sheets that is the folder the game finds.
  RunOutcome main;
  RunOutcome other;
  const std::string contentFolder = FindContentDirectory(CurrentContentSearchInputs(settings.ContentDirectory)).Directory;
  try {
    if (auto goals = contentFolder.empty() ? std::nullopt : ReadGoals(contentFolder)) {
      main.GoalsRead = true;
      main.Goals = goals->Goals;
      main.Settings = goals->Settings;
    }
    if (!line.CompareDirectory.empty()) {
      if (auto goals = ReadGoals(line.CompareDirectory)) {
        other.GoalsRead = true;
        other.Goals = goals->Goals;
        other.Settings = goals->Settings;
      } else {
        other.GoalsRead = main.GoalsRead;
        other.Goals = main.Goals;
      }
    }
  } catch (const game::SheetError& error) {
    std::fprintf(stderr, "crafter: %s\n", error.what());
    return 1;
  }
  // The player plays in the sheet's sessions unless told otherwise; every other bot plays
  // without a break unless given sessions.
  if (line.SessionsPerDay >= 0) {
    settings.SessionsPerDay = line.SessionsPerDay;
    settings.SessionSeconds = line.SessionMinutes * 60;
  } else if (settings.Play == game::BotPlay::Player) {
    settings.SessionsPerDay = main.Settings.SessionsPerDay;
    settings.SessionSeconds = main.Settings.SessionSeconds;
  }
  settings.PrestigeSpeedUp = main.Settings.PrestigeSpeedUp;

  if (line.Check && !main.GoalsRead) {
    // Content that does not load says so first.
    if (!StartRun(settings)) return 1;
    std::fprintf(stderr, "crafter: --check: %s has no %s\n", contentFolder.c_str(), PacingGoals::SheetName);
    return 1;
  }

  // A check lasts as long as its goals need, and longer when --hours asks for it.
  double total = line.Hours * 3600;
  if (line.Check) {
    const double horizon = std::max(PacingGoals::Horizon(main.Goals), other.GoalsRead ? PacingGoals::Horizon(other.Goals) : 0.0);
    total = line.HoursGiven ? std::max(total, horizon) : horizon;
    total = std::max(total, settings.FrameSeconds);
  }

  // The greedy player's run, when goals are judged on it: the same content, in memory, played
  // without a break. It runs first, since one run at a time holds the engine.
  if (settings.Play == game::BotPlay::Player && main.GoalsRead && PacingGoals::NeedsGreedyRun(main.Goals)) {
    SimSettings greedy = settings;
    greedy.Play = game::BotPlay::Greedy;
    greedy.DataDirectory.clear();
    greedy.SessionsPerDay = 0;
    std::unique_ptr<Simulation> hard = StartRun(greedy);
    if (!hard) return 1;
    const engine::LogLevel before = engine::Log::TerminalLevel();
    engine::Log::SetTerminalLevel(std::max(before, engine::LogLevel::Warning));
    RunOutcome greedyOutcome;
    RunAndCollect(*hard, total, "greedy ",
                  ChooseProgressStyle(line.Quiet, StandardErrorIsTerminal(), std::getenv("TERM"), std::getenv("NO_COLOR")),
                  greedyOutcome);
    hard->Finish(Simulation::Ending::WriteNothing);
    engine::Log::SetTerminalLevel(before);
    main.GreedyRecord = greedyOutcome.Record;
  }

  std::unique_ptr<Simulation> run = StartRun(settings);
  if (!run) return 1;

  // The run itself shows only what went wrong; information lines would bury the bar.
  const engine::LogLevel terminalLevel = engine::Log::TerminalLevel();
  const engine::LogLevel runLevel = std::max(terminalLevel, engine::LogLevel::Warning);
  engine::Log::SetTerminalLevel(runLevel);
  const bool comparing = !line.CompareDirectory.empty();
  const ProgressStyle progress =
      ChooseProgressStyle(line.Quiet, StandardErrorIsTerminal(), std::getenv("TERM"), std::getenv("NO_COLOR"));
  RunAndCollect(*run, total, comparing ? "1/2 " : "", progress, main);
  for (RunOutcome* outcome : {&main, &other}) {
    outcome->Summary.ContentDirectory = outcome == &main ? line.SheetsDirectory : line.CompareDirectory;
    outcome->Summary.FrameSeconds = settings.FrameSeconds;
    outcome->Summary.Seed = settings.Seed;
  }
  main.Summary.Cells = changedCells;
  auto write = [&](const std::string& path, const std::string& text, const char* what) {
    if (path.empty()) return true;
    const std::string error = WriteOutputFile(path, text);
    if (error.empty()) return true;
    std::fprintf(stderr, "crafter: cannot write the %s %s: %s\n", what, path.c_str(), error.c_str());
    return false;
  };
  const std::string firstName = comparing ? (line.SheetsDirectory.empty() ? "shipped" : fs::path(line.SheetsDirectory).filename().string()) : "";
  std::string secondName = comparing ? fs::path(line.CompareDirectory).filename().string() : "";
  if (secondName.empty() || secondName == firstName) secondName = comparing ? "other" : "";
  auto writePlot = [&] {
    if (line.PlotPath.empty()) return true;
    std::vector<ProgressSeries> series = {{firstName, main.Samples, main.Purchases}};
    if (comparing) series.push_back({secondName, other.Samples, other.Purchases});
    const std::string title = std::string(comparing ? "Comparison, " : "Balance run, ") +
                              FormatGameTime(main.Summary.GameSeconds) + " of game time";
    PlotOptions options;
    options.TimeAxis = line.PlotLogTime ? PlotTimeAxis::Logarithmic : PlotTimeAxis::Linear;
    options.NamedPurchases = line.PlotNames;
    return write(line.PlotPath, MakeProgressPlot(series, title, options), "plot");
  };
  // The results are written before the store: a run whose results were lost must not have
  // moved the player's save on. A comparison's plot waits for the second run, which only
  // ever plays in memory.
  // A comparison writes its events, minutes and summary with both runs in each, once the
  // second has played.
  const bool written =
      write(line.OutPath, run->TheBot().StatsText(), "statistics") &&
      (comparing || (writePlot() && write(line.EventsPath, main.EventsCsv, "events") &&
                     write(line.MinutesPath, SimReport::MinutesCsv(main.Samples, main.LevelIds), "minutes file") &&
                     write(line.JsonPath, SimReport::Json(main.Summary), "summary")));
  engine::Log::SetTerminalLevel(terminalLevel);
  const bool saved = run->Finish(written ? Simulation::Ending::Save : Simulation::Ending::WriteNothing);
  const std::string saveError = run->SaveError();
  run.reset();
  if (!written) return 1;
  if (!saved) {
    std::fprintf(stderr, "crafter: %s\n", saveError.c_str());
    return 1;
  }
  if (comparing) {
    SimSettings otherSettings = settings;
    otherSettings.ContentDirectory = line.CompareDirectory;
    // The other version is only looked at: it never plays on the player's data folder.
    otherSettings.DataDirectory.clear();
    std::unique_ptr<Simulation> second = StartRun(otherSettings);
    if (!second) return 1;
    engine::Log::SetTerminalLevel(runLevel);
    RunAndCollect(*second, total, "2/2 ", progress, other);
    second->Finish(Simulation::Ending::WriteNothing);
  }
  engine::Log::SetTerminalLevel(terminalLevel);

  if (comparing) {
    const bool both =
        writePlot() && write(line.EventsPath, SimReport::BothRunsCsv(firstName, main.EventsCsv, secondName, other.EventsCsv), "events") &&
        write(line.MinutesPath,
              SimReport::BothRunsCsv(firstName, SimReport::MinutesCsv(main.Samples, main.LevelIds), secondName,
                                     SimReport::MinutesCsv(other.Samples, other.LevelIds)),
              "minutes file") &&
        write(line.JsonPath, SimReport::BothRunsJson(firstName, main.Summary, secondName, other.Summary), "summary") &&
        write(line.TablePath, SimReport::ComparisonCsv(main.Summary, other.Summary, firstName, secondName), "table") &&
        write(tableJsonPath, SimReport::ComparisonJson(main.Summary, other.Summary, firstName, secondName), "table");
    if (!both) return 1;
  }

  // The report goes to standard output unless a file was sent there, and nowhere with --quiet.
  const bool fileOnStandardOutput = IsStandardOutput(line.OutPath) || IsStandardOutput(line.PlotPath) ||
                                    IsStandardOutput(line.EventsPath) || IsStandardOutput(line.MinutesPath) ||
                                    IsStandardOutput(line.JsonPath);
  std::FILE* report = fileOnStandardOutput ? stderr : stdout;
  if (!line.Quiet) {
    PrintSummary(report, main);
    const std::pair<const char*, const std::string*> files[] = {{"statistics", &line.OutPath},
                                                                {"events file", &line.EventsPath},
                                                                {"plot", &line.PlotPath},
                                                                {"minutes", &line.MinutesPath},
                                                                {"summary", &line.JsonPath},
                                                                {"table", &line.TablePath}};
    for (const auto& [what, path] : files) {
      if (!path->empty()) std::fprintf(report, "  %s: %s\n", what, IsStandardOutput(*path) ? "standard output" : path->c_str());
    }
    if (line.OutPath.empty()) std::fprintf(report, "  statistics: not written (--out FILE.csv writes them)\n");
    PrintGoals(report, main, comparing ? "pacing goals of " + firstName + ":" : "pacing goals:");
    if (comparing) {
      std::fprintf(report, "other version (%s):\n", line.CompareDirectory.c_str());
      std::fprintf(report, "  generators owned: %d of %d, money: %s vimble\n", other.Summary.GeneratorsOwned,
                   other.Summary.GeneratorCount, game::CurrencyText::FormatCurrency(other.Summary.Money).c_str());
      PrintGoals(report, other, "pacing goals of " + secondName + ":");
      std::fprintf(report, "first purchase of each generator:\n%s",
                   SimReport::FormatComparison(SimReport::CompareFirstPurchases(main.Purchases, other.Purchases), firstName,
                                               secondName)
                       .c_str());
    }
  }
  if (line.Check && PacingGoals::Count(main.Summary.Goals, PacingVerdict::Fail) > 0) return 3;
  return 0;
}

}  // namespace app

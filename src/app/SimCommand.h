// crafter sim: a balance run. The real game runs headless (the start-up, frames and
// simulation of play, with nothing drawn and no screen to refresh) on a fake clock that
// moves by one frame's length per frame, with the balance bot switched on from the first
// step. A run records the
// progress curve (money and generators owned against game time, and each purchase) and
// ends with the bot's statistics file, an optional picture and a short summary.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/PacingGoals.h"
#include "app/ProgressPlot.h"
#include "engine/base/Clock.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Ref.h"
#include "game/core/Game.h"
#include "game/scene/GameScene.h"

namespace app {

// The bounds of a run. Ten years of game time is far beyond any balance question; a frame
// below a millisecond would take hours of real time for one of game time, and one above six
// hours would skip whole stretches of what the bot does. Within them the number of frames
// always fits the frame counter.
struct SimLimits {
  static constexpr double MaxHours = 10 * 365 * 24;
  static constexpr double MinFrameSeconds = 0.001;
  static constexpr double MaxFrameSeconds = 6 * 3600;
};

struct SimSettings {
  std::string ContentDirectory;  // sheets/ and sprites/; empty: the game's own content
  double FrameSeconds = 1.0 / 60.0;
  std::uint64_t Seed = 5489u;
  // The player store to run on; empty: a fresh store in memory, so nothing is saved anywhere.
  std::string DataDirectory;
  // A run presents nothing unless told to: the game's state is the same either way.
  game::ScenePresentation Presentation = game::ScenePresentation::None;
  // The whole loop unless told to play the original balance bot alone, or a person.
  game::BotPlay Play = game::BotPlay::WholeLoop;
  // A person's sessions: this many a day, evenly spread from the start of each day, each
  // this long; between them the player is away. 0 sessions: play without a break.
  int SessionsPerDay = 0;
  double SessionSeconds = 600;
  // The player bot prestiges once the next run promises to be this many times faster.
  double PrestigeSpeedUp = 1.5;
};

// One generator bought by the bot, on the run's game-time axis.
struct SimPurchase {
  std::string GeneratorId;
  std::string DisplayName;
  double GameSeconds = 0;
  double Balance = 0;  // money just before the purchase
  int GeneratorCount = 0;
};

class Simulation {
 public:
  // Seconds of game time between two samples of the curve.
  static constexpr double SampleInterval = 60;
  // Where the fake clock starts for a run in memory. Close to the clock's origin a double
  // holds the time to some tens of picoseconds, so every frame measures the frame length to
  // far below the single precision in which the game takes its span, and a run gives the
  // same curve on every day.
  static constexpr double MemoryRunStartUtc = 86400;

  // Builds the scene and starts the game. Check Started() before running.
  explicit Simulation(const SimSettings& settings);
  ~Simulation();
  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  bool Started() const { return startError.empty(); }
  const std::string& StartError() const { return startError; }

  // Runs frames until the run has done `gameSeconds` of game time in all. The progress
  // callback, if any, is told the game time done now and then.
  void RunUntil(double gameSeconds, const std::function<void(double gameSecondsDone)>& progress = {});
  // Adds the curve's last point, at the game time reached; Finish does it too.
  void SampleTheEnd();
  // Leaves the game as play does on closing; a run on a data folder saves there, unless the
  // command failed and must leave the store as it found it. False when that save failed.
  enum class Ending { Save, WriteNothing };
  bool Finish(Ending ending = Ending::Save);
  const std::string& SaveError() const { return saveError; }

  double GameSeconds() const { return gameSeconds; }
  const std::vector<ProgressSample>& Samples() const { return samples; }
  const std::vector<SimPurchase>& Purchases() const { return purchases; }
  // Every spending decision of the bot, and the game time at which it was made.
  const std::vector<game::BotEvent>& Events() const { return game->Bot.Events(); }
  static double EventSeconds(const game::BotEvent& event);
  // The events file: a header and one line per event, with the gap since the one before.
  std::string FormatEvents() const;
  std::vector<ProgressPurchase> PlotPurchases() const;
  // The run as the pacing goals judge it.
  PacingRecord MakePacingRecord() const;
  // The content folder the run plays (the shipped one unless another was given).
  std::string ContentDirectory() const;
  int GeneratorsOwned() const;
  int GeneratorCount() const;
  // Every generator's id in the roster's order: the order of a sample's levels.
  std::vector<std::string> GeneratorIds() const;
  // Generators the bot could buy (all but money's own) that are still not owned.
  std::vector<std::string> NotOwned() const;
  double Money() const;

  game::Game& TheGame() { return *game; }
  const game::Bot& TheBot() const { return game->Bot; }

 private:
  void RunFrame();
  bool PlaysInSessions() const;
  // The start of the session after the one that started at `seconds`.
  double SessionStartAfter(double seconds) const;
  // The time away between two sessions, run as a player's return.
  void GoAway(double seconds);
  void Record();
  void Sample();
  ProgressSample TakeSample() const;

  SimSettings settings;
  std::shared_ptr<engine::FakeClock> clock;
  std::unique_ptr<GameSession> session;
  engine::Ref<game::Game> game;
  std::string startError;
  std::string saveError;
  bool firstFrameDone = false;
  bool finished = false;
  long long frames = 0;
  double gameSeconds = 0;
  double awaySeconds = 0;
  std::vector<double> sessionStarts;
  double idleStretch = 0;
  double longestIdle = 0;
  double nextSampleAt = 0;
  std::size_t eventsSeen = 0;
  std::vector<ProgressPurchase> marks;  // every event of the bot, for the plot and the goals
  std::vector<ProgressSample> samples;
  std::vector<SimPurchase> purchases;
  int ownedAtStart = 0;
  std::vector<PacingRecord::OwnedChange> ownedChanges;
  // When each achievement was reached, for a game that has achievements to reach.
  bool hasAchievements = false;
  std::vector<double> achievementTimes;
  engine::Connection achievementReached;
};

// The bar shown on a terminal while a run goes: game time done, speed and time left.
std::string FormatSimProgress(double gameSecondsDone, double gameSecondsTotal, double wallSeconds, int width = 30);
// How a run shows its progress on standard error: not at all when that is no terminal (or
// with --quiet), as plain lines on a terminal that cannot redraw a line or for a user who
// asked for no escape codes (TERM=dumb, NO_COLOR), and otherwise as one bar drawn in place.
enum class ProgressStyle { None, Bar, Lines };
// `term` and `noColor` are the variables' values, null when unset.
ProgressStyle ChooseProgressStyle(bool quiet, bool terminal, const char* term, const char* noColor);
// A span of game time in the unit that reads best: "45 s", "12.4 min", "12.37 h".
std::string FormatGameTime(double seconds);

// The whole command: runs, writes the files and prints the summary. Returns the exit status.
int RunSimCommand(const CommandLine& line);

}  // namespace app

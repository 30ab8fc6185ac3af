// Game: the central component. It holds the references to every other subsystem, publishes
// itself as Game::Instance, starts everything in one fixed order when the engine wakes it,
// and drives the world with a fixed-step clock fed by UTC time. The same clock runs the
// time the player spent away, at start-up and on every return from the background.
//
// Game is part of the model: it never calls the screen. It emits signals at the points
// of start-up and play where the screen has work (WorldLoaded, OfflineProgressMade,
// Started), and the scene connects the screen to them.
//
// Its roster operations are in GameRoster.cpp and its saved state in GameSavedState.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Signal.h"
#include "game/bot/Bot.h"
#include "game/config/CurrencyValue.h"
#include "game/world/Generator.h"
#include "game/world/GeneratorSteps.h"
#include "game/world/World.h"
#include "game/world/WorldHost.h"

namespace engine {
class Engine;
class Label;
}

namespace game {

class Configurations;
class Economy;
class StatModifiers;
class Managers;
class Prestige;
class AutoSale;
class PrestigeShop;
class Achievements;
class OfflineCatchUp;
class PlayStatistics;
// Parts of the screen, only named here: see the handles below.
class GameUI;
class Modal;
class CurrencySprayer;
class SceneObjectPool;
class TutorialManager;

struct GameSceneOptions;

// What the time away made, as Game reports it after simulating it.
struct OfflineProgress {
  // Whole items the balances grew by, summed over every currency.
  double ItemsMade = 0;
  // Seconds between the stored shutdown time and now, as the clock tells them.
  double SecondsAway = 0;
  // The part of that which was simulated: never negative, at most MaximumSimulatedSpan.
  float SecondsCounted = 0;
  // What the goods made are worth at their sale values, with the money made itself.
  double MoneyValue = 0;
  // The money the automatic sales brought at the end of the catch-up; part of MoneyValue.
  double SoldMoney = 0;

  // A glance away (another tab, a reload, a notification) is no absence to be welcomed back
  // from: the goods it made still count, but no dialog interrupts the player for them.
  static constexpr double MinimumSecondsAwayToTell = 60;

  // Worth telling the player about: more than one item, after at least a minute away.
  bool IsWorthTelling() const { return ItemsMade > 1 && SecondsAway >= MinimumSecondsAwayToTell; }
};

// How much of a catch-up of time away one frame runs. A host with a screen (the window, the
// browser page) spreads a long catch-up over frames behind a progress bar instead of
// freezing one frame for it; commands that only want the result (shot, sim) and the tests
// leave both limits at 0 and get the whole catch-up in the call that starts it.
struct CatchUpPacing {
  // At most this many simulation steps per frame; 0: no limit of this kind.
  std::int64_t StepsPerFrame = 0;
  // A frame's slice ends once it has run this long, on the engine's clock; 0: no limit.
  double MillisecondsPerFrame = 0;

  bool Unlimited() const { return StepsPerFrame <= 0 && !(MillisecondsPerFrame > 0); }
};

class Game : public engine::Component, public WorldHost {
 public:
  static engine::Ref<Game> Instance;
  // The game every other part reaches, or null: before start-up step 4, after the game is
  // gone, and in a test of one part on its own. That is the one policy for a missing game:
  // the caller does nothing that needs it, silently, and returns its neutral value.
  static Game* Running() { return Instance.Get(); }
  // One simulation step (see World::TickRate).
  static constexpr float TickRate = game::World::TickRate;
  static constexpr const char* ClosedGameTimeKey = "TimeShutdown_DoubleAsString";
  // The longest span one frame or one return from the background simulates, in seconds.
  static constexpr float MaximumSimulatedSpan = game::World::MaximumSimulatedSpan;

  // The world the game runs, handed in at construction; the names below are views of it,
  // kept under the names the rest of the game knows.
  game::World& World;
  // Owns the generators, in roster order; the simulation advances them in this order.
  std::vector<std::unique_ptr<Generator>>& GeneratorsList;
  // The same generators by id. A Ref reads as empty once the roster has been rebuilt.
  tsl::ordered_map<std::string, engine::Ref<Generator>>& Generators;

  engine::Ref<Configurations>& Configs;
  engine::Ref<StatModifiers>& Stats;
  engine::Ref<game::Managers>& Managers;
  engine::Ref<game::Prestige>& Prestige;
  engine::Ref<game::Economy>& Economy;
  engine::Ref<game::AutoSale>& AutoSale;
  engine::Ref<PrestigeShop>& Shop;
  engine::Ref<game::Achievements>& Achievements;
  // The player's figures and progress graph, written with the rest of the save.
  engine::Ref<PlayStatistics>& Statistics;
  // The balance bot, off at launch. F2 switches it, once per frame in which the key is released.
  game::Bot Bot;

  // Where the scene put the screen's parts, for the app and the tests to find them. Game
  // only holds them: their types are declared, not included, so it cannot call them. All
  // stay empty in a run without a screen.
  engine::Ref<game::GameUI> UI;
  engine::Ref<game::CurrencySprayer> CurrencySprayer;
  engine::Ref<SceneObjectPool> Pool;
  engine::Ref<Modal> IdleProgressModal;
  // The text line of the offline-progress dialog.
  engine::Ref<engine::Label> IdleProgressDetails;
  engine::Ref<game::TutorialManager> TutorialManager;

  // Start-up, steps 11 to 13: the world is restored (sheets, roster, balances, saved
  // state, boosts) and the time away not yet simulated. The screen, the spray's icons and
  // the object pool get ready here.
  engine::Signal<Game> WorldLoaded;
  // The world's signals of the roster and of purchases (see World).
  engine::Signal<game::World>& RosterLoaded;
  engine::Signal<game::World>& PurchaseMade;
  engine::Signal<game::World, Generator&>& GeneratorOwned;
  engine::Signal<game::World, Generator&>& MilestoneReached;
  // The time away was simulated, at start-up (step 14) or on a return from the background.
  engine::Signal<Game, const OfflineProgress&> OfflineProgressMade;
  // Start-up, step 15: the last step; the first-run tutorial starts here. After a catch-up
  // that spans frames, it comes in the frame the catch-up ends, after OfflineProgressMade.
  engine::Signal<Game> Started;
  // After every slice of a catch-up of time away: how far it is, from 0 to 1. A catch-up
  // done in one slice reports 1 at once; the screen shows its bar only below 1.
  engine::Signal<Game, float> CatchUpProgressed;
  // Set by the host before the game wakes; see CatchUpPacing.
  CatchUpPacing CatchUpPace{};
  // How many generator rows the main screen shows, which the purchase event reports. The
  // scene hands it in; without it there are none.
  std::function<int()>& ShownGeneratorRows;

  bool DidNavigateAway = false;
  double LastUpdateTime = 0;         // UTC seconds of the previous frame; 0 before the first
  double SimulationAccumulator = 0;  // real time handed over but not yet run as whole steps

  // The world to run and the engine whose screen, keys and frame rate the game's start-up and
  // frames use; both outlive it.
  Game(game::World& world, engine::Engine& engine);
  ~Game() override;

  // The start-up sequence. A failure ends it, marks the game as failed and is logged once;
  // a failed game neither simulates nor saves.
  void Awake() override;
  // Advances the world by the UTC time since the previous frame.
  void Update() override;
  void OnApplicationPause(bool pause) override;

  // Feeds the span into the accumulator and runs as many whole steps of timePerGenerator
  // as it holds, but no more than maxSteps; the rest stays in the accumulator for the next
  // call. A negative or not-a-number span counts as 0. Returns the steps run. Each step
  // advances every generator in roster order and then the bot; with the bot off the steps
  // run on flat arrays (GeneratorSteps), with the very same results.
  std::int64_t Simulate(double timeToSimulate, float timePerGenerator,
                        std::int64_t maxSteps = std::numeric_limits<std::int64_t>::max());
  // Catches up the time since the stored shutdown time (at most MaximumSimulatedSpan) and
  // tells the player what it made: at once, or over the coming frames at CatchUpPace.
  void SimulateIdleProgress();
  // True from the start of a catch-up that spans frames until its last slice.
  bool IsCatchingUp() const { return catchUp != nullptr; }
  // The player's purchases wait for the world to reach the present: they are refused while
  // a catch-up spans frames. The bot's, made inside the catch-up's own steps, go through,
  // as they would in one call.
  bool TakesPlayerPurchases() const override { return !catchUp || simulating; }
  // Started without a failure and not catching up the time away.
  bool InSteadyPlay() const override { return !startupFailed && !catchUp; }
  // Runs what is left of a catch-up in one go (before a save, which must hold the present).
  void FinishCatchUp();
  // The most of the time away that counts: MaximumSimulatedSpan and what the prestige shop adds.
  float AwaySpanCap() const;
  // UTC seconds since 1970-01-01, from the world's clock.
  double UtcSecondsNow() const;

  bool StartupFailed() const override { return startupFailed; }
  const std::string& StartupError() const { return startupError; }

  // Roster.
  void LoadGenerators();
  // The generator of that id, or empty (silently: asking is how to find out).
  engine::Ref<Generator> FindGenerator(const std::string& id) const;
  // Buys the levels of the generator that currencyConsumptionRatio affords (see
  // Generator::CalculateCurrentUpgradeCost); 0 buys one level. The generator's own Upgrade,
  // the one purchase of levels, found by id; false, with an error line, for an id that is
  // no generator.
  bool Purchase(const std::string& generatorId, float currencyConsumptionRatio = 0);
  int CountShownGeneratorRows() const;
  void ResetGenerators() override;
  // The whole save chain, then the store written to permanent storage at once: for a
  // change that must survive the process ending right after it (a prestige purchase).
  void SaveAndWrite() override;
  // The same save chain, written by the store on a worker thread where it can (the autosave).
  void SaveAndWriteInBackground();

  // Saved-state key names.
  static std::string LevelKey(const std::string& generatorId) { return generatorId + "_Level"; }
  static std::string ProgressKey(const std::string& generatorId) { return generatorId + "_Progress"; }
  static std::string ManagedKey(const std::string& generatorId) { return generatorId + "_Managed"; }

 private:
  // The host's entry for leaving the game; the scene registers it as a quit handler.
  friend engine::Ref<Game> BuildGameScene(engine::Engine& engine, const GameSceneOptions& options);

  void RunStartup();
  // One frame's slice of the catch-up; its report and, at start-up, step 15 once it ends.
  void RunCatchUpSlice();
  void EndCatchUp();
  // Content that loads but lacks what every new game stands on raises SheetError.
  void RequireStartingContent() const;
  void OnGamePauseOrExit();
  void SavePlayerData();
  void ApplyPlayerData();
  engine::Engine& engine;
  std::unique_ptr<OfflineCatchUp> catchUp;
  // Inside Simulate's steps, where the bot buys.
  bool simulating = false;
  // Start-up's last step waits for a catch-up that spans frames.
  bool startedPending = false;
  // Runs the steps in which nothing but the generators act (the bot is off).
  GeneratorSteps generatorSteps;
  bool startupFailed = false;
  std::string startupError;
};

}  // namespace game

#include "game/core/Game.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "game/config/Configurations.h"
#include "game/core/OfflineCatchUp.h"
#include "game/core/SaveKeyRules.h"
#include "game/progression/AutoSale.h"
#include "game/economy/Economy.h"
#include "game/progression/Managers.h"
#include "game/progression/Achievements.h"
#include "game/progression/Prestige.h"
#include "game/progression/PrestigeShop.h"
#include "game/world/StatModifiers.h"
#include "game/support/Krel.h"
#include "game/support/NumberText.h"

namespace game {

engine::Ref<Game> Game::Instance;

namespace {

// The span a frame or a return hands to the simulation: narrowed to single precision and
// capped. A clock that went back gives a negative span, which counts as no time at all.
float SimulatedSpan(double seconds, float cap = Game::MaximumSimulatedSpan) {
  float span = static_cast<float>(seconds);
  if (!(span > 0)) return 0;
  return std::min(span, cap);
}

}  // namespace

Game::Game(game::World& world, engine::Engine& engine)
    : World(world),
      GeneratorsList(world.GeneratorsList),
      Generators(world.Generators),
      Configs(world.Configs),
      Stats(world.Stats),
      Managers(world.Managers),
      Prestige(world.Prestige),
      Economy(world.Economy),
      AutoSale(world.AutoSale),
      Shop(world.Shop),
      Achievements(world.Achievements),
      Statistics(world.Statistics),
      Bot(world),
      RosterLoaded(world.RosterLoaded),
      PurchaseMade(world.PurchaseMade),
      GeneratorOwned(world.GeneratorOwned),
      MilestoneReached(world.MilestoneReached),
      ShownGeneratorRows(world.ShownGeneratorRows),
      engine(engine) {
  // Purchases wait while a catch-up of time away spans frames (see TakesPlayerPurchases),
  // and the parts of the world ask the game for the save chain through this.
  world.SetHost(*this);
}

Game::~Game() = default;

void Game::Awake() {
  try {
    RunStartup();
  } catch (const std::exception& error) {
    startupFailed = true;
    startupError = error.what();
    engine::Log::Error(startupError);
  }
}

void Game::RunStartup() {
  // 1. Where the screen is safe to draw.
  Krel::Log("Safe area: ", engine.GetScreen().GetSafeArea());
  // 2. Room for every tween and sequence the screen and the effects run at once.
  engine::Tweens::SetCapacity(500, 50);
  // 3. Sixty frames a second.
  engine.TargetFrameRate = 60;
  // 4. From here on, every other part reaches the game through this instance.
  Instance = this;
  // 5. The three data sheets.
  if (!Configs) throw std::runtime_error("Game: no Configurations component is set");
  Configs->Initialize();
  RequireStartingContent();
  // 5a. Every stored value through the save's rules, before any part reads one: a value
  // that breaks its rule (damage from outside) is mended here, once, with one warning.
  SaveKeyRules::ForContent(*Configs).MendStored(World.Store());
  // 6. The stat modifiers (nothing to prepare).
  if (Stats) Stats->Initialize();
  // 7. The managers are restored after the roster's saved state (10b below).
  // 8. The roster.
  LoadGenerators();
  // 9. The balances.
  if (!Economy) throw std::runtime_error("Game: no Economy component is set");
  Economy->Initialize();
  // 10. Each generator's saved level, progress and automation.
  ApplyPlayerData();
  // 10a, 10b. The prestige level and then the manager counts, each recording its boosts;
  // this is the order in which play records them after a prestige.
  if (Prestige) Prestige->Initialize();
  if (Managers) Managers->Initialize();
  if (AutoSale) AutoSale->Initialize();
  if (Shop) Shop->Initialize();
  if (Achievements) Achievements->Initialize();
  // 11-13. The main screen, the currency spray's icons (made in the pool before the first
  // sale) and the object pool's single instance, by the listeners the scene connected.
  WorldLoaded.Emit();
  // 14. The time since the last save.
  SimulateIdleProgress();
  // 15. The first-run tutorial, unless it was finished before, by its listener; after a
  // catch-up that spans frames, in the frame it ends, so the tutorial never starts under it.
  if (catchUp) {
    startedPending = true;
  } else {
    Started.Emit();
  }
}

void Game::RequireStartingContent() const {
  // A new game owns these from its first frame and buys with money from its first press;
  // content without them loads, but no game can be played on it.
  if (Configs->Currencies.find(Economy::MoneyCurrency) == Configs->Currencies.end()) {
    throw SheetError(Configurations::CurrencySheetName, 0, "ID",
                     std::string("the game needs the money currency \"") + Economy::MoneyCurrency + "\", and the sheet has none");
  }
  for (const std::string& id : game::World::StartingGenerators()) {
    if (Configs->Base_Generators.find(id) == Configs->Base_Generators.end()) {
      throw SheetError(Configurations::GeneratorSheetName, 0, "ID",
                       "the game needs the generator \"" + id + "\", which every new game owns, and the sheet has none");
    }
  }
  // A tab opens when a product's Unlocked Tab names it or when a row on it appears, and the
  // first rows are those of the generators every new game owns. A generator on any other
  // tab (a misspelt name, as a rule) could never be shown or bought.
  std::set<std::string> reachable;
  for (const auto& [id, currency] : Configs->Currencies) {
    if (!currency->UnlockedTab.empty()) reachable.insert(currency->UnlockedTab);
  }
  for (const std::string& id : game::World::StartingGenerators()) reachable.insert(Configs->Base_Generators.at(id).Tab);
  for (const std::string& id : Configs->OrderedGenerators) {
    const Generator_Base& base = Configs->Base_Generators.at(id);
    if (!base.Tab.empty() && reachable.contains(base.Tab)) continue;
    std::string known;
    for (const std::string& tab : reachable) known += (known.empty() ? "\"" : ", \"") + tab + "\"";
    throw SheetError(Configurations::GeneratorSheetName, base.SheetLine, "Tab",
                     (base.Tab.empty() ? std::string("the generator needs a tab")
                                       : "\"" + base.Tab + "\" is a tab that nothing opens") +
                         "; the tabs are those of the generators every new game owns and those a currency's "
                         "Unlocked Tab names: " + known);
  }
}

void Game::Update() {
  if (startupFailed) return;
  const double now = UtcSecondsNow();
  if (catchUp) {
    // The world is still on its way to the present: the frame runs the next slice and no
    // time of its own, and the keys wait (a bot switched on midway would change the result).
    // The time the catch-up takes is not simulated, as it is not when one call runs it.
    RunCatchUpSlice();
    LastUpdateTime = now;
    return;
  }
  // The key state belongs to the frame, so the switch is read once here: a frame that runs
  // two simulation steps, or none at all, still toggles the bot exactly once.
  if (engine.GetInput().GetKeyUp(engine::Key::F2)) Bot.Toggle();
  const double last = LastUpdateTime;
  if (last == 0) {
    // The first frame only starts the clock.
    LastUpdateTime = now;
    return;
  }
  double span;
  if (engine.IsEditor() && engine.GetInput().GetKeyDown(engine::Key::F1)) {
    span = 3600;
  } else {
    span = static_cast<double>(SimulatedSpan(now - last));
  }
  Simulate(span, TickRate);
  LastUpdateTime = now;
  if (Economy) Economy->GameUpdate();
}

std::int64_t Game::Simulate(double timeToSimulate, float timePerGenerator, std::int64_t maxSteps) {
  if (!(timePerGenerator > 0)) {
    engine::Log::Error("Game.Simulate needs a positive step length");
    return 0;
  }
  // Time never runs backwards through the simulation, and not-a-number would poison the
  // accumulator for good.
  if (timeToSimulate > 0) SimulationAccumulator += timeToSimulate;
  const double step = static_cast<double>(timePerGenerator);
  if (SimulationAccumulator < step || maxSteps <= 0) return 0;
  if (!Bot.Enabled) {
    // Bot::Run does nothing while the bot is off, so the generators' steps run alone.
    return generatorSteps.Run(GeneratorsList, SimulationAccumulator, timePerGenerator, maxSteps);
  }
  std::int64_t steps = 0;
  simulating = true;
  do {
    for (const std::unique_ptr<Generator>& generator : GeneratorsList) generator->Update(timePerGenerator);
    SimulationAccumulator -= step;
    Bot.Run(timePerGenerator);
    ++steps;
  } while (SimulationAccumulator >= step && steps < maxSteps);
  simulating = false;
  return steps;
}

float Game::AwaySpanCap() const {
  const float extra = Shop ? Shop->ExtraOfflineSeconds() : 0;
  return MaximumSimulatedSpan + (extra > 0 ? extra : 0);
}

double Game::UtcSecondsNow() const { return World.Clock().UtcSecondsNow(); }

void Game::OnApplicationPause(bool pause) {
  if (startupFailed) return;
  if (pause) {
    // The save below must hold the present, not a world halfway there.
    FinishCatchUp();
    DidNavigateAway = true;
    SavePlayerData();
  } else if (DidNavigateAway) {
    SimulateIdleProgress();
    // The time away has now been simulated; the next frame measures from here, so the
    // same span does not run a second time.
    LastUpdateTime = UtcSecondsNow();
  }
}

void Game::OnGamePauseOrExit() {
  if (startupFailed) return;
  FinishCatchUp();
  DidNavigateAway = true;
  SavePlayerData();
}

void Game::SimulateIdleProgress() {
  // A return from the background while a catch-up still runs (a pause finishes it first, so
  // only a host that skips the pause gets here) takes what is left before measuring anew.
  FinishCatchUp();
  engine::PreferenceStore& store = World.Store();
  if (!store.HasKey(ClosedGameTimeKey)) return;
  const std::string text = store.GetString(ClosedGameTimeKey);
  double closedAt;
  if (!NumberText::TryParseStoredDouble(text, closedAt)) {
    Krel::LogError("Couldn't parse time: ", engine::Log::Excerpt(text));
    return;
  }
  const double away = UtcSecondsNow() - closedAt;
  catchUp = std::make_unique<OfflineCatchUp>(*this, away, SimulatedSpan(away, AwaySpanCap()));
  RunCatchUpSlice();
}

void Game::RunCatchUpSlice() {
  if (!catchUp) return;
  engine::Stopwatch stopwatch(World.Clock());
  stopwatch.Start();
  if (CatchUpPace.Unlimited()) {
    catchUp->RunSlice(std::numeric_limits<std::int64_t>::max());
  } else {
    // A time limit is checked between small runs of steps, so a slice ends close to it.
    constexpr std::int64_t StepsBetweenChecks = 512;
    std::int64_t left = CatchUpPace.StepsPerFrame > 0 ? CatchUpPace.StepsPerFrame : std::numeric_limits<std::int64_t>::max();
    const bool timed = CatchUpPace.MillisecondsPerFrame > 0;
    while (left > 0) {
      const std::int64_t run = timed ? std::min(left, StepsBetweenChecks) : left;
      if (catchUp->RunSlice(run)) break;
      left -= run;
      if (timed && stopwatch.ElapsedMilliseconds() >= CatchUpPace.MillisecondsPerFrame) break;
    }
  }
  stopwatch.Stop();
  catchUp->ElapsedMilliseconds += stopwatch.ElapsedMilliseconds();
  if (!catchUp->Done()) {
    CatchUpProgressed.Emit(catchUp->Progress());
    return;
  }
  EndCatchUp();
}

void Game::FinishCatchUp() {
  if (!catchUp) return;
  const CatchUpPacing pace = CatchUpPace;
  CatchUpPace = CatchUpPacing{};
  RunCatchUpSlice();
  CatchUpPace = pace;
}

void Game::EndCatchUp() {
  // Taken out first: the listeners below may save or buy, which they may once it is over.
  std::unique_ptr<OfflineCatchUp> finished = std::move(catchUp);
  OfflineProgress progress = finished->Result();
  // The switched-on sales sell what the time away made, as they would have while it was made;
  // at sale value the goods and the money are worth the same, so MoneyValue stays.
  if (AutoSale) progress.SoldMoney = AutoSale->SellAutomatically();
  const double elapsed = finished->ElapsedMilliseconds;
  // The catch-up's cost and its sums are measurements for the developers, not news for the player.
  Krel::LogDebug("simulating ", progress.SecondsCounted, " seconds. time: ", elapsed,
            "ms, ms/sec: ", elapsed / static_cast<double>(progress.SecondsCounted));
  engine::Log::Debug(Krel::MakeLogString(finished->SumNow(), ", ", finished->SumBefore(), " = ", progress.ItemsMade));
  CatchUpProgressed.Emit(1.0f);
  OfflineProgressMade.Emit(progress);
  if (startedPending) {
    startedPending = false;
    Started.Emit();
  }
}

}  // namespace game

// World: the game's state and rules in one place, handed at construction to every part that
// needs them: the sheets, the balances, the boosts, the managers, the prestige and the
// player's figures, the roster of generators, and what happens to them that the rest of the
// game hears of (a roster built, a generator that became the player's, a purchase, a new
// stage). Nothing in the model reaches for a global to find these; each part holds the World
// it was made with, and a part made without one (in a test of that part alone) does what
// needs no world and returns its neutral value otherwise.
//
// Game keeps the public names the rest of the game knows (Game::Generators, Game::Economy,
// Game::Purchase, ...), as thin views of and calls into its World.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Signal.h"
#include "game/economy/Producers.h"
#include "game/world/Generator.h"
#include "game/world/RateSums.h"
#include "game/world/WorldHost.h"

namespace engine {
class Clock;
class PreferenceStore;
}

namespace game {

class Configurations;
class Economy;
class StatModifiers;
// The parts that stand on the world (in game/progression), which it holds handles to so that
// each part finds the others through it; only named here, never called.
class Achievements;
class AutoSale;
class Managers;
class PlayStatistics;
class Prestige;
class PrestigeShop;

class World final : public Producers {
 public:
  using Roster = tsl::ordered_map<std::string, engine::Ref<Generator>>;

  // The store that keeps the player's save and the clock the world reads the time from, both
  // the engine's and living as long as it. The scene hands them in, and every part of the
  // world keeps its state in and reads the time from these.
  World(engine::PreferenceStore& store, const engine::Clock& clock);

  engine::PreferenceStore& Store() const override { return store; }
  const engine::Clock& Clock() const { return clock; }

  // One simulation step of the game's clock, in seconds. Widened to double it is
  // 0.01600000075995922, the value every comparison with the clock's accumulator uses.
  static constexpr float TickRate = 0.016f;
  // The longest span one frame or one return from the background simulates, in seconds.
  static constexpr float MaximumSimulatedSpan = 21600.0f;

  // The generators every new game owns at level 1: the first crafter and the money's.
  static const std::array<std::string, 2>& StartingGenerators();
  static bool IsStartingGenerator(const std::string& id);

  engine::Ref<Configurations> Configs;
  engine::Ref<StatModifiers> Stats;
  engine::Ref<game::Managers> Managers;
  engine::Ref<game::Prestige> Prestige;
  engine::Ref<game::Economy> Economy;
  engine::Ref<game::AutoSale> AutoSale;
  engine::Ref<PrestigeShop> Shop;
  engine::Ref<game::Achievements> Achievements;
  // The player's figures and progress graph, written with the rest of the save.
  engine::Ref<PlayStatistics> Statistics;

  // Owns the generators, in roster order; the simulation advances them in this order.
  std::vector<std::unique_ptr<Generator>> GeneratorsList;
  // The same generators by id. A Ref reads as empty once the roster has been rebuilt.
  Roster Generators;

  // The roster was built again (LoadGenerators): every Ref to an earlier generator is empty.
  engine::Signal<World> RosterLoaded;
  // A purchase of levels took a generator from no level to its first, whoever bought it:
  // the main screen makes its row. Before that purchase's MilestoneReached and PurchaseMade.
  engine::Signal<World, Generator&> GeneratorOwned;
  // After every purchase the player (or the bot) makes: a generator, its levels, a manager
  // or an automation, a prestige. The autosave listens, to keep each one.
  engine::Signal<World> PurchaseMade;
  // An upgrade (the player's or the bot's) took a generator into a new stage, the level
  // milestone where its output or speed steps up; before that purchase's PurchaseMade.
  engine::Signal<World, Generator&> MilestoneReached;

  // How many generator rows the main screen shows, which the purchase event reports. The
  // scene hands it in; without it there are none.
  std::function<int()> ShownGeneratorRows;
  // What the prestige shop's boosts leave of the sheet's price of automation, from 0 to 1.
  // The shop hands it in; without it automation costs the sheet's price.
  std::function<double()> AutomationPriceFactor;

  // The game that runs this world, or null (a world in a test of one part, or after the game
  // is gone).
  WorldHost* Host() const { return hostLife ? host : nullptr; }
  // The game hands itself in as it is made.
  template <class Runner>
  void SetHost(Runner& runner) {
    host = &runner;
    hostLife = &runner;
  }
  // Whether purchases are taken now; the game's clock says no while a catch-up of time away
  // spans frames. Without a host every purchase is taken.
  bool TakesPurchases() const { return !Host() || Host()->TakesPlayerPurchases(); }
  // Whether the world is in steady play (see WorldHost); without a host it is not.
  bool InSteadyPlay() const { return Host() && Host()->InSteadyPlay(); }
  int CountShownGeneratorRows() const { return ShownGeneratorRows ? ShownGeneratorRows() : 0; }
  double AutomationDiscount() const { return AutomationPriceFactor ? AutomationPriceFactor() : 1; }

  // What the economy asks of its world (see Producers).
  Configurations* Sheets() const override { return Configs.Get(); }
  bool SumRates() override;
  void NoteRatesChanged(const Generator& generator) override { rates.NoteChanged(generator); }

  // Builds the roster anew from the generator sheet: the starting generators at level 1,
  // every other at 0, each in its first stage and bound to this world. The previous
  // generators are freed, so every Ref to them reads as empty from then on. Emits
  // RosterLoaded.
  void LoadGenerators();
  // The generator of that id, or empty (silently: asking is how to find out).
  engine::Ref<Generator> FindGenerator(const std::string& id) const;

  // The one purchase of a generator's levels, whoever buys (a row, the add-generator
  // dialog, the bot, a key that presses a button); Generator::Upgrade is this call. See
  // Generator::Upgrade for what it does and emits.
  bool Purchase(Generator& generator, float currencyConsumptionRatio);
  // The same for a generator that belongs to no world (world is null): no signals.
  static bool Purchase(World* world, Generator& generator, float currencyConsumptionRatio);
  // Tells the listeners of PurchaseMade of a purchase other than levels: an automation, a
  // manager, a prestige. Called by the part that took the payment.
  void NotePurchase() { PurchaseMade.Emit(); }

 private:
  engine::PreferenceStore& store;
  const engine::Clock& clock;
  WorldHost* host = nullptr;
  engine::Ref<engine::Component> hostLife;
  RateSums rates;
};

}  // namespace game

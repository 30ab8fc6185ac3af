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
#include "game/world/Generator.h"

namespace game {

class Configurations;
class Economy;
class Managers;
class PlayStatistics;
class Prestige;
class StatModifiers;

class World final : public engine::Component {
 public:
  using Roster = tsl::ordered_map<std::string, engine::Ref<Generator>>;

  // The generators every new game owns at level 1: the first crafter and the money's.
  static const std::array<std::string, 2>& StartingGenerators();
  static bool IsStartingGenerator(const std::string& id);

  engine::Ref<Configurations> Configs;
  engine::Ref<StatModifiers> Stats;
  engine::Ref<game::Managers> Managers;
  engine::Ref<game::Prestige> Prestige;
  engine::Ref<game::Economy> Economy;
  // The player's figures and progress graph, written with the rest of the save.
  engine::Ref<PlayStatistics> Statistics;

  // Owns the generators, in roster order; the simulation advances them in this order.
  std::vector<std::unique_ptr<Generator>> GeneratorsList;
  // The same generators by id. A Ref reads as empty once the roster has been rebuilt.
  Roster Generators;

  // The roster was built again (LoadGenerators): every Ref to an earlier generator is empty.
  engine::Signal<> RosterLoaded;
  // A purchase of levels took a generator from no level to its first, whoever bought it:
  // the main screen makes its row. Before that purchase's MilestoneReached and PurchaseMade.
  engine::Signal<Generator&> GeneratorOwned;
  // After every purchase the player (or the bot) makes: a generator, its levels, a manager
  // or an automation, a prestige. The autosave listens, to keep each one.
  engine::Signal<> PurchaseMade;
  // An upgrade (the player's or the bot's) took a generator into a new stage, the level
  // milestone where its output or speed steps up; before that purchase's PurchaseMade.
  engine::Signal<Generator&> MilestoneReached;

  // Whether purchases are taken now; the game's clock says no while a catch-up of time away
  // spans frames. Without it every purchase is taken.
  std::function<bool()> PurchasesOpen;
  // How many generator rows the main screen shows, which the purchase event reports. The
  // scene hands it in; without it there are none.
  std::function<int()> ShownGeneratorRows;

  bool TakesPurchases() const { return !PurchasesOpen || PurchasesOpen(); }
  int CountShownGeneratorRows() const { return ShownGeneratorRows ? ShownGeneratorRows() : 0; }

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
};

}  // namespace game

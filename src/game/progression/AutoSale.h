// AutoSale: selling that runs by itself. Each crafter's automatic sale is bought once a run
// (its price is the generator sheet's AutoSellCost) and then switched on or off on its row;
// while it is on, the crafter's product is sold every frame, and once more at the end of a
// catch-up of time away, through Economy::SellAmount, so the spray and the statistics see
// every sale.
//
// Only the surplus is sold: the stock that every owned crafter using the product needs to
// start its next cycle stays, so turning the sale on never starves a chain. "Sell all" sells
// the surplus of every product by the same rule, bought or not.
//
// The state of each crafter is saved under "<id>_AutoSell": 0 not bought, 1 bought and
// switched off, 2 bought and on. A prestige forgets it, as it forgets the automation.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/config/Currency.h"
#include "game/config/CurrencyValue.h"

namespace engine {
class SceneObject;
}

namespace game {

class World;

class AutoSale : public engine::Component {
 public:
  // The world whose crafters' stock is sold, handed in by the scene; without one (a sale
  // tested on its own) nothing is known, bought or sold.
  explicit AutoSale(engine::Ref<game::World> world = {});

  enum class State : std::int32_t { NotBought = 0, Off = 1, On = 2 };

  static std::string StateKey(const std::string& generatorId) { return generatorId + "_AutoSell"; }

  // The share of every sheet price the player pays; the prestige shop lowers it.
  double PriceFactor = 1;

  // Restores every generator's stored state; a hostile value counts as not bought.
  void Initialize();
  void SavePlayerData();
  // Forgets every purchase (a prestige) and stores that.
  void Reset();

  State StateOf(const std::string& generatorId) const;
  bool IsOn(const std::string& generatorId) const { return StateOf(generatorId) == State::On; }
  bool IsBought(const std::string& generatorId) const { return StateOf(generatorId) != State::NotBought; }
  // What the automatic sale of an owned generator costs now; empty when it has no price.
  SharedCurrencyValue PriceOf(const std::string& generatorId) const;
  bool CanBuy(const std::string& generatorId) const;
  // Pays the price and switches the sale on. False, changing nothing, when the generator is
  // not owned, the sale is already bought, has no price, or the price is not held.
  bool Buy(const std::string& generatorId);
  // Switches a bought sale on or off; false for one that is not bought.
  bool SetOn(const std::string& generatorId, bool on);
  // Gives the sale without a payment (the prestige shop's head start): bought and on.
  void Grant(const std::string& generatorId);

  // The stock of a currency that stays when it is sold automatically: what every owned
  // crafter that uses it pays at the start of its next cycle.
  double ReserveOf(const std::string& currencyId) const;
  // What a sale by the rule would sell now: the balance above the reserve.
  double SurplusOf(const std::string& currencyId) const;
  // Sells the surplus of one currency and returns the money it brought.
  double SellSurplus(const std::string& currencyId, engine::Ref<engine::SceneObject> source = {});
  // Sells the surplus of every product an owned crafter makes (Sell all), and returns the money.
  double SellAllSurplus(engine::Ref<engine::SceneObject> source = {});
  // Sells the surplus of every product whose sale is on, and returns the money.
  double SellAutomatically();

  // Every frame after the game's step: the switched-on sales, unless time away is still being
  // caught up (its end sells once, for the welcome-back dialog to tell).
  void Update() override;

 private:
  void Store(const std::string& generatorId) const;
  // What every owned crafter's next cycle takes, by currency record.
  const std::unordered_map<const Currency*, double>& Reserves(const game::World& game) const;

  // The products whose sale is on, in roster order, as of stateChanges and the roster.
  const std::vector<const Currency*>& ProductsOn(const game::World& game) const;

  engine::Ref<game::World> world;
  tsl::ordered_map<std::string, State> states;
  mutable std::unordered_map<const Currency*, double> reserves;
  mutable bool reservesKnown = false;
  mutable std::uint64_t reservesVersion = 0;
  std::uint64_t stateChanges = 0;  // counts every change of states
  mutable std::vector<const Currency*> productsOn;
  mutable bool productsOnKnown = false;
  mutable std::uint64_t productsOnVersion = 0;
  mutable std::size_t productsOnRoster = 0;
  mutable std::uint64_t productsOnStates = 0;
  mutable std::size_t reservesRoster = 0;
};

}  // namespace game

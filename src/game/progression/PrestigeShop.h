// PrestigeShop: the currency a prestige pays and the permanent boosts it buys. A prestige
// pays floor((money earned in the run / Scale) ^ Power) of it (the renown sheet's rule);
// the shop sheet lists the boosts, each bought rank by rank at a price that grows, and none
// of them is lost by a later prestige: faster cycles for a tab, cheaper automation, a longer
// cap on the time away, crafters that start every run automated, a cheaper automatic sale.
//
// The money earned in the run is followed from the economy's deposits of money (sales, money
// crafters, the time away), so whatever earns is counted. Saved under "RenownBalance",
// "RenownRunEarnings" and "ShopRank_<boost id>".
#pragma once

#include <cstdint>
#include <string>

#include <tsl/ordered_map.h>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/config/ShopBoost.h"

namespace game {

class Configurations;
class World;

class PrestigeShop : public engine::Component {
 public:
  // The world whose runs the shop boosts, handed in by the scene; the shop hands the world
  // the price of automation its boosts leave. Without one (a shop tested on its own) no
  // sheet is known and nothing is put in force.
  explicit PrestigeShop(engine::Ref<game::World> world = {});

  static constexpr const char* BalanceKey = "RenownBalance";
  static constexpr const char* RunEarningsKey = "RenownRunEarnings";
  static std::string RankKey(const std::string& boostId) { return "ShopRank_" + boostId; }
  // The stat modifier id under which the tab speed boosts are recorded.
  static constexpr const char* ModifierId = "Shop";


  // Restores the balance, the run's earnings and every rank, then puts the boosts in force.
  void Initialize();
  void SavePlayerData();

  double Balance() const { return balance; }
  // The money earned since the run began.
  double RunEarnings();
  // What a prestige now would pay.
  double EarnedByPrestigeNow();
  // A prestige was made and the roster rebuilt: pays `earned`, begins the run's count anew
  // and puts every boost in force on the new roster (crafters that start automated too).
  void StartNewRun(double earned);
  // Adds to the balance (an achievement's reward); not-a-number and amounts below 0 add nothing.
  void AddToBalance(double amount);

  std::int32_t RankOf(const std::string& boostId) const;
  // The price of the next rank; 0 once every rank is bought or for an unknown boost.
  double PriceOfNextRank(const std::string& boostId) const;
  bool CanBuy(const std::string& boostId) const;
  // Pays the next rank and puts it in force. False, changing nothing, for an unknown boost,
  // one whose every rank is bought, or a price not held.
  bool Buy(const std::string& boostId);
  // What the boost does at a rank, in the player's words: "Wood crafters work x3 as fast".
  static std::string EffectText(const ShopBoost& boost, std::int32_t rank);

  // The boosts' combined effects at the ranks bought.
  double AutomationPriceFactor() const;
  double AutoSalePriceFactor() const;
  float ExtraOfflineSeconds() const;
  std::int32_t SpeedDivisorOf(const std::string& tab) const;
  // How many times faster the crafters would work, on the average over the tabs the shop
  // speeds up, if `stars` more were spent on speed ranks, the cheapest rank first (as the
  // player bot spends them): what the prestige dialog counts on when it estimates the next
  // run. 1 without speed boosts.
  double SpeedUpFor(double stars) const;

  // Follows the money earned every frame.
  void Update() override;

 private:
  const Configurations* SheetConfigs() const;
  const ShopBoost* Find(const std::string& boostId) const;
  void FollowEarnings();
  // Records the tab speeds and the automatic sale's price; automates the crafters that start
  // automated when startOfRun (a new run, or the boost just bought).
  void PutInForce(bool startOfRun);

  engine::Ref<game::World> world;
  double balance = 0;
  double runEarnings = 0;
  double moneySeen = 0;
  bool moneySeenKnown = false;
  tsl::ordered_map<std::string, std::int32_t> ranks;
};

}  // namespace game

// Bot: the balance bot, an automatic player for tuning the sheets. While it is on it buys
// the next generator in roster order as soon as it can pay for it, saves up once it holds
// 85 % of that price, otherwise levels every owned generator whose product is used up at
// least as fast as it is made, and sells every stock every five seconds. It acts only
// through the operations the player's buttons use, so what it does shows and saves as the
// player's own play would. Each purchase is recorded, and Save writes the progress curve.
//
// Played as the whole loop (WholeLoop), the bot then does what a player of the finished game
// does on top: it taps crafters that are not automated yet (at most PressesPerSecond taps a
// second in all), buys their automation, hires the manager that pays for itself soonest, and
// prestiges once the price is met and no new generator is within PrestigeHorizon of reach
// (a free prestige waits, besides, while the next purchase is nearer than the run so far
// times the prestige multiplier: only then does starting over pay).
// Each of these, and each generator bought, is a BotEvent.
//
// Run is part of every simulation step, offline catch-ups included, so it allocates nothing
// and, once it knows the roster's order, finds its generators without a look-up by name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "game/bot/BotEvent.h"
#include "engine/scene/Signal.h"
#include "game/config/Currency.h"
#include "game/economy/Economy.h"

namespace game {

class AutoSale;
class PrestigeShop;
class World;
class Generator;

// What the bot plays: the original balance bot alone, or that and the rest of the loop; or
// a person: the engaged player who buys whatever pays for itself soonest (Player), or the
// hard player who buys the cheapest level every second and prestiges at every price met
// (Greedy).
enum class BotPlay { Classic, WholeLoop, Player, Greedy };

// One thing a person could buy next, with what it costs and what it adds: the next new
// generator, one more level or the levels up to the next stage, a crafter's automation or
// automatic sale, a manager's next rank.
struct PlayerChoice {
  BotEventKind Kind = BotEventKind::Level;
  Generator* Target = nullptr;  // the generator bought, levelled, automated or managed
  const std::string* ListId = nullptr;  // the manager list, for a manager
  int Levels = 1;               // levels a level purchase buys
  double Price = 0;             // in money, goods counted at their sale value
  double GainPerSecond = 0;     // money a second it adds at the rates it would run at
  bool Affordable = false;
  // Seconds until it has paid for itself: the wait for the money, then the price over the gain.
  double Score = 0;
};

class Bot final : public engine::Object {
 public:
  // The statistics file's name in the data folder, where the window's bot leaves it.
  static constexpr const char* StatsFileName = "BotStats.csv";
  static constexpr const char* StatsHeader = "Time,GeneratorCount,Balance";
  // The share of the next generator's price from which the bot stops levelling and saves.
  static constexpr float SavingThreshold = 0.85f;
  // Seconds of enabled time between two sale passes.
  static constexpr float SaleInterval = 5.0f;
  // The whole loop: taps per second over all manual crafters, like a player's thumb.
  static constexpr double PressesPerSecond = 5;
  // Seconds of game time between two looks at automation, managers and prestige.
  static constexpr double DecisionInterval = 1;
  // A prestige waits while the next generator is affordable within this many seconds.
  static constexpr double PrestigeHorizon = 1800;

  struct PurchaseEvent {
    double PurchaseTime = 0;  // the bot's enabled time at the purchase, in seconds
    double Balance = 0;       // money just before the price was paid
    int generators = 0;       // generators owned right after it, the bought one included
    // The exact game time of the purchase: the steps the bot had run times the step, and
    // the time the game spent away from the bot before it. The single-precision clock above
    // stops advancing at 524288 s, where one step is below its resolution.
    double GameSeconds = 0;
  };

  // The bot belongs to one world and reads its roster, sheets and accounts; it learns
  // each roster the world builds.
  explicit Bot(World& owner);

  bool Enabled = false;
  BotPlay Play = BotPlay::Classic;
  // The prestige shop, when the game has one: a person spends every star on the cheapest
  // boost it can pay for.
  engine::Ref<PrestigeShop> Shop;
  // The automatic sales, when the game has them: a person buys them as it buys the rest.
  engine::Ref<game::AutoSale> Sales;
  // The player prestiges once the prestige dialog's estimate promises that the next run
  // reaches this run's point at least this many times faster.
  double PrestigeSpeedUp = 1.5;
  // A sale that runs by itself earns nothing a busy seller would not, but spares the presses
  // of SELL: a person counts it as worth this share of what the product sells for.
  static constexpr double AutoSaleWorth = 0.1;
  // A new generator opens what comes after it: however little it makes, a player counts it
  // as paid back within this many seconds.
  static constexpr double NewGeneratorPayback = 600;
  // While the player saves for something, it still buys what costs at most this share of it.
  static constexpr double SmallPurchaseShare = 0.25;
  // A person plays a run on for this long (game time) once it owns as many crafters as the
  // last run did, before starting over: the part of the run that goes beyond the last one.
  static constexpr double PlayBeyondCatchUp = 3600;
  // The most purchases a person makes in one look at the shop.
  static constexpr int PurchasesPerLook = 50;
  // One step of `time` seconds, after every generator has advanced for that step.
  void Run(float time);
  // Learns the roster the game has just built, so that no step of the bot pays for it.
  void LearnRoster() { RefreshUpgradeOrder(); }
  // Game time that passed while the bot was not playing (a player's time away), so that the
  // events after it are placed on the game's own time axis.
  void NoteTimeAway(double seconds) { timeAway += seconds; }
  // The exact game time of the present step: steps run times the step, plus the time away.
  double GameSeconds() const;
  // Switches the bot on or off and says so in the log ("Bot: True").
  void Toggle();

  // Writes the recorded purchases, one line each below the header, replacing the file and
  // making its folder when missing. False, with one error line naming the path, when the
  // file cannot be written.
  bool Save(const std::string& path) const;
  // The file's text: the header and one line per purchase, each ending with a line feed. The
  // original bot writes its own clock, as it always has; every other play writes the exact
  // game time.
  std::string StatsText() const;
  // One line of the statistics file: time, generators owned, money with at most two decimals.
  static std::string FormatStatsLine(const PurchaseEvent& purchase, bool exactTime = false);

  const std::vector<PurchaseEvent>& PurchasePlayTimes() const { return purchasePlayTimes; }
  // Every spending decision in order (the generators bought in both plays, the rest in WholeLoop).
  const std::vector<BotEvent>& Events() const { return events; }
  // Whether nothing the player or the greedy player buys was affordable at their last look.
  bool NothingAffordable() const { return nothingAffordable; }
  // What a person could buy now, each with its price, gain and score (the player bot's
  // choices; the lowest score is bought first).
  std::vector<PlayerChoice> PlayerChoices() const;
  // How many times faster the next run reaches this run's point after a prestige now, as the
  // prestige dialog estimates it.
  double PrestigeSpeedUpNow() const;
  // Enabled steps run so far.
  std::int64_t StepsRun() const { return stepsRun; }
  float TimeSinceSold() const { return timeSinceSold; }
  float TotalPlayTime() const { return totalPlayTime; }

 private:
  // The roster in its own order and in reverse sheet order, and the money generator, so that
  // a step finds everything without a look-up by name; rebuilt when the roster is.
  void RefreshUpgradeOrder();
  int CountOwnedGenerators() const;
  void Record(BotEventKind kind, const std::string& id, std::int32_t level, double price, double balanceBefore,
              double incomeBefore = 0);

  // The whole loop's decisions, after the original step (BotLoop.cpp).
  void PlayWholeLoop(const Economy& economy, float time, bool saving);
  void PressManualCrafter(const Economy& economy);
  bool BuyAutomation(bool saving);
  bool HireBestManager(bool saving);
  bool TryPrestige();
  // A person's play (BotPlayer.cpp): taps, sales and a look at the shop every second.
  void PlayAsPerson(Economy& economy, float time, const Generator* moneyGenerator);
  void SellStocks(Economy& economy, const Generator* moneyGenerator);
  void DecideAsPlayer(Economy& economy);
  void DecideGreedily(Economy& economy);
  bool BuyChoice(Economy& economy, const PlayerChoice& choice);
  bool PrestigeAsPerson();
  void SpendStars();
  // Switches each bought automatic sale on, except for the goods kept for a manager.
  void SwitchSales();
  // Whether the goods of this id are part of the price of the manager the bot waits for.
  bool KeptForManager(const std::string& currencyId) const;
  // Money a second that the bot's sales bring at the current rates.
  double IncomePerSecond() const;
  double Money(const Economy& economy) const;
  // The levelling pass over upgradeOrder, and the proof from the last pass that one now
  // would buy nothing: no level or stage changed since, every rate that chose the
  // candidates still chooses them, and every candidate's fixed price is still out of reach.
  void LevelGenerators(Economy& economy, const Generator* moneyGenerator);
  bool LevellingWouldBuyNothing(const Economy& economy) const;

  World& world;
  engine::Connection rosterLoaded;
  std::vector<PurchaseEvent> purchasePlayTimes;
  float timeSinceSold = 0;
  float totalPlayTime = 0;
  std::vector<engine::Ref<Generator>> rosterOrder;
  std::vector<engine::Ref<Generator>> upgradeOrder;
  std::vector<BotEvent> events;
  std::int64_t stepsRun = 0;
  double timeAway = 0;
  bool nothingAffordable = false;
  double pressCredit = 0;
  double sinceDecision = 0;
  double runSeconds = 0;  // whole-loop play since the start or the last prestige
  int ownedAtPrestige = 0;  // generators owned when the person last prestiged
  double incomeAtPrestige = 0;  // and the money a second its sales brought then
  double caughtUpAt = -1;  // when the present run first owned as many again; -1 not yet
  std::size_t nextPress = 0;
  // The owned generators without automation, by their place in rosterOrder and in its
  // order, as of manualVersion of the economy's generator version: the only ones a tap can
  // start. Once every crafter is automated, a step's tap then costs nothing.
  std::vector<std::uint32_t> manualCrafters;
  std::uint64_t manualVersion = 0;
  bool manualKnown = false;
  // The goods (not money) in the price of the manager the bot waits for; up to three.
  std::vector<std::string> keptGoods;
  engine::Ref<Generator> money;
  // The sheet's record of the money, through which the balance is read by its index rather
  // than by hashing the ID in every step; empty without a sheet.
  std::shared_ptr<Currency> moneyRecord;

  // The next generator to buy as found under the economy's generator version.
  engine::Ref<Generator> nextToBuy;
  std::uint64_t nextToBuyVersion = 0;
  bool nextToBuyKnown = false;

  struct RateChoice {
    std::shared_ptr<Currency> Output;
    bool Positive = false;  // a positive rate passes the generator by
  };
  struct PriceOutOfReach {
    std::shared_ptr<game::Currency> Currency;
    double Price = 0;
  };
  bool levellingIdle = false;  // the last pass bought nothing and its proof below holds
  std::uint64_t levellingVersion = 0;
  engine::Ref<Economy> levellingEconomy;
  std::vector<RateChoice> levellingRates;
  std::vector<PriceOutOfReach> levellingPrices;
};

}  // namespace game

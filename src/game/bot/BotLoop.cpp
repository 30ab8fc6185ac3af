// The balance bot's whole-loop play: what a player of the finished game does besides buying
// and levelling generators. Taps on manual crafters, automation, managers and prestige.

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/bot/Bot.h"
#include "game/bot/BotPricing.h"
#include "game/config/Configurations.h"
#include "game/world/World.h"
#include "game/world/Generator.h"
#include "game/economy/Economy.h"
#include "game/progression/Managers.h"
#include "game/progression/Prestige.h"

namespace game {

using bot_pricing::Boost;
using bot_pricing::MoneyPart;
using bot_pricing::MoneyWorth;

namespace {

// Money a second that a generator's product brings when sold, at its current stage.
double SaleValuePerSecond(const Generator& generator) {
  const CurrencyValue* output = generator.CurrentStage.CraftingOutput.get();
  if (!output || !output->Currency || !(generator.CurrentStage.ProductionSpeed > 0)) return 0;
  const double perCycle = output->Value * generator.CurrentLevel();
  const double worth = output->Currency->ID == Economy::MoneyCurrency ? 1.0 : output->Currency->SellValue;
  return perCycle * worth / static_cast<double>(generator.CurrentStage.ProductionSpeed);
}

}  // namespace

void Bot::PlayWholeLoop(const Economy& economy, float time, bool saving) {
  runSeconds += static_cast<double>(time);
  PressManualCrafter(economy);
  pressCredit = std::min(1.0, pressCredit + static_cast<double>(time) * PressesPerSecond);

  sinceDecision += static_cast<double>(time);
  if (sinceDecision < DecisionInterval) return;
  sinceDecision = 0;
  // A prestige rebuilds the roster, so it comes last and nothing looks at a generator after it.
  BuyAutomation(saving);
  HireBestManager(saving);
  TryPrestige();
}

void Bot::PressManualCrafter(const Economy& economy) {
  if (pressCredit < 1 || rosterOrder.empty()) return;
  const std::uint64_t version = economy.GeneratorsVersion();
  if (!manualKnown || manualVersion != version) {
    manualCrafters.clear();
    for (std::size_t index = 0; index < rosterOrder.size(); ++index) {
      const Generator* generator = rosterOrder[index].Get();
      if (generator && generator->PlayerOwns && !generator->Managed) {
        manualCrafters.push_back(static_cast<std::uint32_t>(index));
      }
    }
    manualKnown = true;
    manualVersion = version;
  }
  if (manualCrafters.empty()) return;
  // Round the crafters in roster order, so that every manual crafter gets its taps: the
  // round starts at the first one at or after the place of the last tap.
  const std::size_t count = manualCrafters.size();
  const auto start = std::lower_bound(manualCrafters.begin(), manualCrafters.end(), nextPress % rosterOrder.size());
  std::size_t candidate = start == manualCrafters.end() ? 0 : static_cast<std::size_t>(start - manualCrafters.begin());
  for (std::size_t tried = 0; tried < count; ++tried, candidate = candidate + 1 == count ? 0 : candidate + 1) {
    const std::size_t index = manualCrafters[candidate];
    Generator* generator = rosterOrder[index].Get();
    if (!generator || !generator->PlayerOwns || generator->Managed || generator->Crafting) continue;
    if (!generator->CanAffordCrafting()) continue;
    generator->Craft();
    pressCredit -= 1;
    nextPress = index + 1;
    return;
  }
}

bool Bot::BuyAutomation(bool saving) {
  if (saving) return false;
  game::Economy* economy = world.Economy.Get();
  for (const engine::Ref<Generator>& handle : rosterOrder) {
    Generator* generator = handle.Get();
    if (!generator || !generator->PlayerOwns || !generator->CanAffordAutomation()) continue;
    const double balance = Money(*economy);
    const double price = generator->Base.ManagerCost->Value;
    if (!generator->PurchaseAutomation()) continue;
    Record(BotEventKind::Automation, generator->Id(), generator->CurrentLevel(), price, balance);
    return true;
  }
  return false;
}

bool Bot::HireBestManager(bool saving) {
  if (saving || !world.Managers || !world.Configs) return false;
  game::Managers& managers = *world.Managers;
  game::Economy& economy = *world.Economy;

  // The next rank of every list whose generator is owned, judged by how soon the money it
  // adds pays its price back. A rank replaces the one before, so only the step up counts.
  const std::string* bestList = nullptr;
  const Manager* best = nullptr;
  double bestPayback = std::numeric_limits<double>::infinity();
  for (const auto& [listId, list] : world.Configs->Managers) {
    const std::int32_t rank = managers.GetManagerLevel(listId);
    if (rank >= static_cast<std::int32_t>(list.size())) continue;
    const Manager& next = list[static_cast<std::size_t>(rank)];
    auto target = world.Generators.find(next.GeneratorId);
    if (target == world.Generators.end() || !target->second || !target->second->PlayerOwns) continue;
    double before = 1;
    if (rank > 0) {
      const Manager& hired = list[static_cast<std::size_t>(rank - 1)];
      before = Boost(hired.SpeedBoost) * Boost(hired.ProductionBoost);
    }
    const double after = Boost(next.SpeedBoost) * Boost(next.ProductionBoost);
    const double gain = SaleValuePerSecond(*target->second) * (after / before - 1);
    if (!(gain > 0)) continue;
    const double payback = MoneyWorth(*next.Costs) / gain;
    if (payback < bestPayback) {
      bestPayback = payback;
      bestList = &listId;
      best = &next;
    }
  }
  keptGoods.clear();
  if (!bestList) return false;

  // A manager whose price includes goods waits while the sale pass keeps them.
  bool affordable = true;
  for (const SharedCurrencyValue& cost : *best->Costs) {
    if (!cost || !cost->Currency) continue;
    if (cost->Currency->ID != Economy::MoneyCurrency) keptGoods.push_back(cost->Currency->ID);
    if (!economy.Has(*cost)) affordable = false;
  }
  if (!affordable) return false;
  keptGoods.clear();
  const double balance = Money(economy);
  const double price = MoneyPart(*best->Costs);
  // The lists live in the content, so the id stays valid through the purchase.
  if (!managers.PurchaseManager(*bestList)) return false;
  Record(BotEventKind::Manager, *bestList, managers.GetManagerLevel(*bestList), price, balance);
  return true;
}

bool Bot::KeptForManager(const std::string& currencyId) const {
  for (const std::string& kept : keptGoods) {
    if (kept == currencyId) return true;
  }
  return false;
}

double Bot::IncomePerSecond() const { return world.Economy ? world.Economy->IncomePerSecond() : 0; }

bool Bot::TryPrestige() {
  game::Prestige* prestige = world.Prestige.Get();
  if (!prestige || !prestige->CanAffordPrestige()) return false;
  game::Economy& economy = *world.Economy;
  const double balance = Money(economy);

  // While a new generator can still be bought within the horizon, the run is not over yet.
  // Without an income to judge by (the first steps after a start or a prestige, before any
  // rate is summed) the bot waits: otherwise a free prestige would follow a free prestige.
  const Generator* moneyGenerator = money.Get();
  const double income = IncomePerSecond();
  if (!(income > 0)) return false;
  // A free prestige costs nothing but the run itself. A new run at the next multiplier m + 1
  // plays back to this point in about m / (m + 1) of the time this run took, and then waits
  // m / (m + 1) as long for the next purchase; so the reset pays only once the next purchase
  // (a generator, or the next rank of a manager) is further away than the run so far times
  // the multiplier m. With everything bought there is nothing left to wait for.
  const bool free = prestige->GetPrestigeCosts().empty();
  const double horizon =
      free ? std::max(PrestigeHorizon, runSeconds * Prestige::MultiplierAt(prestige->PrestigeLevel)) : PrestigeHorizon;
  auto withinHorizon = [&](double price) {
    const double missing = price - balance;
    return missing <= 0 || missing / income <= horizon;
  };
  for (const engine::Ref<Generator>& handle : rosterOrder) {
    const Generator* generator = handle.Get();
    if (!generator || generator->PlayerOwns || generator == moneyGenerator) continue;
    if (withinHorizon(generator->PriceUpgrade(0).Value)) return false;
  }
  if (free && world.Managers && world.Configs) {
    for (const auto& [listId, list] : world.Configs->Managers) {
      const std::int32_t rank = world.Managers->GetManagerLevel(listId);
      if (rank >= static_cast<std::int32_t>(list.size())) continue;
      const Manager& next = list[static_cast<std::size_t>(rank)];
      auto target = world.Generators.find(next.GeneratorId);
      if (target == world.Generators.end() || !target->second || !target->second->PlayerOwns) continue;
      if (withinHorizon(MoneyWorth(*next.Costs))) return false;
    }
  }

  const double price = MoneyPart(prestige->GetPrestigeCosts());
  const double economyIncome = world.Economy ? world.Economy->IncomePerSecond() : 0;
  if (!prestige->AttemptPurchasePrestige()) return false;
  Record(BotEventKind::Prestige, "prestige", prestige->PrestigeLevel, price, balance, economyIncome);
  runSeconds = 0;
  // The roster was rebuilt, and the bot has learnt the new generators already.
  nextPress = 0;
  return true;
}

}  // namespace game

// A person's play: the player bot and the greedy player. Both tap crafters that are not
// automated yet at a thumb's pace and sell their stocks now and then; once a second they
// look at the shop. The player buys whatever pays for itself soonest, counting the wait for
// the money (levels one at a time or up to the next stage, a new generator, automation, an
// automatic sale, a manager's next rank), and prestiges when the prestige dialog's estimate
// promises a next run enough faster. The greedy player buys the cheapest thing it can pay
// for and prestiges as soon as the price is met. Both spend the prestige shop's stars on the
// cheapest boost they can pay for, since stars buy nothing else.
//
// What a purchase adds is read off the world as it runs: a crafter runs as many cycles a
// second as its cycle time allows, as its suppliers feed it (a supplier's output shared
// among the crafters that use it) and, while it is manual, as the taps reach it.

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/bot/Bot.h"
#include "game/bot/BotPricing.h"
#include "game/config/Configurations.h"
#include "game/world/Generator.h"
#include "game/world/World.h"
#include "game/progression/AutoSale.h"
#include "game/economy/Economy.h"
#include "game/progression/Managers.h"
#include "game/progression/Prestige.h"
#include "game/progression/PrestigeShop.h"

namespace game {

using bot_pricing::Boost;
using bot_pricing::MoneyWorth;

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

double SaleValueOf(const Currency& currency) {
  return currency.ID == Economy::MoneyCurrency ? 1.0 : static_cast<double>(currency.SellValue);
}

// The sheet's stage in force at a level, and the first stage above it (null when none).
struct StagesAround {
  const GeneratorStage* Current = nullptr;
  const GeneratorStage* Next = nullptr;
};

StagesAround StagesAt(const Generator& generator, int level) {
  StagesAround found;
  for (const auto& [key, stage] : *generator.Base.Stages) {
    if (stage.UpgradeLevel <= level) {
      if (!found.Current || stage.UpgradeLevel > found.Current->UpgradeLevel) found.Current = &stage;
    } else if (!found.Next || stage.UpgradeLevel < found.Next->UpgradeLevel) {
      found.Next = &stage;
    }
  }
  return found;
}

// What feeds the crafters: units a second of each product, and how many owned crafters
// take it as an input.
class Supply {
 public:
  void Clear() { entries.clear(); }
  void AddMade(const Currency* currency, double perSecond) { Find(currency).Made += perSecond; }
  void AddUser(const Currency* currency) { ++Find(currency).Users; }
  // The share of a product that one more cycle-hungry user gets.
  double ShareFor(const Currency* currency, bool oneMoreUser) {
    const Entry& entry = Find(currency);
    const int users = std::max(1, entry.Users + (oneMoreUser ? 1 : 0));
    return entry.Made / users;
  }

 private:
  struct Entry {
    const Currency* Key = nullptr;
    double Made = 0;
    int Users = 0;
  };
  Entry& Find(const Currency* currency) {
    for (Entry& entry : entries) {
      if (entry.Key == currency) return entry;
    }
    entries.push_back({currency});
    return entries.back();
  }
  std::vector<Entry> entries;
};

// Cycles a second at a stage: its cycle time, its inputs as the supply feeds them, and the
// taps' share while the crafter is manual (tapShare of infinity: automated).
double CyclesPerSecond(float productionSpeed, const CurrencyValueList& inputs, Supply& supply, double tapShare, bool newUser) {
  if (!(productionSpeed > 0)) return 0;
  double cycles = std::min(1.0 / static_cast<double>(productionSpeed), tapShare);
  for (const SharedCurrencyValue& input : inputs) {
    if (!input || !input->Currency || !(input->Value > 0)) continue;
    cycles = std::min(cycles, supply.ShareFor(input->Currency.get(), newUser) / input->Value);
  }
  return std::max(0.0, cycles);
}

// The output a generator makes per cycle and level at a sheet stage, with the boosts now in
// force on its current stage (the prestige multiplier, managers) carried over.
double BoostedOutput(const Generator& generator, const GeneratorStage& sheetStage, const GeneratorStage& sheetCurrent) {
  const CurrencyValue* now = generator.CurrentStage.CraftingOutput.get();
  const CurrencyValue* base = sheetCurrent.CraftingOutput.get();
  const CurrencyValue* target = sheetStage.CraftingOutput.get();
  if (!target) return 0;
  const double boost = now && base && base->Value > 0 ? now->Value / base->Value : 1.0;
  return target->Value * boost;
}

float BoostedSpeed(const Generator& generator, const GeneratorStage& sheetStage, const GeneratorStage& sheetCurrent) {
  const float base = sheetCurrent.ProductionSpeed;
  const float ratio = base > 0 ? generator.CurrentStage.ProductionSpeed / base : 1.0f;
  return sheetStage.ProductionSpeed * ratio;
}

// The price of the levels from the current one up to (not including) `toLevel`, as one
// purchase of that many levels is priced.
double PriceOfLevels(const Generator& generator, int toLevel) {
  const CurrencyValueList& costs = *generator.CurrentStage.UpgradeCosts;
  if (costs.empty() || !costs.front()) return Infinity;
  const double first = costs.front()->Value;
  const double coefficient = static_cast<double>(generator.CurrentStage.Coefficient);
  double total = 0;
  for (int level = generator.CurrentLevel(); level < toLevel; ++level) total += std::pow(coefficient, level) * first;
  return std::floor(total);
}

}  // namespace

double Bot::PrestigeSpeedUpNow() const {
  const game::Prestige* prestige = world.Prestige.Get();
  if (!prestige) return 1;
  // What the player reads in the dialog: the share of this run's time the next run needs.
  game::PrestigeShop* shop = Shop.Get();
  const double speedUp = shop ? shop->SpeedUpFor(shop->EarnedByPrestigeNow()) : 1;
  const int share = Prestige::NextRunSharePercent(prestige->PrestigeLevel, speedUp);
  return share > 0 ? 100.0 / share : Infinity;
}

std::vector<PlayerChoice> Bot::PlayerChoices() const {
  std::vector<PlayerChoice> choices;
  const game::Economy* economy = world.Economy.Get();
  if (!economy) return choices;
  const Generator* moneyGenerator = money.Get();
  const double balance = Money(*economy);
  const double income = IncomePerSecond();

  int manual = 0;
  for (const engine::Ref<Generator>& handle : rosterOrder) {
    const Generator* generator = handle.Get();
    if (generator && generator->PlayerOwns && !generator->Managed && generator != moneyGenerator) ++manual;
  }
  const double tapShare = PressesPerSecond / std::max(1, manual);

  // The supply, in roster order: a product's makers come before its users in the sheets.
  Supply supply;
  for (const engine::Ref<Generator>& handle : rosterOrder) {
    const Generator* generator = handle.Get();
    if (!generator || !generator->PlayerOwns) continue;
    for (const SharedCurrencyValue& input : generator->CraftingInputs()) {
      if (input && input->Currency) supply.AddUser(input->Currency.get());
    }
  }
  std::vector<double> cycles(rosterOrder.size(), 0.0);
  for (std::size_t i = 0; i < rosterOrder.size(); ++i) {
    const Generator* generator = rosterOrder[i].Get();
    if (!generator || !generator->PlayerOwns) continue;
    const CurrencyValue* output = generator->CurrentStage.CraftingOutput.get();
    cycles[i] = CyclesPerSecond(generator->CurrentStage.ProductionSpeed, generator->CraftingInputs(), supply,
                                generator->Managed ? Infinity : tapShare, false);
    if (output && output->Currency) supply.AddMade(output->Currency.get(), output->Value * generator->CurrentLevel() * cycles[i]);
  }

  auto add = [&](PlayerChoice choice, bool affordable) {
    if (!(choice.Price > 0) || !std::isfinite(choice.Price)) return;
    choice.Affordable = affordable;
    const double wait = affordable ? 0.0 : (income > 0 ? std::max(0.0, choice.Price - balance) / income : Infinity);
    double payback = choice.GainPerSecond > 0 ? choice.Price / choice.GainPerSecond : Infinity;
    if (choice.Kind == BotEventKind::Generator) payback = std::min(payback, NewGeneratorPayback);
    choice.Score = wait + payback;
    choices.push_back(choice);
  };

  bool newConsidered = false;
  for (std::size_t i = 0; i < rosterOrder.size(); ++i) {
    Generator* generator = rosterOrder[i].Get();
    if (!generator || generator == moneyGenerator) continue;
    const CurrencyValue* output = generator->CurrentStage.CraftingOutput.get();
    if (!output || !output->Currency) continue;
    const double worth = SaleValueOf(*output->Currency);
    const int level = generator->CurrentLevel();
    const Generator::UpgradePrice price = generator->PriceUpgrade(0);
    const bool oneAffordable = price.Currency && economy->Has(*price.Currency, price.Value) && generator->CanAffordUpgrade(0);

    if (!generator->PlayerOwns) {
      // Only the next generator in the roster's order is on offer, as for the other bots.
      if (newConsidered) continue;
      newConsidered = true;
      const double share = generator->Base.AutoManaged ? Infinity : PressesPerSecond / (manual + 1);
      const double runs = CyclesPerSecond(generator->CurrentStage.ProductionSpeed, generator->CraftingInputs(), supply, share, true);
      add({BotEventKind::Generator, generator, nullptr, 1, price.Value, output->Value * worth * runs}, oneAffordable);
      continue;
    }

    const double made = output->Value * level * worth * cycles[i];
    const StagesAround stages = StagesAt(*generator, level);
    if (stages.Current) {
      // One level more, and (when a stage lies ahead) every level up to it in one purchase.
      add({BotEventKind::Level, generator, nullptr, 1, price.Value, output->Value * worth * cycles[i]}, oneAffordable);
      if (stages.Next && stages.Next->UpgradeLevel > level + 1) {
        const int toLevel = stages.Next->UpgradeLevel;
        const double total = PriceOfLevels(*generator, toLevel);
        const double runs = CyclesPerSecond(BoostedSpeed(*generator, *stages.Next, *stages.Current), *stages.Next->CraftingInputs,
                                            supply, generator->Managed ? Infinity : tapShare, false);
        const double after = BoostedOutput(*generator, *stages.Next, *stages.Current) * toLevel * worth * runs;
        const bool affordable = price.Currency && economy->Has(*price.Currency, total);
        add({BotEventKind::Level, generator, nullptr, toLevel - level, total, after - made}, affordable);
      }
    }
    if (!generator->Managed && generator->Base.ManagerCost) {
      const double automated = CyclesPerSecond(generator->CurrentStage.ProductionSpeed, generator->CraftingInputs(), supply, Infinity, false);
      const double gain = output->Value * level * worth * (automated - cycles[i]);
      add({BotEventKind::Automation, generator, nullptr, 1, generator->Base.ManagerCost->Value * SaleValueOf(*generator->Base.ManagerCost->Currency), gain},
          generator->CanAffordAutomation());
    }
    const game::AutoSale* sales = Sales.Get();
    if (sales && !sales->IsBought(generator->Id())) {
      const SharedCurrencyValue salePrice = sales->PriceOf(generator->Id());
      if (salePrice && salePrice->Currency) {
        add({BotEventKind::AutoSale, generator, nullptr, 1, salePrice->Value * SaleValueOf(*salePrice->Currency), AutoSaleWorth * made},
            sales->CanBuy(generator->Id()));
      }
    }
  }

  if (world.Managers && world.Configs) {
    for (const auto& [listId, list] : world.Configs->Managers) {
      const std::int32_t rank = world.Managers->GetManagerLevel(listId);
      if (rank >= static_cast<std::int32_t>(list.size())) continue;
      const Manager& next = list[static_cast<std::size_t>(rank)];
      std::size_t index = 0;
      while (index < rosterOrder.size() && !(rosterOrder[index] && rosterOrder[index]->Id() == next.GeneratorId)) ++index;
      if (index == rosterOrder.size()) continue;
      Generator* target = rosterOrder[index].Get();
      if (!target->PlayerOwns || !target->CurrentStage.CraftingOutput || !target->CurrentStage.CraftingOutput->Currency) continue;
      double before = 1;
      if (rank > 0) {
        const Manager& hired = list[static_cast<std::size_t>(rank - 1)];
        before = Boost(hired.SpeedBoost) * Boost(hired.ProductionBoost);
      }
      const double after = Boost(next.SpeedBoost) * Boost(next.ProductionBoost);
      const CurrencyValue& output = *target->CurrentStage.CraftingOutput;
      const double made = output.Value * target->CurrentLevel() * SaleValueOf(*output.Currency) * cycles[index];
      bool affordable = true;
      for (const SharedCurrencyValue& cost : *next.Costs) {
        if (cost && cost->Currency && !economy->Has(*cost)) affordable = false;
      }
      add({BotEventKind::Manager, target, &listId, 1, MoneyWorth(*next.Costs), made * (after / before - 1)}, affordable);
    }
  }
  return choices;
}

void Bot::PlayAsPerson(Economy& economy, float time, const Generator* moneyGenerator) {
  timeSinceSold += time;
  totalPlayTime += time;
  runSeconds += static_cast<double>(time);
  if (timeSinceSold > SaleInterval) {
    timeSinceSold = 0;
    SellStocks(economy, moneyGenerator);
  }
  PressManualCrafter(economy);
  pressCredit = std::min(1.0, pressCredit + static_cast<double>(time) * PressesPerSecond);

  sinceDecision += static_cast<double>(time);
  if (sinceDecision < DecisionInterval) return;
  sinceDecision = 0;
  SpendStars();
  if (Play == BotPlay::Greedy) {
    DecideGreedily(economy);
  } else {
    DecideAsPlayer(economy);
  }
  SwitchSales();
  // A prestige rebuilds the roster, so it comes last and nothing looks at a generator after it.
  PrestigeAsPerson();
}

void Bot::DecideAsPlayer(Economy& economy) {
  keptGoods.clear();
  for (int purchase = 0; purchase < PurchasesPerLook; ++purchase) {
    const std::vector<PlayerChoice> choices = PlayerChoices();
    if (purchase == 0) {
      nothingAffordable = std::none_of(choices.begin(), choices.end(), [](const PlayerChoice& c) { return c.Affordable; });
    }
    const auto best = std::min_element(choices.begin(), choices.end(),
                                       [](const PlayerChoice& a, const PlayerChoice& b) { return a.Score < b.Score; });
    if (best == choices.end()) return;
    if (!best->Affordable) {
      // While saving, a person still buys what costs little beside the goal: it delays the
      // goal by a sliver and the session has something to do.
      const PlayerChoice* small = nullptr;
      for (const PlayerChoice& choice : choices) {
        if (!choice.Affordable || choice.Price > SmallPurchaseShare * best->Price) continue;
        if (!small || choice.Score < small->Score) small = &choice;
      }
      if (small && BuyChoice(economy, *small)) continue;
      // Saving for it: a manager's goods stay in stock meanwhile.
      if (best->Kind == BotEventKind::Manager && best->ListId && world.Configs) {
        const auto& list = world.Configs->Managers.at(*best->ListId);
        const Manager& next = list[static_cast<std::size_t>(world.Managers->GetManagerLevel(*best->ListId))];
        for (const SharedCurrencyValue& cost : *next.Costs) {
          if (cost && cost->Currency && cost->Currency->ID != Economy::MoneyCurrency) keptGoods.push_back(cost->Currency->ID);
        }
      }
      return;
    }
    if (!BuyChoice(economy, *best)) return;
  }
}

void Bot::DecideGreedily(Economy& economy) {
  keptGoods.clear();
  const std::vector<PlayerChoice> choices = PlayerChoices();
  const PlayerChoice* cheapest = nullptr;
  for (const PlayerChoice& choice : choices) {
    // Level by level only: the cheapest step, never a bundle.
    if (!choice.Affordable || (choice.Kind == BotEventKind::Level && choice.Levels > 1)) continue;
    if (!cheapest || choice.Price < cheapest->Price) cheapest = &choice;
  }
  nothingAffordable = cheapest == nullptr;
  if (cheapest) BuyChoice(economy, *cheapest);
}

bool Bot::BuyChoice(Economy& economy, const PlayerChoice& choice) {
  Generator* generator = choice.Target;
  if (!generator) return false;
  const double balance = Money(economy);
  switch (choice.Kind) {
    case BotEventKind::Generator: {
      const double price = generator->PriceUpgrade(0).Value;
      if (!generator->Upgrade(0)) return false;
      purchasePlayTimes.push_back({static_cast<double>(totalPlayTime), balance, CountOwnedGenerators(), GameSeconds()});
      Record(BotEventKind::Generator, generator->Id(), generator->CurrentLevel(), price, balance);
      return true;
    }
    case BotEventKind::Level: {
      int bought = 0;
      double paid = 0;
      for (; bought < choice.Levels; ++bought) {
        const double price = generator->PriceUpgrade(0).Value;
        if (!generator->Upgrade(0)) break;
        paid += price;
      }
      if (bought == 0) return false;
      Record(BotEventKind::Level, generator->Id(), generator->CurrentLevel(), paid, balance);
      return true;
    }
    case BotEventKind::Automation:
      if (!generator->PurchaseAutomation()) return false;
      Record(BotEventKind::Automation, generator->Id(), generator->CurrentLevel(), choice.Price, balance);
      return true;
    case BotEventKind::Manager:
      if (!choice.ListId || !world.Managers || !world.Managers->PurchaseManager(*choice.ListId)) return false;
      Record(BotEventKind::Manager, *choice.ListId, world.Managers->GetManagerLevel(*choice.ListId), choice.Price, balance);
      return true;
    case BotEventKind::AutoSale:
      if (!Sales || !Sales->Buy(generator->Id())) return false;
      Record(BotEventKind::AutoSale, generator->Id(), generator->CurrentLevel(), choice.Price, balance);
      return true;
    case BotEventKind::Prestige:
      break;
  }
  return false;
}

void Bot::SwitchSales() {
  game::AutoSale* sales = Sales.Get();
  if (!sales) return;
  for (const engine::Ref<Generator>& handle : rosterOrder) {
    const Generator* generator = handle.Get();
    if (generator && sales->IsBought(generator->Id())) sales->SetOn(generator->Id(), !KeptForManager(generator->Id()));
  }
}

void Bot::SpendStars() {
  game::PrestigeShop* shop = Shop.Get();
  if (!shop || !world.Configs) return;
  for (int bought = 0; bought < PurchasesPerLook; ++bought) {
    const ShopBoost* cheapest = nullptr;
    double cheapestPrice = 0;
    for (const ShopBoost& boost : world.Configs->ShopBoosts) {
      if (!shop->CanBuy(boost.Id)) continue;
      const double price = shop->PriceOfNextRank(boost.Id);
      if (!cheapest || price < cheapestPrice) {
        cheapest = &boost;
        cheapestPrice = price;
      }
    }
    if (!cheapest || !shop->Buy(cheapest->Id)) return;
  }
}

bool Bot::PrestigeAsPerson() {
  game::Prestige* prestige = world.Prestige.Get();
  if (!prestige) return false;
  const int owned = CountOwnedGenerators();
  if (caughtUpAt < 0 && owned >= ownedAtPrestige) caughtUpAt = GameSeconds();
  if (!prestige->CanAffordPrestige()) return false;
  // Without an income to judge by (the first steps of a run, before any rate is summed) a
  // person waits: a free prestige would otherwise follow a free prestige.
  if (!(IncomePerSecond() > 0)) return false;
  if (Play == BotPlay::Player) {
    // A person starts over only once the run is past where the last one stopped (as many
    // crafters for a while, more income), and when the dialog promises a next run fast enough.
    if (caughtUpAt < 0 || GameSeconds() - caughtUpAt < PlayBeyondCatchUp || !(IncomePerSecond() > incomeAtPrestige)) return false;
    if (PrestigeSpeedUpNow() < PrestigeSpeedUp) return false;
  }
  const double income = IncomePerSecond();
  const double balance = Money(*world.Economy);
  const double price = bot_pricing::MoneyPart(prestige->GetPrestigeCosts());
  const double economyIncome = world.Economy->IncomePerSecond();
  if (!prestige->AttemptPurchasePrestige()) return false;
  Record(BotEventKind::Prestige, "prestige", prestige->PrestigeLevel, price, balance, economyIncome);
  ownedAtPrestige = owned;
  caughtUpAt = -1;
  incomeAtPrestige = income;
  runSeconds = 0;
  nextPress = 0;
  return true;
}

}  // namespace game

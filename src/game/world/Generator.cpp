#include "game/world/Generator.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/services/Analytics.h"
#include "game/world/World.h"
#include "game/economy/Economy.h"
#include "game/support/AmountNotation.h"
#include "game/world/StatModifiers.h"

namespace game {

namespace {

// More whole cycles than this in one step are counted by division, not one by one. A step
// of play never holds nearly so many; only a damaged save or a stage boosted to an all but
// zero cycle does.
constexpr float ManyCycles = 1024;

}  // namespace

void Generator::SetCurrentLevel(int value) {
  for (const auto& [key, stage] : *Base.Stages) {
    if (stage.UpgradeLevel <= value && stage.UpgradeLevel > CurrentStage.UpgradeLevel) CurrentStage = stage;
  }
  currentLevel = value;
  PlayerOwns = value > 0;
  if (game::Economy* economy = Economy.Get()) economy->NoteGeneratorChanged(*this);
  if (game::World* world = World.Get(); world && world->Stats) world->Stats->ProcessGenerator(*this);
  StageChanged.Emit(*this);
}

void Generator::SetManaged(bool value) {
  if (Managed == value) return;
  Managed = value;
  if (game::Economy* economy = Economy.Get()) economy->NoteGeneratorChanged(*this);
}

void Generator::SetCurrentStage(GeneratorStage stage) {
  CurrentStage = std::move(stage);
  if (game::Economy* economy = Economy.Get()) economy->NoteGeneratorChanged(*this);
}

void Generator::DeriveBoostedStage(StatModifiers& stats) {
  stats.ProcessGenerator(*this);
  StageChanged.Emit(*this);
}

float Generator::Progress01() const {
  if (CurrentStage.ProductionSpeed != 0) return AccumulatedTime / CurrentStage.ProductionSpeed;
  engine::Log::Error("Production speed was 0 for " + Id());
  return 0;
}

const std::string& Generator::Name() const {
  static const std::string none;
  const SharedCurrencyValue& output = CurrentStage.CraftingOutput;
  return output && output->Currency ? output->Currency->DisplayName : none;
}

engine::Sprite Generator::Icon() const {
  const SharedCurrencyValue& output = CurrentStage.CraftingOutput;
  return output && output->Currency ? output->Currency->Icon : engine::Sprite();
}

double Generator::TakeFinishedCycles(float& accumulatedTime, float cycle) {
  double count = 0;
  if (accumulatedTime / cycle < ManyCycles) {
    do {
      accumulatedTime -= cycle;
      ++count;
    } while (accumulatedTime >= cycle);
  } else {
    // Taking off one cycle at a time would take too long here, or forever once a cycle is
    // below the precision of so large an accumulated time: the cycles are counted at once.
    count = std::floor(static_cast<double>(accumulatedTime) / static_cast<double>(cycle));
    accumulatedTime = std::fmod(accumulatedTime, cycle);
  }
  return count;
}

void Generator::FinishCycles() {
  const double count = TakeFinishedCycles(AccumulatedTime, CurrentStage.ProductionSpeed);
  if (const CurrencyValue* output = CurrentStage.CraftingOutput.get()) {
    Economy->Deposit(*output->Currency,
                     static_cast<double>(count) * output->Value * static_cast<double>(currentLevel));
  }
  ConsumeVar_Crafted = true;
  Crafting = false;
  if (Queued || Managed) {
    Queued = false;
    Craft();
  } else {
    AccumulatedTime = 0;
  }
}

void Generator::Craft() {
  if (Crafting) {
    if (Progress01() > QueueFromProgress) Queued = true;
    return;
  }
  if (!CanAffordCrafting()) return;
  for (const SharedCurrencyValue& input : *CurrentStage.CraftingInputs) Economy->Withdraw(*input);
  Crafting = true;
}

bool Generator::CanAffordCrafting() const {
  // A managed generator that lacks an input asks again in every step, so the economy is
  // looked up once per question rather than once per input.
  const CurrencyValueList& inputs = *CurrentStage.CraftingInputs;
  if (inputs.empty()) return true;
  const game::Economy& economy = *Economy;
  for (const SharedCurrencyValue& input : inputs) {
    if (!economy.Has(*input)) return false;
  }
  return true;
}

Generator::UpgradePrice Generator::PriceUpgrade(float currencyConsumptionRatio) const {
  if (CurrentStage.UpgradeCosts->empty()) {
    engine::Log::Error("Generator " + Id() + " has no upgrade cost");
    return {};
  }
  const CurrencyValue& first = *CurrentStage.UpgradeCosts->front();
  const double balance = Economy->Get(*first.Currency);
  const double coefficient = static_cast<double>(CurrentStage.Coefficient);
  const double ratio = static_cast<double>(currencyConsumptionRatio);

  // With a base of at least 0 and a positive first cost every further level only adds to
  // the total. So once the total alone is past the share of a finite balance of at least 0,
  // the next level would be too, and the count ends without pricing it: the same result,
  // one power fewer.
  const bool pricesOnlyAdd = coefficient >= 0 && first.Value > 0;
  const bool finiteBalance = std::isfinite(balance) && balance >= 0;

  int levels = 0;
  double total = 0;
  if (currencyConsumptionRatio == NextStageRatio) {
    // Every level to the stage is bought together or none is, whatever the balance.
    const int wanted = LevelsToNextStage();
    while (levels < wanted && currentLevel + levels < INT_MAX && levels < MaxLevelsPerPurchase) {
      const double next = total + PowerOfCoefficient(coefficient, currentLevel + levels) * first.Value;
      if (levels >= 1 && !std::isfinite(next)) break;
      total = next;
      ++levels;
    }
    return {first.Currency.get(), std::floor(total), levels};
  }
  while (true) {
    if (levels >= 1 && pricesOnlyAdd && finiteBalance && total > 0 && total / balance > ratio) break;
    double next = total + PowerOfCoefficient(coefficient, currentLevel + levels) * first.Value;
    if (levels >= 1 && next / balance > ratio) break;
    // A price that no longer has a finite value, or a level that would no longer fit, ends
    // the count too: a balance that is itself infinite or not a number could never stop it.
    if (levels >= 1 && !std::isfinite(next)) break;
    if (currentLevel + levels == INT_MAX || levels == MaxLevelsPerPurchase) break;
    total = next;
    ++levels;
  }
  return {first.Currency.get(), std::floor(total), levels};
}

int Generator::LevelsToNextStage() const {
  int nextStart = INT_MAX;
  for (const auto& [level, stage] : *Base.Stages) {
    if (stage.UpgradeLevel > currentLevel && stage.UpgradeLevel < nextStart) nextStart = stage.UpgradeLevel;
  }
  // Past the last stage there is no step ahead: the purchase is one level.
  if (nextStart == INT_MAX) return 1;
  return nextStart - currentLevel;
}

Generator::FixedPrice Generator::PriceOfOneLevelWhateverTheBalance() const {
  // PriceUpgrade(0) prices the first level unconditionally; the next round then ends at its
  // first test whenever the prices only add, the first total is positive and the balance is
  // finite and at least 0, because total / balance > 0 holds for every such balance.
  if (CurrentStage.UpgradeCosts->empty() || currentLevel == INT_MAX) return {};
  const CurrencyValue& first = *CurrentStage.UpgradeCosts->front();
  const double coefficient = static_cast<double>(CurrentStage.Coefficient);
  if (!(coefficient >= 0 && first.Value > 0)) return {};
  const double total = 0.0 + PowerOfCoefficient(coefficient, currentLevel) * first.Value;
  if (!(total > 0)) return {};
  return {first.Currency, std::floor(total)};
}

double Generator::PowerOfCoefficient(double coefficient, int exponent) const {
  // Compared bit for bit: 0 and -0 give different powers, and not-a-number equals nothing.
  if (lastPower.Known && lastPower.Exponent == exponent &&
      std::bit_cast<std::uint64_t>(lastPower.Coefficient) == std::bit_cast<std::uint64_t>(coefficient)) {
    return lastPower.Value;
  }
  lastPower = {true, coefficient, exponent, std::pow(coefficient, static_cast<double>(exponent))};
  return lastPower.Value;
}

std::pair<SharedCurrencyValue, int> Generator::CalculateCurrentUpgradeCost(float currencyConsumptionRatio) const {
  const UpgradePrice price = PriceUpgrade(currencyConsumptionRatio);
  if (!price.Currency) return {nullptr, 0};
  return {MakeCurrencyValue(CurrentStage.UpgradeCosts->front()->Currency, price.Value), price.Levels};
}

bool Generator::CanAffordUpgrade(float currencyConsumptionRatio) const {
  if (currentLevel > MaximumLevel - MaxLevelsPerPurchase) return false;
  return CanAfford(PriceUpgrade(currencyConsumptionRatio));
}

bool Generator::CanAfford(const UpgradePrice& price) const {
  if (currentLevel > MaximumLevel - MaxLevelsPerPurchase) return false;
  return price.Currency && Economy->Has(*price.Currency, price.Value);
}

bool Generator::Upgrade(float currencyConsumptionRatio) {
  return game::World::Purchase(World.Get(), *this, currencyConsumptionRatio);
}

SharedCurrencyValue Generator::AutomationPrice() const {
  const game::World* world = World.Get();
  const double factor = world ? world->AutomationDiscount() : 1;
  // Without a discount the sheet's own price, exactly as before.
  if (!Base.ManagerCost || !(factor < 1)) return Base.ManagerCost;
  if (!discountedAutomation || discountedFactor != factor) {
    discountedFactor = factor;
    discountedAutomation = MakeCurrencyValue(Base.ManagerCost->Currency, std::floor(Base.ManagerCost->Value * factor));
  }
  return discountedAutomation;
}

bool Generator::CanAffordAutomation() const {
  if (Managed || !Base.ManagerCost || !Economy) return false;
  const SharedCurrencyValue price = AutomationPrice();
  return Economy->Has(*price);
}

bool Generator::PurchaseAutomation() {
  game::World* world = World.Get();
  if (!CanAffordAutomation() || (world && !world->TakesPurchases())) return false;
  Economy->Withdraw(*AutomationPrice());
  SetManaged(true);
  if (world) world->NotePurchase();
  return true;
}

}  // namespace game

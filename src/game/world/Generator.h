// Generator: the runtime state of one crafter. A production cycle pays the current stage's
// inputs when it starts, runs for the stage's cycle time, and pays out the stage's output
// times the level when it ends. Levels are bought at a price that grows geometrically with
// the level; level 1 is how the player acquires a generator, and the level picks the stage.
//
// Update and Craft run up to a million times in one offline catch-up, so they allocate
// nothing and touch the accounts only when a cycle starts or ends; the step of a running
// cycle is inlined into the simulation loop.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Signal.h"
#include "engine/storage/Sprite.h"
#include "game/config/CurrencyValue.h"
#include "game/config/GeneratorStage.h"
#include "game/config/Generator_Base.h"

namespace game {

class Economy;
class StatModifiers;
class World;

class Generator final : public engine::Object {
 public:
  // A press in the last fifth of a cycle queues the next one.
  static constexpr float QueueFromProgress = 0.8f;
  // The analytics event sent when a generator is bought outside the editor.
  static constexpr const char* PurchaseEventName = "generator_purchase";

  Generator_Base Base;
  // The world whose roster holds the generator, given when the roster is built; empty for a
  // generator on its own, which then pays and levels but tells nobody.
  engine::Ref<game::World> World;
  engine::Ref<game::Economy> Economy;

  // What the generator's row hears of, with the generator: the stage in force or its
  // figures (cycle time, output, upgrade price) may differ from what was shown, after every
  // level set and every boost recorded for the generator.
  engine::Signal<Generator, Generator&> StageChanged;

 private:
  int currentLevel = 0;

 public:
  // Whether a manager runs the cycles. Set it through SetManaged so that listeners hear of
  // it; a direct write is for setting up a generator that nothing watches yet.
  bool Managed = false;
  bool PlayerOwns = false;
  float AccumulatedTime = 0;
  bool Crafting = false;
  bool Queued = false;
  bool ConsumeVar_Crafted = false;  // set at every pay-out; the row resets it
  GeneratorStage CurrentStage;

  const std::string& Id() const { return Base.Id; }
  int CurrentLevel() const { return currentLevel; }
  // Sets the level and moves up to the highest stage the level reaches (never down), then
  // emits StageChanged.
  void SetCurrentLevel(int value);
  // Sets Managed; the economy hears of it when it changed.
  void SetManaged(bool value);
  // Puts a stage in force (a sheet stage, or one boosted by the stat modifiers). Code that
  // changes the stage goes through here, so the economy knows its rates are outdated.
  void SetCurrentStage(GeneratorStage stage);
  // The boosts recorded for this generator changed: its stage is derived from them again, and
  // the row shows the new cycle time, output and price at once (StageChanged).
  void DeriveBoostedStage(StatModifiers& stats);
  float Progress01() const;
  // Named and drawn after what it makes.
  const std::string& Name() const;
  engine::Sprite Icon() const;
  const SharedCurrencyValue& CraftingOutput() const { return CurrentStage.CraftingOutput; }
  const CurrencyValueList& CraftingInputs() const { return *CurrentStage.CraftingInputs; }

  // Advances by timePassed seconds. The common case, a cycle running on, is a few float
  // operations inlined into the simulation loop, laid out as its straight path so that a
  // step of a running generator takes no jump; an idle generator and a cycle that ends go
  // out of line.
  void Update(float timePassed) {
    if (!PlayerOwns) return;
    if (!Crafting) [[unlikely]] {
      // An idle managed generator starts a cycle as soon as it can pay for one.
      if (!Managed) return;
      Craft();
      if (!Crafting) return;
    }
    AccumulatedTime += timePassed;
    if (AccumulatedTime < CurrentStage.ProductionSpeed) [[likely]] return;
    FinishCycles();
  }
  void Craft();
  bool CanAffordCrafting() const;
  // The most levels one purchase buys. Content with a flat price (Coefficient 1) and a vast
  // balance would otherwise price about two billion levels per row, every frame; ordinary
  // content never comes near this many, so its prices are the same with or without it.
  static constexpr int MaxLevelsPerPurchase = 1000;
  // The highest level a generator can reach. Purchases stop while one more could pass it, so
  // a level never overflows.
  static constexpr std::int32_t MaximumLevel = std::numeric_limits<std::int32_t>::max();

  // The ratio that buys "to the next stage": the levels up to the start of the next stage,
  // where output steps up, priced level by level as any purchase of several levels is (one
  // level past the last stage). Every other ratio below 0 buys one level, as it always has.
  static constexpr float NextStageRatio = -1.0f;
  // The levels from the current level to the next stage's start: at least 1.
  int LevelsToNextStage() const;

  // The price of the levels one purchase buys and their number (at least 1, at most
  // MaxLevelsPerPurchase): as many as fit into the share currencyConsumptionRatio of the
  // balance of the price's currency, or those to the next stage (NextStageRatio).
  std::pair<SharedCurrencyValue, int> CalculateCurrentUpgradeCost(float currencyConsumptionRatio) const;
  // The same price without making a CurrencyValue, for the checks that run in every
  // simulation step (the balance bot's, the tab alerts'). Currency is null when the stage
  // has no upgrade cost.
  struct UpgradePrice {
    const game::Currency* Currency = nullptr;
    double Value = 0;
    int Levels = 0;
  };
  UpgradePrice PriceUpgrade(float currencyConsumptionRatio) const;
  // The price of one level when PriceUpgrade(0) gives that same price for every finite
  // balance of at least 0, as it does for positive prices that only grow; Currency is null
  // where the price could depend on the balance. Lets the bot know a purchase stays out of
  // reach until the balance reaches the price.
  struct FixedPrice {
    std::shared_ptr<game::Currency> Currency;
    double Value = 0;
  };
  FixedPrice PriceOfOneLevelWhateverTheBalance() const;
  bool CanAffordUpgrade(float currencyConsumptionRatio) const;
  // The same for a price PriceUpgrade gave, without pricing it again.
  bool CanAfford(const UpgradePrice& price) const;
  // The one purchase of levels, whoever buys (a row, the add-generator dialog, the bot, a
  // key that presses a button), through the world's Purchase: pays the price of what
  // currencyConsumptionRatio affords and sets the level. Then, in this order, the world's
  // GeneratorOwned when the generator was not owned before, MilestoneReached when a new
  // stage began, and PurchaseMade. False, changing nothing, when the price is not held or
  // the world takes no purchases now (see Game::TakesPlayerPurchases).
  bool Upgrade(float currencyConsumptionRatio);
  // Automation: pays Base.ManagerCost and makes the generator start its cycles by itself.
  // False, changing nothing, when it is already automated, has no such price, or the price
  // is not held.
  bool CanAffordAutomation() const;
  // What automation costs now: Base.ManagerCost, less what the prestige shop takes off.
  SharedCurrencyValue AutomationPrice() const;
  bool PurchaseAutomation();

 private:
  // The roster's flat-array steps add the step to the accumulated time themselves, count the
  // finished cycles with TakeFinishedCycles and hand a cycle that ended in a generator they
  // cannot keep on flat arrays to FinishCycles.
  friend class GeneratorSteps;

  // The end of Update once AccumulatedTime has reached the cycle time: counts the finished
  // cycles, pays them out and starts the next one where the generator runs on.
  void FinishCycles();
  // Takes every whole cycle off the accumulated time and returns how many there were.
  static double TakeFinishedCycles(float& accumulatedTime, float cycle);
  // coefficient ^ exponent, remembered for the last pair asked: the bot and the screen price
  // the same next level again and again until the level changes.
  double PowerOfCoefficient(double coefficient, int exponent) const;

  struct RememberedPower {
    bool Known = false;
    double Coefficient = 0;
    int Exponent = 0;
    double Value = 0;
  };
  mutable RememberedPower lastPower;
  // The last discounted automation price and the share it was made for.
  mutable SharedCurrencyValue discountedAutomation;
  mutable double discountedFactor = 1;
};

}  // namespace game

// Generator: the runtime state of one crafter. A production cycle pays the current stage's
// inputs when it starts, runs for the stage's cycle time, and pays out the stage's output
// times the level when it ends. Levels are bought at a price that grows geometrically with
// the level; level 1 is how the player acquires a generator, and the level picks the stage.
//
// Update and Craft run up to a million times in one offline catch-up, so they allocate
// nothing and touch the accounts only when a cycle starts or ends.
#pragma once

#include <string>
#include <utility>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/storage/Sprite.h"
#include "game/config/CurrencyValue.h"
#include "game/config/GeneratorStage.h"
#include "game/config/Generator_Base.h"

namespace game {

class Economy;

class Generator final : public engine::Object {
 public:
  // A press in the last fifth of a cycle queues the next one.
  static constexpr float QueueFromProgress = 0.8f;
  // The analytics event sent when a generator is bought outside the editor.
  static constexpr const char* PurchaseEventName = "generator_purchase";

  Generator_Base Base;
  engine::Ref<game::Economy> Economy;

 private:
  int currentLevel = 0;

 public:
  bool Managed = false;
  bool PlayerOwns = false;
  float AccumulatedTime = 0;
  bool Crafting = false;
  bool Queued = false;
  bool ConsumeVar_Crafted = false;  // set at every pay-out; the row resets it
  GeneratorStage CurrentStage;

  const std::string& Id() const { return Base.Id; }
  int CurrentLevel() const { return currentLevel; }
  // Sets the level and moves up to the highest stage the level reaches (never down).
  void SetCurrentLevel(int value);
  float Progress01() const;
  // Named and drawn after what it makes.
  const std::string& Name() const;
  engine::Sprite Icon() const;
  const SharedCurrencyValue& CraftingOutput() const { return CurrentStage.CraftingOutput; }
  const CurrencyValueList& CraftingInputs() const { return *CurrentStage.CraftingInputs; }

  // Advances by one simulation step. The common case (idle, or mid-cycle) is inline, since
  // it runs for every generator in every step; a cycle's end is not.
  void Update(float timePassed) {
    if (!PlayerOwns) return;
    if (!Crafting) {
      if (!Managed) return;
      Craft();
      if (!Crafting) return;
    }
    AccumulatedTime += timePassed;
    if (AccumulatedTime < CurrentStage.ProductionSpeed) return;
    FinishCycles();
  }
  void Craft();
  bool CanAffordCrafting() const;
  // The price of the levels one purchase buys and their number (at least 1): as many as fit
  // into the share currencyConsumptionRatio of the balance of the price's currency.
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
  std::string GetCurrentCostText(float currencyConsumptionRatio) const;
  bool CanAffordUpgrade(float currencyConsumptionRatio) const;
  bool Upgrade(float currencyConsumptionRatio);

 private:
  // Pays out every cycle the accumulated time holds and starts the next one when asked to.
  void FinishCycles();
};

}  // namespace game

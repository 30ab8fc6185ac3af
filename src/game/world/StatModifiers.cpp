#include "game/world/StatModifiers.h"

#include <algorithm>
#include <memory>

#include "engine/base/Log.h"
#include "game/config/CurrencyValue.h"
#include "game/world/World.h"
#include "game/world/Generator.h"
#include "game/support/Krel.h"

namespace game {

void StatModifiers::Initialize() {}

void StatModifiers::ApplyStatModifier(const std::string& generatorId, const std::string& modifierId,
                                      ModificationData data) {
  // A boost below 1 would slow a generator down or make prices grow (0 from an empty manager
  // cell, or a negative number), so it counts as no boost at all.
  data.SpeedBoost = std::max(data.SpeedBoost, 1);
  data.CostReduction = std::max(data.CostReduction, 1);
  data.ProductionBoost = std::max(data.ProductionBoost, 1);
  modifiers[generatorId][modifierId] = data;
  derived[generatorId].RecordedVersion = ++boostsVersion;

  const game::World* owner = world.Get();
  // The roster is built in start-up step 8; a boost before it has no generator to act on.
  if (!owner || owner->Generators.empty()) {
    Krel::LogWarning("Stat modifier ", modifierId, " recorded for ", generatorId, " before the game has started");
    return;
  }
  Generator* generator = owner->FindGenerator(generatorId).Get();
  if (!generator) {
    Krel::LogWarning("Stat modifier ", modifierId, " recorded for ", generatorId,
                     ", which is not a generator of the roster");
    return;
  }
  generator->DeriveBoostedStage(*this);
}

void StatModifiers::ProcessGenerator(Generator& generator) {
  auto recorded = modifiers.find(generator.Id());
  if (recorded == modifiers.end()) return;
  // A generator whose stage in force is not one of its sheet stages has not had its stage
  // chosen yet (the roster picks it right after setting the level): nothing to derive from.
  auto sheet = generator.Base.Stages->find(generator.CurrentStage.UpgradeLevel);
  if (sheet == generator.Base.Stages->end()) return;
  const GeneratorStage& sheetStage = sheet->second;
  DerivedStages& stages = derived[generator.Id()];
  const DerivedStage* known = stages.DerivedVersion == stages.RecordedVersion ? Find(stages, sheetStage) : nullptr;
  if (!known) {
    stages.Stages.clear();
    for (const auto& [level, stage] : *generator.Base.Stages) stages.Stages.push_back({stage, Derive(stage, recorded->second)});
    stages.DerivedVersion = stages.RecordedVersion;
    known = Find(stages, sheetStage);
  }
  // A stage unequal to itself (a cycle time that is not a number) is derived every time.
  generator.SetCurrentStage(known ? known->Boosted : Derive(sheetStage, recorded->second));
}

GeneratorStage StatModifiers::Derive(const GeneratorStage& sheetStage, const ModifierMap& boosts) {
  CurrencyValueList upgradeCosts = *sheetStage.UpgradeCosts;
  SharedCurrencyValue output = sheetStage.CraftingOutput;
  float speed = sheetStage.ProductionSpeed;
  for (const auto& [modifierId, boost] : boosts) {
    for (SharedCurrencyValue& cost : upgradeCosts) {
      if (cost) cost = MakeCurrencyValue(cost->Currency, cost->Value / static_cast<double>(boost.CostReduction));
    }
    if (output) output = MakeCurrencyValue(output->Currency, output->Value * static_cast<double>(boost.ProductionBoost));
    speed = speed / static_cast<float>(boost.SpeedBoost);
  }

  GeneratorStage boosted;
  boosted.CraftingInputs = sheetStage.CraftingInputs;
  boosted.CraftingOutput = std::move(output);
  boosted.UpgradeCosts = std::make_shared<const CurrencyValueList>(std::move(upgradeCosts));
  boosted.Coefficient = sheetStage.Coefficient;
  boosted.UpgradeLevel = sheetStage.UpgradeLevel;
  boosted.ProductionSpeed = speed;
  return boosted;
}

const StatModifiers::DerivedStage* StatModifiers::Find(const DerivedStages& stages, const GeneratorStage& sheet) {
  for (const DerivedStage& stage : stages.Stages) {
    if (SameStage(stage.Sheet, sheet)) return &stage;
  }
  return nullptr;
}

bool StatModifiers::SameStage(const GeneratorStage& a, const GeneratorStage& b) {
  // The lists and amounts of sheet stages are shared and never change, so the same objects
  // mean the same contents.
  return a.CraftingInputs == b.CraftingInputs && a.CraftingOutput == b.CraftingOutput &&
         a.UpgradeCosts == b.UpgradeCosts && a.Coefficient == b.Coefficient && a.UpgradeLevel == b.UpgradeLevel &&
         a.ProductionSpeed == b.ProductionSpeed;
}

void StatModifiers::ResetStatMods() {
  modifiers = {};
  derived.clear();
  ++boostsVersion;
}

const StatModifiers::ModifierMap* StatModifiers::GetModifiers(const std::string& generatorId) const {
  auto found = modifiers.find(generatorId);
  return found == modifiers.end() ? nullptr : &found->second;
}

}  // namespace game

// GeneratorStage: a generator's parameters from one level on, from one row of the generator
// sheet. Copying a stage shares its two lists and its output amount; the numbers are copied.
#pragma once

#include <cstdint>

#include "game/config/CurrencyValue.h"

namespace game {

struct GeneratorStage {
  SharedCurrencyValueList CraftingInputs = EmptyCurrencyValueList();  // paid when a cycle starts
  SharedCurrencyValue CraftingOutput;                                 // paid per cycle and level
  SharedCurrencyValueList UpgradeCosts = EmptyCurrencyValueList();    // the first prices levels
  float Coefficient = 0;          // growth of the level price per level
  std::int32_t UpgradeLevel = 0;  // the level from which this stage applies
  float ProductionSpeed = 0;      // seconds per cycle
};

}  // namespace game

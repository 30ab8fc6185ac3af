// Generator_Base: the fixed description of one generator from the generator sheet. Copies
// share the stage map and the manager cost; nothing in them changes after loading.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <tsl/ordered_map.h>

#include "game/config/CurrencyValue.h"
#include "game/config/GeneratorStage.h"

namespace game {

// Stages by their UpgradeLevel, in the order of their rows in the sheet.
using GeneratorStageMap = tsl::ordered_map<std::int32_t, GeneratorStage>;

struct Generator_Base {
  std::string Id;
  std::string Tab;
  std::shared_ptr<const GeneratorStageMap> Stages = EmptyStages();
  std::int32_t StartingLevel = 0;  // always 0 from the sheet; nothing reads it
  SharedCurrencyValue ManagerCost; // empty: the generator cannot be automated from its row
  SharedCurrencyValue AutoSellCost; // empty: its product is never sold automatically
  bool AutoManaged = false;
  bool DoSpawnGenerator = false;
  bool HiddenInTutorial = false;
  int SheetLine = 0;  // the line of its first row in the sheet, for messages about it

  static const std::shared_ptr<const GeneratorStageMap>& EmptyStages() {
    static const std::shared_ptr<const GeneratorStageMap> empty = std::make_shared<const GeneratorStageMap>();
    return empty;
  }
};

}  // namespace game

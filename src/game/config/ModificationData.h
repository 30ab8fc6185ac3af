// ModificationData: a plain triple of stat boosts. 1 in a field leaves that stat unchanged.
#pragma once

#include <cstdint>

namespace game {

struct ModificationData {
  std::int32_t SpeedBoost = 0;
  std::int32_t CostReduction = 0;
  std::int32_t ProductionBoost = 0;
};

}  // namespace game

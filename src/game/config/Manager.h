// Manager: one buyable manager from the manager sheet. Copies share the cost array. The
// default value, with every field empty or 0, stands for "no manager".
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/storage/Sprite.h"
#include "game/config/CurrencyValue.h"

namespace game {

// Always three slots; a slot without an amount is empty and costs nothing.
using ManagerCosts = std::array<SharedCurrencyValue, 3>;

struct Manager {
  std::string Id;           // the key of its list, also its modifier id
  std::string GeneratorId;  // the generator its boost acts on
  std::string DisplayName;
  engine::Sprite Icon;
  std::shared_ptr<const ManagerCosts> Costs = EmptyCosts();
  std::int32_t SpeedBoost = 0;       // divisor of the cycle time
  std::int32_t CostReduction = 0;    // divisor of the upgrade prices
  std::int32_t ProductionBoost = 0;  // multiplier of the output

  static const std::shared_ptr<const ManagerCosts>& EmptyCosts() {
    static const std::shared_ptr<const ManagerCosts> empty = std::make_shared<const ManagerCosts>();
    return empty;
  }
};

}  // namespace game

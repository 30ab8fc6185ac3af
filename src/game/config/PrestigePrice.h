// PrestigePrice: what one prestige purchase costs, from the prestige sheet. Row n of the
// sheet prices the purchase that reaches prestige level n; beyond the last row its price
// repeats, multiplied by its Coefficient once for every level past it, so a designer lists
// the first few purchases by hand and lets the rest grow on their own.
#pragma once

#include <cstdint>
#include <vector>

#include "game/config/CurrencyValue.h"

namespace game {

struct PrestigePrice {
  std::int32_t Level = 0;      // the prestige level the purchase reaches (1 for the first)
  CurrencyValueList Costs;     // every amount must be held; up to three
  double Coefficient = 1;      // growth per level past the last row; read on the last row
};

}  // namespace game

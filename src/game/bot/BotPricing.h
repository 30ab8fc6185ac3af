// What the bots read off a price or a boost: the money part of a price, its worth in money
// with goods at their sale value, and a boost field as it takes effect.
#pragma once

#include <cstdint>

#include "game/config/CurrencyValue.h"
#include "game/economy/Economy.h"

namespace game::bot_pricing {

// The money part of a price: the amount in the money currency, or the first amount when
// none is money.
template <class Costs>
double MoneyPart(const Costs& costs) {
  double first = 0;
  bool any = false;
  for (const SharedCurrencyValue& cost : costs) {
    if (!cost) continue;
    if (cost->Currency && cost->Currency->ID == Economy::MoneyCurrency) return cost->Value;
    if (!any) first = cost->Value;
    any = true;
  }
  return first;
}

// What a price is worth in money when its goods are counted at their sale value.
template <class Costs>
double MoneyWorth(const Costs& costs) {
  double worth = 0;
  for (const SharedCurrencyValue& cost : costs) {
    if (!cost || !cost->Currency) continue;
    worth += cost->Currency->ID == Economy::MoneyCurrency ? cost->Value : cost->Value * cost->Currency->SellValue;
  }
  return worth;
}

// A boost field as it is recorded: below 1 counts as 1.
inline double Boost(std::int32_t value) { return value < 1 ? 1.0 : static_cast<double>(value); }

}  // namespace game::bot_pricing

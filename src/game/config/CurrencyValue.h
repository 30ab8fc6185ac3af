// CurrencyValue: an amount of one currency. It never changes once made; code that needs
// another amount makes a new one, so records can share them freely. "Empty" wherever an
// amount may be missing means no CurrencyValue at all (a null SharedCurrencyValue), not 0.
#pragma once

#include <memory>
#include <vector>

#include "game/config/Currency.h"

namespace game {

struct CurrencyValue {
  std::shared_ptr<game::Currency> Currency;
  double Value = 0;
};

using SharedCurrencyValue = std::shared_ptr<const CurrencyValue>;
// A list of amounts, shared between the records that copy it and never changed.
using CurrencyValueList = std::vector<SharedCurrencyValue>;
using SharedCurrencyValueList = std::shared_ptr<const CurrencyValueList>;

inline SharedCurrencyValue MakeCurrencyValue(std::shared_ptr<Currency> currency, double value) {
  return std::make_shared<const CurrencyValue>(CurrencyValue{std::move(currency), value});
}

// The one empty list that records start with, so a list member is never null.
inline const SharedCurrencyValueList& EmptyCurrencyValueList() {
  static const SharedCurrencyValueList empty = std::make_shared<const CurrencyValueList>();
  return empty;
}

}  // namespace game

// The amount texts the player sees: balances, prices and sale values floored to whole
// units and shown in the player's notation, after the currency's inline sprite tag.

#include <cmath>

#include "game/core/Game.h"
#include "game/support/AmountNotation.h"

namespace game {

std::string Game::FormatCurrency(double amount) { return AmountNotation::Format(std::floor(amount)); }

std::string Game::MakeCurrencyString(const std::string& currency, double amount) {
  return "<sprite name=" + currency + "> " + FormatCurrency(amount);
}

std::string Game::MakeCurrencyString(const CurrencyValue& value) {
  return MakeCurrencyString(value.Currency->ID, value.Value);
}

}  // namespace game

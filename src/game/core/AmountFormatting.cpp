// The amount texts the player sees under the names the rest of the game knows them by (see
// AmountNotation::FormatWhole and FormatWithIcon).

#include "game/core/Game.h"
#include "game/support/AmountNotation.h"

namespace game {

std::string Game::FormatCurrency(double amount) { return AmountNotation::FormatWhole(amount); }

std::string Game::MakeCurrencyString(const std::string& currency, double amount) {
  return AmountNotation::FormatWithIcon(currency, amount);
}

std::string Game::MakeCurrencyString(const CurrencyValue& value) {
  return MakeCurrencyString(value.Currency->ID, value.Value);
}

}  // namespace game

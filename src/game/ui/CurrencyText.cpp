/*
 * Builds a currency caption by appending the tag, the name and the formatted amount to one string;
 * the forms that return or overwrite a text start from an empty string and end in that same
 * append.
 */
#include "game/ui/CurrencyText.h"

#include "game/config/Currency.h"
#include "game/world/Generator.h"
#include "game/support/AmountNotation.h"

namespace game {

namespace {

constexpr std::string_view SpriteTagStart = "<sprite name=";
constexpr std::string_view SpriteTagEnd = "> ";

}  // namespace

std::string CurrencyText::FormatCurrency(double amount) { return AmountNotation::FormatWhole(amount); }

std::string CurrencyText::MakeCurrencyString(std::string_view currency, double amount) {
  std::string text;
  WriteCurrencyString(text, currency, amount);
  return text;
}

std::string CurrencyText::MakeCurrencyString(const CurrencyValue& value) {
  // A value without a currency still gets its tag, with an empty name inside, and its amount after
  // it.
  return MakeCurrencyString(value.Currency ? std::string_view(value.Currency->ID) : std::string_view(), value.Value);
}

void CurrencyText::WriteCurrencyString(std::string& text, std::string_view currency, double amount) {
  // The text is emptied before the currency is read, so the currency must not be a view into that
  // same text.
  text.clear();
  AppendCurrencyString(text, currency, amount);
}

void CurrencyText::AppendCurrencyString(std::string& text, std::string_view currency, double amount) {
  text += SpriteTagStart;
  text += currency;
  text += SpriteTagEnd;
  text += FormatCurrency(amount);
}

std::string CurrencyText::UpgradeCostText(const Generator& generator, float currencyConsumptionRatio) {
  const Generator::UpgradePrice price = generator.PriceUpgrade(currencyConsumptionRatio);
  if (!price.Currency) return " ";
  return MakeCurrencyString(price.Currency->ID, price.Value) + " ";
}

}  // namespace game

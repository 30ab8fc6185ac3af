// CurrencyText: how the screen writes amounts of a currency. The model hands out numbers
// (balances, prices, sale values); the screen floors them to whole units, writes them in the
// player's notation and puts the currency's inline sprite in front ("<sprite name=wood>
// 1.50K"), which the labels draw as the currency's icon.
#pragma once

#include <string>
#include <string_view>

#include "game/config/CurrencyValue.h"

namespace game {

class Generator;

class CurrencyText {
 public:
  CurrencyText() = delete;

  // An amount floored to whole units, in the player's notation: "999", "1.23K".
  static std::string FormatCurrency(double amount);
  // The same after the currency's sprite tag and one blank: "<sprite name=wood> 1.50K".
  static std::string MakeCurrencyString(std::string_view currency, double amount);
  static std::string MakeCurrencyString(const CurrencyValue& value);
  // Writes MakeCurrencyString's text over `text`, in the room it already has, so that a
  // label shown every frame allocates nothing once its text has grown to its widest.
  static void WriteCurrencyString(std::string& text, std::string_view currency, double amount);
  // The same added at the end of `text`, for a caption that leads up to the amount.
  static void AppendCurrencyString(std::string& text, std::string_view currency, double amount);
  // The price of what one upgrade press buys at that share of the balance (0: one level),
  // followed by one blank; a single blank for a generator without an upgrade cost.
  static std::string UpgradeCostText(const Generator& generator, float currencyConsumptionRatio);
};

}  // namespace game

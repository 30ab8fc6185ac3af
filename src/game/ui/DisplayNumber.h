// DisplayNumber: the small number forms the screens show besides amounts. Both are the
// same on every device: "." is the decimal mark and there are no group separators.
#pragma once

#include <string>

namespace game {

class DisplayNumber {
 public:
  DisplayNumber() = delete;

  // The general form: up to significantDigits significant digits, no trailing zeros, and an
  // exponent ("1E+15", "1E-05") once the number is too large or too small for them.
  // Captions of single-precision values use 7 digits, amounts of double precision 15.
  static std::string General(double value, int significantDigits);

  // A rate per second with at most two decimals, rounded, and no trailing zeros, after the
  // pattern "{0:0.##}/s": 1.5 gives "1.5/s", 2 gives "2/s", -0.333 gives "-0.33/s". A rate
  // that rounds to nothing shows "0/s" without a sign.
  // In the letters notation, below a thousand, or for values that are not finite, as
  // above; a thousand and more in the player's scientific or engineering notation.
  static std::string RatePerSecond(double value);

  // An amount a recipe asks for or a slot holds: the general form with 15 digits, or from
  // a thousand on the player's scientific or engineering notation.
  static std::string RecipeAmount(double value);

  // A span of time as a player says it: "45 s", "12 min", "2 h 05 min", "3 d 4 h". Negative
  // and unreadable spans read "0 s". Each number is joined to its unit by a no-break space,
  // so a label that wraps the span breaks it only between its parts ("2 h" / "05 min"),
  // never between a number and its unit.
  static std::string Duration(double seconds);

  // U+00A0 in UTF-8: the text layout breaks lines at plain spaces only, and draws this one as
  // a space of the same width.
  static constexpr const char* NoBreakSpace = "\xC2\xA0";
};

}  // namespace game

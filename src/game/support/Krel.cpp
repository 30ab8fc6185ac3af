#include "game/support/Krel.h"

#include <algorithm>
#include <cstdio>

namespace game {

namespace {

// The digits of a non-negative whole number. Up to 10^15 every digit is exact; above, the
// text keeps fifteen significant digits and fills the rest with zeros, so that its length
// still grows by one per factor of ten and a value such as 9.99e92 reads 999... rather
// than the 998... of its binary expansion.
std::string WholeDigits(double magnitude) {
  char buffer[64];
  if (magnitude < 1e15) {
    std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
    return buffer;
  }
  std::snprintf(buffer, sizeof buffer, "%.14e", magnitude);
  std::string text = buffer;  // d.dddddddddddddde+XXX
  std::size_t exponentAt = text.find('e');
  int exponent = std::atoi(text.c_str() + exponentAt + 1);
  std::string digits = text.substr(0, 1) + text.substr(2, exponentAt - 2);
  if (exponent + 1 > static_cast<int>(digits.size())) {
    digits.append(static_cast<std::size_t>(exponent + 1) - digits.size(), '0');
  }
  return digits;
}

}  // namespace

std::string Krel::FormatDouble(double value, int roundAtDigits, int roundToDigits, std::string_view separator,
                               bool forceSign) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";

  // Halves round away from zero. A negative amount is grouped by its digits alone and then
  // given its minus sign, so "-1234" reads -1.23K rather than letting the sign count as a digit.
  double rounded = std::round(value);
  std::string digits = WholeDigits(std::fabs(rounded));
  std::string minus = rounded < 0 ? "-" : "";

  int length = static_cast<int>(digits.size());
  if (length < roundAtDigits) return minus + digits;

  int groups = (length - 1) / 3;
  std::string suffix;
  if (groups < static_cast<int>(std::size(graduations))) {
    suffix = graduations[groups];
  } else if (int doubled = groups - static_cast<int>(std::size(graduations)); doubled <= 25) {
    suffix = std::string(2, static_cast<char>('A' + doubled));
  } else {
    suffix = "e+" + std::to_string(3 * groups);
  }

  int headLength = length - 3 * groups;
  int decimals = std::clamp(roundToDigits, 0, 3 * groups);
  std::string text = forceSign && value > 0 ? "+" : minus;
  text += digits.substr(0, static_cast<std::size_t>(headLength));
  if (decimals > 0) {
    text += '.';
    text += digits.substr(static_cast<std::size_t>(headLength), static_cast<std::size_t>(decimals));
  }
  text += separator;
  text += suffix;
  return text;
}

}  // namespace game

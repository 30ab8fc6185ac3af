#include "game/ui/DisplayNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/base/NumberChars.h"
#include "game/support/AmountNotation.h"

namespace game {

namespace {

// The digits and exponent of to_chars' general form, rewritten the way the game's captions
// show an exponent: upper-case "E", a sign, and at least two digits.
std::string WithCaptionExponent(std::string text) {
  const std::size_t at = text.find('e');
  if (at == std::string::npos) return text;
  std::string mantissa = text.substr(0, at);
  std::string_view exponent(text.c_str() + at + 1);
  char sign = '+';
  if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) {
    sign = exponent.front();
    exponent.remove_prefix(1);
  }
  std::string digits(exponent);
  while (digits.size() < 2) digits.insert(digits.begin(), '0');
  return mantissa + "E" + sign + digits;
}

}  // namespace

std::string DisplayNumber::General(double value, int significantDigits) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  if (value == 0) return "0";
  char buffer[64];
  auto result = engine::NumberChars::Write(buffer, buffer + sizeof buffer, value, std::chars_format::general, significantDigits);
  return WithCaptionExponent(std::string(buffer, result.ptr));
}

std::string DisplayNumber::RecipeAmount(double value) {
  if (AmountNotation::Current() != Notation::Letters && std::isfinite(value) && std::fabs(value) >= 1000) {
    return AmountNotation::Format(value);
  }
  return General(value, 15);
}

std::string DisplayNumber::Duration(double seconds) {
  const auto part = [](long long count, const char* unit, bool twoDigits = false) {
    return (twoDigits && count < 10 ? "0" : "") + std::to_string(count) + NoBreakSpace + unit;
  };
  if (!(seconds > 0) || !std::isfinite(seconds)) return part(0, "s");
  // A damaged shutdown time can make an absence of 1e308 s; beyond what a whole number of
  // seconds holds the count is cut to a span no player has been away, before converting.
  constexpr double LongestSpanSeconds = 1e15;
  const long long whole = static_cast<long long>(std::floor(std::min(seconds, LongestSpanSeconds)));
  const long long days = whole / 86400;
  const long long hours = whole % 86400 / 3600;
  const long long minutes = whole % 3600 / 60;
  if (days > 0) return part(days, "d") + " " + part(hours, "h");
  if (hours > 0) return part(hours, "h") + " " + part(minutes, "min", true);
  if (minutes > 0) return part(minutes, "min");
  return part(whole, "s");
}

std::string DisplayNumber::RatePerSecond(double value) {
  if (std::isnan(value)) return "NaN/s";
  if (std::isinf(value)) return value < 0 ? "-Infinity/s" : "Infinity/s";
  if (AmountNotation::Current() != Notation::Letters && std::fabs(value) >= 1000) {
    return AmountNotation::Format(value) + "/s";
  }
  char buffer[400];
  auto result = engine::NumberChars::Write(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  std::string text(buffer, result.ptr);
  // Trailing zeros of the two decimals go, and the point with them when nothing is left.
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return text + "/s";
}

}  // namespace game
